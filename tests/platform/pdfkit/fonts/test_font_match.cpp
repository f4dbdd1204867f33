/*
 * Checks how a font name such as "Arial,Bold,Italic" is read into a request, which installed face
 * and file that request is matched to, and what FontFace::Load reads from that file.
 */
#include <gtest/gtest.h>

#include "FontFace.h"
#include "FontMatcher.h"
#include "FontName.h"

using pdfkit::FontRequest;

TEST(FontName, ReadsFaceAndStyles)
{
    struct Case {
        const char* name;
        const char* family;
        bool bold;
        bool italic;
    } cases[] = {
        {"Arial,Normal", "Arial", false, false},
        {"Arial,Bold", "Arial", true, false},
        {"Arial,Italic", "Arial", false, true},
        {"Arial,Bold,Italic", "Arial", true, true},
        {"Times New Roman,Bold", "Times New Roman", true, false},
        {"Arial", "Arial", false, false},
        {"", "", false, false},
        {"Arial,Oblique", "Arial", false, false},
    };
    for (const Case& c : cases) {
        const FontRequest request = pdfkit::ParseFontName(c.name);
        EXPECT_EQ(request.family, c.family) << c.name;
        EXPECT_EQ(request.bold, c.bold) << c.name;
        EXPECT_EQ(request.italic, c.italic) << c.name;
    }
}

TEST(FontMatcher, EachStylePicksItsFaceAndSubstitutesCount)
{
    struct Case {
        const char* name;
        const char* family;
        const char* style;
        const char* file;
    } cases[] = {
        {"Arial,Normal", "Liberation Sans", "Regular", "LiberationSans-Regular.ttf"},
        {"Arial,Bold", "Liberation Sans", "Bold", "LiberationSans-Bold.ttf"},
        {"Arial,Italic", "Liberation Sans", "Italic", "LiberationSans-Italic.ttf"},
        {"Arial,Bold,Italic", "Liberation Sans", "Bold Italic", "LiberationSans-BoldItalic.ttf"},
        {"Times New Roman,Normal", "Liberation Serif", "Regular", "LiberationSerif-Regular.ttf"},
        {"Courier New,Bold", "Liberation Mono", "Bold", "LiberationMono-Bold.ttf"},
        {"DejaVu Sans,Normal", "DejaVu Sans", "Book", "DejaVuSans.ttf"},
    };
    for (const Case& c : cases) {
        const auto face = pdfkit::MatchFace(pdfkit::ParseFontName(c.name));
        ASSERT_TRUE(face) << c.name;
        EXPECT_EQ(face->family, c.family) << c.name;
        EXPECT_EQ(face->style, c.style) << c.name;
        // The file must end in "/" plus the expected name, so it is a path and not only a file
        // name.
        EXPECT_TRUE(face->file.ends_with(std::string("/") + c.file)) << c.name << ": " << face->file;
    }
}

TEST(FontFace, ReadsMetricsAndRefusesWhatIsNoFont)
{
    const auto location = pdfkit::MatchFace(pdfkit::ParseFontName("Arial,Bold,Italic"));
    ASSERT_TRUE(location);
    const auto face = pdfkit::FontFace::Load(*location);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->Metrics().postScriptName, "LiberationSans-BoldItalic");
    EXPECT_TRUE(face->Metrics().italic);
    // A negative italic angle means the face slants to the right.
    EXPECT_LT(face->Metrics().italicAngle, 0);
    EXPECT_TRUE(face->HasTrueTypeOutlines());
    EXPECT_TRUE(face->EmbeddingAllowed());

    EXPECT_FALSE(pdfkit::FontFace::Load({"/nonexistent/font.ttf", 0, "", ""}));
    // Load gives no face both for a path that cannot be opened and for a file whose contents are
    // no font.
    EXPECT_FALSE(pdfkit::FontFace::Load({"/etc/hostname", 0, "", ""}));
}
