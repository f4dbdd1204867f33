/*
 * Pairs a language name with its language file; the one-argument constructor finds the file from
 * the name, and both text lookups pass the name and the file on.
 */
#include "Language.h"

#include "LanguageTexts.h"

namespace quorvix {

Language::Language(const QString& name) : Language(name, LanguageFilePath(name)) {}

Language::Language(const QString& name, const QString& file) : m_strName(name), m_strFile(file) {}

QString Language::Message(const QString& key) const
{
    return MessageText(m_strName, m_strFile, key);
}

QString Language::Dialog(const QString& key) const
{
    return DialogText(m_strName, m_strFile, key);
}

}  // namespace quorvix
