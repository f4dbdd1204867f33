#pragma once
// The desktop program's settings as one value, with the one table of their
// defaults: the fonts of inserted text and of the signature's text lines, the
// signature lines, the time stamp, saving ink, the pen and the picture
// options. Its defaults are what a user with nothing stored gets. The view
// reads it; the settings dialog shows it on its pages and writes it on OK,
// under the names below.
#include "FontSpec.h"
#include "TimeServer.h"

#include <QString>

#include <cstdint>

namespace quorvix {

// A font as the view uses it: the stored font text's face, size in points
// and styles, with the colour kept beside it, and the font text itself as the
// settings pages show and write it back.
struct FontSetting : FontSpec {
    uint32_t color = 0;  // 0x00BBGGRR
    QString spec;
};

// Where a font is kept: its font text and colour, the font text the view
// reads while none is stored, and the one the settings pages show then (for
// the signature font the two differ: the view's is a point smaller).
struct FontValue {
    const char* specName;
    const char* colorName;
    const char* defaultSpec;
    const char* pageSpec;
};
inline constexpr FontValue kTextFontValue{"Font", "FontColor", "Arial,-13,400,0", "Arial,-13,400,0"};
inline constexpr FontValue kSignFontValue{"SignFont", "SignColor", "Arial,-10,400,0", "Arial,-11,400,0"};

// Reads a font over the given one: the colour, then the font text (its
// default when missing) parsed at 96 pixels per inch. A missing colour keeps
// the given one.
void ReadFontSetting(const FontValue& value, FontSetting& font);

// The entries of the picture's size method list, the first the default.
inline const QString kSizeMethods[] = {QStringLiteral("0 - Bilinear"), QStringLiteral("1 - Nearest Pixel"),
                                       QStringLiteral("2 - Bicubic Spline Interpolation")};

struct ViewSettings {
    // The sizes are those before a font text is read: a font text without a
    // height leaves them.
    FontSetting m_font{{QStringLiteral("Arial"), 10, false, false}, 0, QString::fromLatin1(kTextFontValue.pageSpec)};
    FontSetting m_signFont{
        {QStringLiteral("Arial"), 9, false, false}, 0xFF0000, QString::fromLatin1(kSignFontValue.pageSpec)};
    bool m_bSaveInkAuto = false;  // apply pending ink without asking when another tool is chosen
    bool m_bInsertText = false;
    bool m_bInsertTimeStamp = true;
    bool m_bInsertIdentificator = false;
    bool m_bUseSntp = true;  // the time stamp from the time server, not the computer's clock
    QString m_strSignatureText;
    QString m_strSignatureID = QStringLiteral("Zelvoran Signature");
    QString m_strTimeServer = kDefaultSntpAddress;
    // The ink and picture windows take these from the view.
    uint32_t m_crPenColor = 0;
    int32_t m_nPenWidth = 2;
    bool m_bFitPicture = true;
    bool m_bKeepRatio = false;
    QString m_strSizeMethod = kSizeMethods[0];  // empty: none chosen, not written
    // The picture chooser's kind of file last used, by its patterns ("*.png");
    // empty for the first kind. The chooser writes it, never the dialog.
    QString m_strPictureFilter;
};

// The stored settings over the defaults. The font faces and the signature's
// texts are read over the current ones, which a missing value (or an empty
// face) keeps; every number and flag starts again from its default.
ViewSettings ReadViewSettings(const ViewSettings& current);

// Keeps the picture chooser's kind of file for its next run.
void WritePictureFilter(const QString& patterns);

// Writes the seventeen values the settings dialog owns, in its order; false
// when the store could not keep them.
bool WriteViewSettings(const ViewSettings& settings);

}  // namespace quorvix
