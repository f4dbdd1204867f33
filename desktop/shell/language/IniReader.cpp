/*
 * Parses a language file's bytes into sections, each holding parallel key and value vectors plus
 * comments. Load reads the file within the size limit and hands the bytes to LoadFromBytes, which
 * picks the encoding once, splits the lines and feeds SetValue, AddSection and the comment adders.
 * Lookups go through FindSection and FindKey, which compare names after NormalizeName.
 */
#include "IniReader.h"

#include <QFile>
#include <QStringDecoder>

#include <cstdio>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five unused
// bytes keep their Latin-1 value.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeCp1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0x9F go through the table, and every other byte keeps its own value as a
        // code point.
        text += QChar(b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

}  // namespace

QString DecodeLanguageText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return DecodeCp1252(bytes);
}

CIniReader::CIniReader(const QString& path) : m_bCaseInsensitive(true), m_path(path) {}

bool CIniReader::Load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // A file over the limit fails outright instead of being read in part.
    if (file.size() > kMaxFileSize) return false;
    return LoadFromBytes(file.read(kMaxFileSize + 1));
}

bool CIniReader::LoadFromBytes(const QByteArray& input)
{
    // Bytes past the limit are dropped here too, so bytes given straight to this method are capped
    // the same way.
    QByteArray bytes = input.left(kMaxFileSize);
    // Text mode: a Ctrl-Z ends the file.
    if (const qsizetype eof = bytes.indexOf('\x1A'); eof >= 0) bytes.truncate(eof);
    // One code page decision per file, so a file's lines never mix two.
    const bool utf8 = [&] {
        QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString ignored = d.decode(bytes);
        return !d.hasError();
    }();
    // Pieces of one line are decoded separately, each with the code page chosen for the whole
    // file.
    auto decode = [utf8](const QByteArray& b) { return utf8 ? QString::fromUtf8(b) : DecodeCp1252(b); };

    QString current;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0) end = bytes.size();
        QByteArray line = bytes.mid(pos, end - pos);
        pos = end + 1;
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty()) continue;
        const unsigned char first = static_cast<unsigned char>(line[0]);
        // A line beginning with a control byte, a tab or a non-ASCII byte ends the load with
        // false, keeping what was read so far.
        if (first < 0x20 || first > 0x7E) {
            std::printf("Failing on char %d\n", static_cast<int>(static_cast<signed char>(first)));
            std::fflush(stdout);
            return false;
        }
        // The first of the four marks decides what the line is.
        qsizetype kind = -1;
        // In "a=b;c" the '=' at 1 comes before the ';' at 3, so the value is "b;c"; "; x=y" is a
        // comment.
        for (char c : {';', '#', '[', '='}) {
            const qsizetype at = line.indexOf(c);
            if (at >= 0 && (kind < 0 || at < kind)) kind = at;
        }
        // A line with none of the four marks is ignored.
        if (kind < 0) continue;
        switch (line[kind]) {
            case '[': {
                // The last ']' closes the name, so "[Dialogs] x" names Dialogs; a '[' with no ']'
                // after it changes nothing.
                const qsizetype close = line.lastIndexOf(']');
                if (close <= kind) break;
                current = decode(line.mid(kind + 1, close - kind - 1));
                // A repeated section name still adds a new entry, but lookups find the first one,
                // so its keys join the earlier section.
                AddSection(current);
                break;
            }
            case '=':
                // Key and value are kept as written, spaces included. A key line before any
                // section goes into a section created under the empty name, and a repeated key
                // overwrites the earlier value.
                SetValue(current, decode(line.left(kind)), decode(line.mid(kind + 1)), true);
                break;
            default: {
                const QString text = decode(line.mid(kind + 1));
                // Comments before the first section go to the file's header, later ones to the
                // current section.
                if (m_sections.empty())
                    AddHeaderComment(text);
                else
                    AddSectionComment(current, text);
                break;
            }
        }
    }
    return !m_sections.empty();
}

QString CIniReader::NormalizeName(const QString& text) const
{
    if (!m_bCaseInsensitive) return text;
    QString lowered = text;
    // Only ASCII A to Z are lowered, so a name with other letters matches only in the same case.
    for (QChar& c : lowered)
        if (c >= QChar('A') && c <= QChar('Z')) c = QChar(c.unicode() + ('a' - 'A'));
    return lowered;
}

int CIniReader::FindSection(const QString& name) const
{
    const QString wanted = NormalizeName(name);
    // Names are normalised at each comparison, so a lookup is linear in the number of sections.
    for (size_t i = 0; i < m_names.size(); ++i)
        if (NormalizeName(m_names[i]) == wanted) return static_cast<int>(i);
    return -1;
}

int CIniReader::FindKey(int section, const QString& key) const
{
    if (section < 0 || section >= static_cast<int>(m_sections.size())) return -1;
    const QString wanted = NormalizeName(key);
    const std::vector<QString>& keys = m_sections[section].m_keys;
    for (size_t i = 0; i < keys.size(); ++i)
        if (NormalizeName(keys[i]) == wanted) return static_cast<int>(i);
    return -1;
}

int CIniReader::AddSection(const QString& name)
{
    m_sections.emplace_back();
    // m_sections and m_names stay the same length, and a section's index is its place in both.
    m_names.push_back(name);
    return static_cast<int>(m_sections.size()) - 1;
}

bool CIniReader::SetValue(const QString& section, const QString& key, const QString& value, bool bCreate)
{
    int s = FindSection(section);
    if (s < 0) {
        if (!bCreate) return false;
        s = AddSection(section);
    }
    CIniSection& sec = m_sections[s];
    const int k = FindKey(s, key);
    if (k >= 0) {
        sec.m_values[k] = value;
        return true;
    }
    if (!bCreate) return false;
    sec.m_keys.push_back(key);
    sec.m_values.push_back(value);
    return true;
}

QString CIniReader::GetValue(const QString& section, const QString& key, const QString& defaultText) const
{
    const int s = FindSection(section);
    if (s < 0) return defaultText;
    const int k = FindKey(s, key);
    if (k < 0) return defaultText;
    return m_sections[s].m_values[k];
}

void CIniReader::AddHeaderComment(const QString& text)
{
    m_headerComments.push_back(text);
}

bool CIniReader::AddSectionComment(int section, const QString& text)
{
    if (section < 0 || section >= static_cast<int>(m_sections.size())) return false;
    m_sections[section].m_comments.push_back(text);
    return true;
}

bool CIniReader::AddSectionComment(const QString& section, const QString& text)
{
    return AddSectionComment(FindSection(section), text);
}
