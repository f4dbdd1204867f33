#pragma once
// Makes a language the program's for a scope, as the main frame's language
// switch does, and English again at its end. The language file is looked up
// in the program folder when the scope starts.
#include "InterfaceLanguage.h"
#include "LanguageTexts.h"

class ScopedInterfaceLanguage {
public:
    explicit ScopedInterfaceLanguage(const QString& language)
    {
        quorvix::SetInterfaceLanguage(language, quorvix::LanguageFilePath(language));
    }
    ~ScopedInterfaceLanguage() { quorvix::SetInterfaceLanguage(quorvix::kEnglish, QString()); }
    ScopedInterfaceLanguage(const ScopedInterfaceLanguage&) = delete;
    ScopedInterfaceLanguage& operator=(const ScopedInterfaceLanguage&) = delete;
};
