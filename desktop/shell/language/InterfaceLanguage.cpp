#include "InterfaceLanguage.h"

#include "LanguageTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace quorvix {
namespace {

struct CurrentLanguage {
    QString name = kEnglish;
    QString file;
    // Removes itself from the application when it goes.
    std::unique_ptr<QTranslator> qtTexts;
};

CurrentLanguage& Current()
{
    static CurrentLanguage language;
    return language;
}

// Qt's own translation of its texts for the language; null when Qt has none.
std::unique_ptr<QTranslator> LoadQtTexts(const QString& languageName)
{
    if (!IsLanguageActive(languageName) || !QCoreApplication::instance()) return nullptr;
    const std::optional<QLocale> locale = LocaleOfLanguageName(languageName);
    if (!locale) return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // qtbase holds the texts of the widgets, their dialogs and printing.
    if (!translator->load(*locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

// The locale that numbers, dates and Qt's own views follow: the language's
// own, or American English for English and for a language Qt does not know,
// whose texts are English too.
QLocale LocaleOfInterface(const QString& languageName)
{
    if (IsLanguageActive(languageName))
        if (const std::optional<QLocale> locale = LocaleOfLanguageName(languageName)) return *locale;
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

}  // namespace

void SetInterfaceLanguage(const QString& languageName, const QString& languageFile)
{
    CurrentLanguage& current = Current();
    if (current.name != languageName || !current.qtTexts) {
        current.qtTexts.reset();
        current.qtTexts = LoadQtTexts(languageName);
    }
    QLocale::setDefault(LocaleOfInterface(languageName));
    current.name = languageName;
    current.file = languageFile;
}

QString InterfaceLanguage()
{
    return Current().name;
}

Language ProgramLanguage()
{
    return Language(Current().name, Current().file);
}

QString InterfaceMessage(const QString& key)
{
    return ProgramLanguage().Message(key);
}

QString InterfaceDialogText(const QString& key)
{
    return ProgramLanguage().Dialog(key);
}

std::optional<QLocale> LocaleOfLanguageName(const QString& languageName)
{
    const QString wanted = languageName.trimmed();
    if (wanted.isEmpty()) return std::nullopt;
    for (int value = QLocale::C + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        const QLocale locale(language);
        // Qt has no data for some languages of its list.
        if (locale.language() != language) continue;
        if (QLocale::languageToString(language).compare(wanted, Qt::CaseInsensitive) == 0 ||
            locale.nativeLanguageName().compare(wanted, Qt::CaseInsensitive) == 0)
            return locale;
    }
    return std::nullopt;
}

}  // namespace quorvix
