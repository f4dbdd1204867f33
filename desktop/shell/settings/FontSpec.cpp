/*
 * Turns the comma-separated font texts of the settings into fields, point sizes, LOGFONT values
 * and QFonts, and back. SplitFontSpec is the one parser; ParseFontSpec and ReadLogFont both lay
 * its fields over values the caller already holds, so a missing field keeps what was there.
 * Heights and point sizes are converted through MulDiv at a given pixels-per-inch, 96 unless
 * passed, and FontFromLogFont and LogFontFromFont move between the stored LOGFONT form and the
 * font Qt draws with.
 */
#include "FontSpec.h"

#include "TextNumber.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace quorvix {

namespace {

int32_t Number(const QString& field)
{
    return TextToLong(field.toStdString());
}

// No sample or chooser is drawn larger than this, whatever a font text says.
constexpr int kLargestPixelSize = 1000;

}  // namespace

std::optional<FontSpecFields> SplitFontSpec(const QString& spec)
{
    if (!spec.contains(QLatin1Char(','))) return std::nullopt;
    FontSpecFields fields;
    QString rest = spec;
    bool more = true;
    // Cuts the next field off the front; nothing is left after the last one.
    auto next = [&rest, &more]() {
        if (!more) return QString();
        const qsizetype at = rest.indexOf(QLatin1Char(','));
        const QString field = (at < 0 ? rest : rest.left(at)).trimmed();
        // For "Arial,-13" the second call finds no comma and clears more, so the third and fourth
        // calls return empty fields.
        more = at >= 0;
        rest = more ? rest.mid(at + 1) : QString();
        return field;
    };
    fields.face = next();
    fields.height = next();
    fields.weight = next();
    fields.italic = next();
    return fields;
}

void ParseFontSpec(const QString& spec, FontSpec& font, int logPixelsY)
{
    const std::optional<FontSpecFields> fields = SplitFontSpec(spec);
    if (!fields) return;
    if (!fields->face.isEmpty()) font.face = fields->face;
    if (!fields->height.isEmpty() && logPixelsY != 0) {
        const long long pointsPerInch = static_cast<long long>(kPointsPerInch);
        // Integer division truncates toward zero before the +1: "-13" at 96 gives |-936 / 96| = 9,
        // then 10 points; the 64-bit product and the cap at int's largest value keep huge heights
        // in range.
        const long long points =
            std::llabs(static_cast<long long>(Number(fields->height)) * pointsPerInch / logPixelsY) + 1;
        font.points = static_cast<int>(std::min<long long>(points, std::numeric_limits<int>::max()));
    }
    // Only exactly 700 sets bold; 600 or 800 leave the flag as it was.
    if (!fields->weight.isEmpty() && Number(fields->weight) == 700) font.bold = true;
    if (!fields->italic.isEmpty() && Number(fields->italic) > 0) font.italic = true;
}

LogFont ReadLogFont(const QString& spec, const LogFont& start)
{
    LogFont font = start;
    const std::optional<FontSpecFields> fields = SplitFontSpec(spec);
    if (!fields) return font;
    if (!fields->face.isEmpty()) font.lfFaceName = fields->face;
    if (!fields->height.isEmpty()) font.lfHeight = Number(fields->height);
    if (!fields->weight.isEmpty()) font.lfWeight = Number(fields->weight);
    if (!fields->italic.isEmpty()) font.lfItalic = static_cast<uint8_t>(Number(fields->italic));
    return font;
}

QString FormatFontSpec(const LogFont& font)
{
    return QStringLiteral("%1,%2,%3,%4").arg(font.lfFaceName).arg(font.lfHeight).arg(font.lfWeight).arg(font.lfItalic);
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    // Adding half of |c| before dividing rounds the magnitude: 13 x 72 / 96 is 9.75, and (936 +
    // 48) / 96 gives 10; the sign is put back afterwards, so -13 gives -10. A result outside 32
    // bits also gives -1.
    if (c == 0) return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long quotient = (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    const long long result = negative ? -quotient : quotient;
    if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min()) return -1;
    return static_cast<int32_t>(result);
}

int32_t HeightFromPoints(int32_t points, int logPixelsY)
{
    // At 96 pixels per inch, 10 points gives -((960 + 36) / 72) = -13.
    return -MulDiv(points, logPixelsY, static_cast<int32_t>(kPointsPerInch));
}

int32_t PointsFromHeight(int32_t height, int logPixelsY)
{
    // The smallest int32 has no positive counterpart, so std::abs of it is avoided and the largest
    // value is used in its place.
    const int32_t magnitude =
        height == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::abs(height);
    return MulDiv(magnitude, static_cast<int32_t>(kPointsPerInch), logPixelsY);
}

QFont FontFromLogFont(const LogFont& font)
{
    QFont qfont(font.lfFaceName);
    if (font.lfHeight != 0) {
        const long long magnitude = std::llabs(static_cast<long long>(font.lfHeight));
        qfont.setPixelSize(static_cast<int>(std::min<long long>(magnitude, kLargestPixelSize)));
    }
    // LOGFONT weights and Qt's share one scale; 0 is "don't care", normal.
    const int32_t weight = font.lfWeight <= 0 ? 400 : std::min<int32_t>(font.lfWeight, 1000);
    qfont.setWeight(static_cast<QFont::Weight>(weight));
    qfont.setItalic(font.lfItalic != 0);
    return qfont;
}

LogFont LogFontFromFont(const QFont& font)
{
    LogFont log;
    log.lfFaceName = font.family();
    log.lfHeight =
        font.pixelSize() > 0 ? -font.pixelSize() : HeightFromPoints(static_cast<int32_t>(font.pointSizeF() + 0.5));
    log.lfWeight = static_cast<int32_t>(font.weight());
    log.lfItalic = font.italic() ? 1 : 0;
    return log;
}

}  // namespace quorvix
