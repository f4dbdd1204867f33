#pragma once
// The built-in English texts and the rules by which a language file replaces
// them: message and dialog texts by key (the commands' own texts are the
// command layer's).
#include <QString>

#include <functional>
#include <span>

namespace quorvix {

inline const QString kEnglish = QStringLiteral("English");

// One "Messages" key and its built-in English text.
struct MessageKey {
    const char* key;
    const char* text;
};
// Every message the program reads from a language file.
std::span<const MessageKey> MessageKeys();

// The built-in English message text of a "Messages" key (MD1.., VD3..), empty
// for an unknown key.
QString BuiltInMessage(const QString& key);

// One "Dialogs" key and its built-in English text.
struct DialogKey {
    const char* key;
    const char* text;
};
// Every dialog text the program reads from a language file.
std::span<const DialogKey> DialogKeys();

// The built-in English text of a "Dialogs" key, empty for an unknown key.
QString BuiltInDialogText(const QString& key);

// The "Dialogs" key of a kind of file a chooser offers, by its English
// description ("All Files"); empty for a description without one.
QString FileKindKey(const QString& description);

// A message with its blanks filled in, in one pass: every "%s" by the name,
// every "%i" by the number. A "%" in the name stays as it is.
QString FillIn(const QString& text, const QString& name, qlonglong number = 0);

// A message text by its key, in whatever language the caller speaks.
using MessageTextOf = std::function<QString(const QString& key)>;

// The language file of a language name inside the program folder.
QString LanguageFilePath(const QString& languageName);

// A language other than English is active (exact comparison).
bool IsLanguageActive(const QString& languageName);

// The message text of a key for a language: the built-in English text while
// English is active; otherwise the file's text with every '*' made a line
// break, falling back to the English text when the file cannot be read or
// lacks the key, so a question is never asked with an empty box.
QString MessageText(const QString& languageName, const QString& languageFile, const QString& key);

// The dialog text of a key for a language, falling back to English as
// message texts do, so a dialog never shows a blank caption or button.
QString DialogText(const QString& languageName, const QString& languageFile, const QString& key);

}  // namespace quorvix
