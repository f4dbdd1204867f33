/*
 * Reads the stored view settings over a fresh default value, under the names the settings dialog
 * writes. The fonts go through ReadFontSetting; the texts and flags come from two tables that pair
 * each stored name with a member pointer, so one loop handles each kind.
 */
#include "ViewSettings.h"

#include "SettingsStore.h"

namespace quorvix {

namespace {

// Adding a flag needs only a new row in this table; the loop below reads it.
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
};

struct TextValue {
    const char* name;
    QString ViewSettings::*member;
};
constexpr TextValue kTextValues[] = {
    {"SignatureText", &ViewSettings::m_strSignatureText},
    {"SignatureID", &ViewSettings::m_strSignatureID},
    {"SntpAddress", &ViewSettings::m_strTimeServer},
};

}  // namespace

void ReadFontSetting(const FontValue& value, FontSetting& font)
{
    // The colour is stored as a signed int, and the casts keep all 32 bits: 0xFF0000 is passed and
    // read back as 16711680.
    font.color = static_cast<uint32_t>(
        CSettingsStore::ReadInt(QString::fromLatin1(value.colorName), static_cast<int32_t>(font.color)));
    const QString spec =
        CSettingsStore::ReadString(QString::fromLatin1(value.specName), QString::fromLatin1(value.defaultSpec));
    ParseFontSpec(spec, font);
}

ViewSettings ReadViewSettings(const ViewSettings& current)
{
    // Starts from the defaults, so numbers and flags never carry over from current; only the faces
    // and the two signature texts do.
    ViewSettings read;
    read.m_font.face = current.m_font.face;
    read.m_signFont.face = current.m_signFont.face;
    read.m_strSignatureText = current.m_strSignatureText;
    read.m_strSignatureID = current.m_strSignatureID;

    ReadFontSetting(kTextFontValue, read.m_font);
    ReadFontSetting(kSignFontValue, read.m_signFont);
    for (const TextValue& value : kTextValues)
        read.*value.member = CSettingsStore::ReadString(QString::fromLatin1(value.name), read.*value.member);
    for (const FlagValue& value : kFlagValues)
        read.*value.member = CSettingsStore::ReadInt(QString::fromLatin1(value.name), read.*value.member ? 1 : 0) != 0;
    return read;
}

}  // namespace quorvix
