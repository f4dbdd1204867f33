/*
 * Maps each field of ViewSettings to its stored name and moves the whole set between the settings
 * store and memory. Flags and texts are read through pointer-to-member tables, fonts through their
 * FontValue, and writing goes through a single CSettingsStore::Writer so one Commit reports
 * whether all values were kept.
 */
#include "ViewSettings.h"

#include "SettingsStore.h"

namespace quorvix {

namespace {

// Ties a stored name to the bool member it fills; the value is stored as a 32-bit number, non-zero
// meaning true.
struct FlagValue {
    const char* name;
    bool ViewSettings::*member;
};
constexpr FlagValue kFlagValues[] = {
    {"SaveInkAuto", &ViewSettings::m_bSaveInkAuto},
    {"InsertText", &ViewSettings::m_bInsertText},
    {"InsertIdentificator", &ViewSettings::m_bInsertIdentificator},
    {"InsertTimeStamp", &ViewSettings::m_bInsertTimeStamp},
    {"UseSntp", &ViewSettings::m_bUseSntp},
    {"FitPicture", &ViewSettings::m_bFitPicture},
    {"KeepRatio", &ViewSettings::m_bKeepRatio},
};

struct TextValue {
    const char* name;
    QString ViewSettings::*member;
};
constexpr TextValue kTextValues[] = {
    {"SignatureText", &ViewSettings::m_strSignatureText},
    {"SignatureID", &ViewSettings::m_strSignatureID},
    {"SntpAddress", &ViewSettings::m_strTimeServer},
    {"PictureFilter", &ViewSettings::m_strPictureFilter},
};

// The size method is kept in a smaller buffer than the other texts.
constexpr int kSizeMethodLength = 63;

QString Name(const char* name)
{
    return QString::fromLatin1(name);
}

}  // namespace

void ReadFontSetting(const FontValue& value, FontSetting& font)
{
    // The colour already held is the default, so a missing or unreadable colour keeps it.
    font.color =
        static_cast<uint32_t>(CSettingsStore::ReadInt(Name(value.colorName), static_cast<int32_t>(font.color)));
    bool stored = false;
    const QString spec = CSettingsStore::ReadString(Name(value.specName), QString(), 259, &stored);
    // With nothing stored the two defaults differ for the signature font: the view parses
    // "Arial,-10,400,0" to 10 x 72 / 96 = 7, plus 1, which is 8 points, while the pages show
    // "Arial,-11,400,0".
    font.spec = stored ? spec : Name(value.pageSpec);
    ParseFontSpec(stored ? spec : Name(value.defaultSpec), font);
}

ViewSettings ReadViewSettings(const ViewSettings& current)
{
    // Starts from the ViewSettings defaults, then copies only the two faces and the two signature
    // texts from current, so only these fall back to the current values.
    ViewSettings read;
    read.m_font.face = current.m_font.face;
    read.m_signFont.face = current.m_signFont.face;
    read.m_strSignatureText = current.m_strSignatureText;
    read.m_strSignatureID = current.m_strSignatureID;

    ReadFontSetting(kTextFontValue, read.m_font);
    ReadFontSetting(kSignFontValue, read.m_signFont);
    for (const TextValue& value : kTextValues)
        read.*value.member = CSettingsStore::ReadString(Name(value.name), read.*value.member);
    for (const FlagValue& value : kFlagValues)
        read.*value.member = CSettingsStore::ReadInt(Name(value.name), read.*value.member ? 1 : 0) != 0;
    read.m_crPenColor = static_cast<uint32_t>(
        CSettingsStore::ReadInt(QStringLiteral("PenColor"), static_cast<int32_t>(read.m_crPenColor)));
    read.m_nPenWidth = CSettingsStore::ReadInt(QStringLiteral("PenWidth"), read.m_nPenWidth);
    read.m_strSizeMethod =
        CSettingsStore::ReadString(QStringLiteral("SizeMethod"), read.m_strSizeMethod, kSizeMethodLength);
    return read;
}

void WritePictureFilter(const QString& patterns)
{
    CSettingsStore::WriteString(QStringLiteral("PictureFilter"), patterns);
}

bool WriteViewSettings(const ViewSettings& s)
{
    CSettingsStore::Writer store;
    // Each flag is written as 1 or 0, which ReadViewSettings reads back as true for any non-zero
    // number.
    auto flag = [&store](const char* name, bool value) { store.WriteInt(Name(name), value ? 1 : 0); };
    store.WriteInt(QStringLiteral("PenColor"), static_cast<int32_t>(s.m_crPenColor));
    store.WriteInt(Name(kTextFontValue.colorName), static_cast<int32_t>(s.m_font.color));
    store.WriteInt(Name(kSignFontValue.colorName), static_cast<int32_t>(s.m_signFont.color));
    store.WriteInt(QStringLiteral("PenWidth"), s.m_nPenWidth);
    flag("SaveInkAuto", s.m_bSaveInkAuto);
    flag("InsertIdentificator", s.m_bInsertIdentificator);
    flag("InsertTimeStamp", s.m_bInsertTimeStamp);
    flag("InsertText", s.m_bInsertText);
    flag("UseSntp", s.m_bUseSntp);
    flag("FitPicture", s.m_bFitPicture);
    flag("KeepRatio", s.m_bKeepRatio);
    store.WriteString(Name(kTextFontValue.specName), s.m_font.spec);
    store.WriteString(Name(kSignFontValue.specName), s.m_signFont.spec);
    store.WriteString(QStringLiteral("SignatureText"), s.m_strSignatureText);
    store.WriteString(QStringLiteral("SignatureID"), s.m_strSignatureID);
    store.WriteString(QStringLiteral("SntpAddress"), s.m_strTimeServer);
    // An empty size method is not written, so whatever is already stored under SizeMethod stays.
    if (!s.m_strSizeMethod.isEmpty()) store.WriteString(QStringLiteral("SizeMethod"), s.m_strSizeMethod);
    // None of the values above is known to be kept until Commit, and its result is what this
    // function returns.
    return store.Commit();
}

}  // namespace quorvix
