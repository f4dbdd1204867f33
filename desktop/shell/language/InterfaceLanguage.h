#pragma once
// The interface language of the running program, for what all its windows
// share and no caller names a language to: Qt's own texts (the buttons of
// message boxes, the file and print dialogs) and the texts of the shared
// controls (the choosers, the font chooser). The main frame sets it whenever
// its language changes; until then, and after the frame is gone, it is
// English.
#include "Language.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace quorvix {

// Makes a language (a language file's name with that file, or "English") the
// program's: Qt's own translation for it is loaded and the one before is
// removed, and its locale becomes the default one (American English for
// English and for a language Qt does not know). A language Qt has no
// translation for keeps Qt's English texts.
void SetInterfaceLanguage(const QString& languageName, const QString& languageFile);
QString InterfaceLanguage();
// The program's language with the file it was made the program's with, to
// give a window that is to speak it.
Language ProgramLanguage();

// A "Messages" or "Dialogs" text in the program's language, by the rules of
// MessageText and DialogText.
QString InterfaceMessage(const QString& key);
QString InterfaceDialogText(const QString& key);

// The locale of the language a language file is named after, by its English
// or its own name ("German" or "Deutsch": de); none for a name that names no
// language.
std::optional<QLocale> LocaleOfLanguageName(const QString& languageName);

}  // namespace quorvix
