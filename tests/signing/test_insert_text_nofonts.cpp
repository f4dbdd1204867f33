// Runs in a program of its own: fontconfig is pointed at a configuration
// without fonts before anything asks it for one.
#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <fstream>

#include "BoxRecorder.h"
#include "PdfFixtures.h"
#include "TestFolder.h"
#include "varnodoc/varnodoc.h"

TEST(InsertText, FontThatCannotBeLoadedKeepsTheOutputAndShowsTheFontMessage)
{
    TestFolder dir;
    // This configuration lists no font folders, so fontconfig can offer no face at all.
    std::ofstream(dir.Path("fonts.conf")) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    // It must be set before anything in this program asks fontconfig for a font.
    setenv("FONTCONFIG_FILE", dir.Path("fonts.conf").c_str(), 1);
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    // A failed insert must leave this existing output file untouched.
    WriteFile(dir.Path("out.pdf"), "the user's earlier output");

    BoxRecorder boxes;
    // Called directly, with right and bottom at 0, since those edges change nothing.
    EXPECT_EQ(InsertText(dir.Path("in.pdf").c_str(), dir.Path("out.pdf").c_str(), 10, 20, 0, 0, "Arial", 12, 0, 0, 0, 1,
                         "Kept text", "Jane Roe"),
              0);
    EXPECT_EQ(BoxRecorder::Boxes(),
              std::vector<std::string>{"Quorvix|Selected font is not valid font for PDF documents.\nPlease select "
                                       "another font from the Settings dialog."});
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), "the user's earlier output");
}
