#pragma once
// PDF fixtures made by the tests, and independent looks at written files
// (qpdf's own reader, `qpdf --check`, poppler's renderer).
#include <QImage>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

struct Box {
    double llx, lly, urx, ury;
};

struct FixturePage {
    Box media{0, 0, 595, 842};
    std::optional<Box> crop;
    int rotate = 0;
    // A filled black square of 40 points at this user-space corner, so a
    // render shows where the page's own content lies.
    double markX = 100, markY = 100;
};

struct FixtureSpec {
    std::vector<FixturePage> pages = std::vector<FixturePage>(1);
    std::vector<std::pair<std::string, std::string>> info;  // text strings
    bool xmpMetadata = false;
    bool objectStreams = false;
    std::optional<std::string> userPassword, ownerPassword;  // encrypt when either is set (R6)
    int lieAboutCount = -1;                                  // write this /Count in the page tree's root
};

void WritePdf(const std::string& path, const FixtureSpec& spec);

enum class PageTreeShape {
    Chain,   // each node the only kid of the one above
    Ladder,  // the chain, its top also listing every node below the second among its kids
    Loop,    // the chain, its last node also listing the top among its kids
};

// One page under a page tree of levels /Pages nodes, shaped as asked; with a
// signature record in its information. Written byte by byte: a tree this
// deep is what the tools being tested must not recurse through.
void WriteDeepPageTree(const std::string& path, int levels, PageTreeShape shape = PageTreeShape::Chain);

// One page whose page tree lists, beside it, an object the file does not
// hold; /Count says 1. With a signature record.
void WritePageWithDanglingKid(const std::string& path);

// A document of exactly these objects, numbered from 1 in order: 1 is the
// catalog, 2 the information. Written byte by byte, so nothing mends what a
// case holds.
void WritePdfObjects(const std::string& path, const std::vector<std::string>& objects);

struct PdfFacts {
    bool encrypted = false;
    int pages = 0;                            // pages found by walking the page tree
    long long countEntry = 0;                 // what the page tree's root claims in /Count
    std::map<std::string, std::string> info;  // names as "/Name"
    bool hasMetadata = false;
    int outlineItems = 0;
    std::map<std::string, std::string> fieldValues;  // full name -> value (unparsed)
    std::vector<Box> cropBoxes;
    std::vector<int> rotations;
    // What the password used to read grants: print, copy, accessibility,
    // modify, assemble, annotate, fill forms.
    std::map<std::string, bool> permissions;
};

// Reads with qpdf directly; throws on an unreadable file.
PdfFacts ReadPdf(const std::string& path, const std::string& password = {});

// `qpdf --check` (with the password): "" when it passes, else its output.
std::string QpdfCheck(const std::string& path, const std::string& password = {});

// Pages poppler shows, -1 when it cannot open the file.
int ViewerPageCount(const std::string& path, const std::string& password = {});

// Page (from 0) rendered by poppler at 72 dpi, as viewers show it.
QImage RenderPage(const std::string& path, int page, const std::string& password = {});

// Page (from 0) as pdftoppm renders it at 72 dpi, a program of its own; a
// null image when it renders none.
QImage RenderWithPdftoppm(const std::string& path, int page);

struct ViewerPage {
    double width = 0, height = 0;  // points, as shown
    int orientation = 0;           // degrees the page is turned for showing
    bool operator==(const ViewerPage&) const = default;
};

// The pages poppler shows; empty when it cannot open the file.
std::vector<ViewerPage> ViewerPages(const std::string& path);

}  // namespace fixtures
