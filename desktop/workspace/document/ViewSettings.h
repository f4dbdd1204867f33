#pragma once
// The settings the document commands and the tool windows use, as one value:
// the fonts of inserted text and of the signature's text lines, the signature
// lines, the time stamp and saving ink. Its defaults are what a user with
// nothing stored gets; its one reader takes the stored values over them, under
// the names the settings dialog writes.
#include "PageMillimetres.h"
#include "TimeServer.h"

#include <QString>

#include <cstdint>

namespace quorvix {

// A font as the view uses it: the stored font text's face, size in points
// and styles, with the colour kept beside it.
struct FontSetting : FontSpec {
    uint32_t color = 0;  // 0x00BBGGRR
};

// Where a font is kept: its font text ("Arial,-13,400,0"), its colour and
// the font text its reader takes while none is stored.
struct FontValue {
    const char* specName;
    const char* colorName;
    const char* defaultSpec;
};
inline constexpr FontValue kTextFontValue{"Font", "FontColor", "Arial,-13,400,0"};
inline constexpr FontValue kSignFontValue{"SignFont", "SignColor", "Arial,-10,400,0"};

// Reads a font over the given one: the colour, then the font text (its
// default when missing) parsed at 96 pixels per inch. A missing colour keeps
// the given one.
void ReadFontSetting(const FontValue& value, FontSetting& font);

struct ViewSettings {
    // The sizes are those before a font text is read: a font text without a
    // height leaves them.
    FontSetting m_font{{QStringLiteral("Arial"), 10, false, false}, 0};
    FontSetting m_signFont{{QStringLiteral("Arial"), 9, false, false}, 0xFF0000};
    bool m_bSaveInkAuto = false;  // apply pending ink without asking when another tool is chosen
    bool m_bInsertText = false;
    bool m_bInsertTimeStamp = true;
    bool m_bInsertIdentificator = false;
    bool m_bUseSntp = true;  // the time stamp from the time server, not the computer's clock
    QString m_strSignatureText;
    QString m_strSignatureID = QStringLiteral("Zelvoran Signature");
    QString m_strTimeServer = kDefaultSntpAddress;
};

// The stored settings over the defaults. The font faces and the signature's
// texts are read over the current ones, which a missing value (or an empty
// face) keeps; every number and flag starts again from its default.
ViewSettings ReadViewSettings(const ViewSettings& current);

}  // namespace quorvix
