// Resources that content on top refers to reach the output with it.
#include "../../../platform/pdfkit/KitState.h"
#include "PdfFixtures.h"
#include "TestFolder.h"
#include "pdfkit/Kit.h"

#include <gtest/gtest.h>

// BeginDocument must return 1 here, so the test stops at once if no output document was opened.
TEST(KitResources, ContentOnTopBringsItsOwnResources)
{
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    pdfkit::Kit kit;
    ASSERT_EQ(kit.BeginDocument(dir.Path("out.pdf"), ""), 1);
    int doc = kit.OpenPdiDocument(dir.Path("in.pdf"), "");
    kit.BeginPageExt(20, 20, "");
    // The imported page is placed at the origin before anything else, so the square drawn later
    // lies on top of it.
    kit.FitPdiPage(kit.OpenPdiPage(doc, 1, ""), 0, 0, "adjustpage");
    int id = kit.State().AddResource(QPDFObjectHandle::parse("<< /Type /ExtGState /ca 0.5 >>"));
    std::string name = kit.Page().UseResource("/ExtGState", id);
    // Asking twice for the same resource must give back the same name, so the page's resources
    // hold it once.
    EXPECT_EQ(kit.Page().UseResource("/ExtGState", id), name);
    kit.Page().AppendOperators(name + " gs 1 0 0 rg 0 0 50 50 re f");
    kit.EndPageExt("");
    kit.EndDocument("");
    EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");
    // Half-transparent red over white.
    QRgb corner = fixtures::RenderPage(dir.Path("out.pdf"), 0).pixel(10, 832);
    // Alpha 0.5 of red over white keeps red at 255 and gives green about 255 * 0.5 = 128.
    EXPECT_NEAR(qRed(corner), 255, 3);
    EXPECT_NEAR(qGreen(corner), 128, 5);
}
