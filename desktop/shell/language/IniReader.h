#pragma once
// Reader of the language files: INI-style sections of key=value lines, loaded
// whole and queried by section and key, names compared without regard to the
// case of A to Z. The program never writes these files.
#include <QByteArray>
#include <QString>

#include <vector>

class CIniSection {
public:
    std::vector<QString> m_keys;
    std::vector<QString> m_values;
    std::vector<QString> m_comments;
};

class CIniReader {
public:
    // A language file larger than this is not a language file.
    static constexpr qint64 kMaxFileSize = 1 << 20;

    explicit CIniReader(const QString& path);
    virtual ~CIniReader() = default;

    // Reads the file; true when at least one section exists afterwards.
    bool Load();
    // The one entry for the file's bytes, also used by tests and fuzzing.
    bool LoadFromBytes(const QByteArray& bytes);

    QString GetValue(const QString& section, const QString& key, const QString& defaultText) const;
    int FindSection(const QString& name) const;
    int FindKey(int section, const QString& key) const;
    int AddSection(const QString& name);
    bool SetValue(const QString& section, const QString& key, const QString& value, bool bCreate);
    void AddHeaderComment(const QString& text);
    bool AddSectionComment(int section, const QString& text);
    bool AddSectionComment(const QString& section, const QString& text);
    QString NormalizeName(const QString& text) const;

    const std::vector<QString>& SectionNames() const { return m_names; }

private:
    bool m_bCaseInsensitive = true;
    QString m_path;
    std::vector<CIniSection> m_sections;
    std::vector<QString> m_names;
    std::vector<QString> m_headerComments;
};

// The text of a language file's bytes: UTF-8 when they are valid UTF-8,
// otherwise Windows-1252, the code page such files were written in.
QString DecodeLanguageText(const QByteArray& bytes);
