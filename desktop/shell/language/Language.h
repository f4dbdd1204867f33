#pragma once
// A language the interface speaks: its name ("English" or a language file's
// name) and the file its texts come from. A window is given one and asks it
// for its texts, so what it shows never depends on when it looks.
#include <QString>

namespace quorvix {

class Language {
public:
    // A language by its name, its file the one of that name in the program
    // folder.
    explicit Language(const QString& name);
    Language(const QString& name, const QString& file);

    const QString& Name() const { return m_strName; }

    // A "Messages" or "Dialogs" text by the rules of MessageText and
    // DialogText: English built in, the file's text otherwise.
    QString Message(const QString& key) const;
    QString Dialog(const QString& key) const;

private:
    QString m_strName;
    QString m_strFile;
};

}  // namespace quorvix
