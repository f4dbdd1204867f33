#pragma once
// Fonts as the settings keep them: one text of four fields joined by commas,
// face name, height, weight and italic flag, such as "Arial,-13,400,0" (Arial,
// 13 pixels high, normal, upright). The settings pages read it into a LOGFONT
// and write it back from one; the view and the text window read it into a
// point size.
#include "ScreenUnits.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <optional>

namespace quorvix {

// The four fields of a font text, each trimmed of blanks; a field the text
// lacks is empty.
struct FontSpecFields {
    QString face;
    QString height;
    QString weight;
    QString italic;
};
// Splits a font text from the left; each field runs to the next comma or the
// end. A text without a comma is no font text at all: nothing.
std::optional<FontSpecFields> SplitFontSpec(const QString& spec);

// A font as the view uses it: face, size in points and styles.
struct FontSpec {
    QString face;
    int points = 0;
    bool bold = false;
    bool italic = false;
};
// Reads a font text over the given values: fields that are missing or empty
// leave theirs as they were, a text without a comma leaves all four; weight
// 700 and a positive italic field set their flags and never clear them. The
// size is |height x 72 / pixels per inch| + 1, left unchanged when the
// resolution is 0; it is reckoned in 64 bits, so no height overflows.
void ParseFontSpec(const QString& spec, FontSpec& font, int logPixelsY = kLogPixels);

// What a font text carries of a Windows LOGFONT. The height is in pixels,
// negative for the character height; the weight 400 normal, 700 bold.
struct LogFont {
    QString lfFaceName = QStringLiteral("Arial");
    int32_t lfHeight = -13;
    int32_t lfWeight = 400;
    uint8_t lfItalic = 0;

    friend bool operator==(const LogFont&, const LogFont&) = default;
};
// Reads a font text over a starting LOGFONT: a text without a comma changes
// nothing; a non-empty face, height and weight replace theirs, and a
// non-empty italic field gives the flag its number cut to one byte. A face
// longer than a LOGFONT holds is kept whole, since a cut name finds no font.
LogFont ReadLogFont(const QString& spec, const LogFont& start);
// "%s,%i,%i,%i": face, height, weight, italic flag.
QString FormatFontSpec(const LogFont& font);

// a x b / c rounded half away from zero, in 64 bits; -1 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);
// The LOGFONT height of a point size: -(points x pixels per inch / 72).
int32_t HeightFromPoints(int32_t points, int logPixelsY = kLogPixels);
// The point size a height shows in a size list: |height| x 72 / pixels per inch.
int32_t PointsFromHeight(int32_t height, int logPixelsY = kLogPixels);

// The font to draw a LOGFONT with; the face as given, whatever the system
// substitutes for it. A height of 0 keeps the default size.
QFont FontFromLogFont(const LogFont& font);
// The LOGFONT of a font (the default GUI font, where a chooser starts from none).
LogFont LogFontFromFont(const QFont& font);

}  // namespace quorvix
