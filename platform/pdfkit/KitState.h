#pragma once
// The kit's inner state. Private to platform/pdfkit: it is the only place
// besides the .cpp files that sees qpdf.
#include "pdfkit/ContentBuilder.h"
#include "pdfkit/KitError.h"
#include "pdfkit/PageFrame.h"

#include "FileReplace.h"
#include "PageTree.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pdfkit {

struct InputDocument {
    std::shared_ptr<QPDF> pdf;
    // The page tree walked once, when the document was opened (PageTree.h):
    // kids that are no page and pages listed again are left out. The output
    // pages taken from it share it, to write the tree.
    std::shared_ptr<const PageTreeListing> tree;
};

struct InputPage {
    int document = 0;
    std::shared_ptr<QPDF> pdf;
    std::shared_ptr<const PageTreeListing> tree;
    ListedPage page;
    PageFrame frame;
};

struct OutputPage {
    std::shared_ptr<QPDF> source;  // null for a page begun and never fitted
    std::shared_ptr<const PageTreeListing> sourceTree;
    ListedPage sourcePage;  // a page of source, with what it inherits there
    PageFrame frame;
    ContentBuilder content;
};

struct Encryption {
    std::string masterPassword;
    bool modify = true, assemble = true, annotations = true, forms = true;
    bool print = true, copy = true, accessibility = true;
};

struct InfoEntry {
    std::string key;
    std::string value;
    bool isName = false;
};

enum class Scope { Object, Document, Page };

class EmbeddedFont;

struct LoadedFont {
    std::string name;                    // as asked for; "" for a fallback face
    std::string faceKey;                 // file and face index: one embedded font per face
    std::shared_ptr<EmbeddedFont> font;  // null when refused
    int resource = -1;
};

struct LoadedImage {
    int resource = -1;
    int width = 0;  // pixels
    int height = 0;
};

struct KitState {
    bool returnPolicy = false;
    int errnum = 0;
    std::string errmsg, apiname;

    Scope scope = Scope::Object;
    std::string outputPath;
    // The new output file until end_document renames it over outputPath.
    std::unique_ptr<quorvix::FileReplacement> output;
    std::optional<Encryption> encryption;
    std::vector<InfoEntry> info;
    std::vector<OutputPage> pages;
    std::optional<OutputPage> current;
    bool currentFitted = false;

    std::map<int, InputDocument> documents;
    std::map<int, InputPage> inputPages;
    int nextHandle = 1;

    // Objects that content on top refers to (fonts, pictures), kept in a
    // document of their own until the output is assembled.
    std::shared_ptr<QPDF> resourceStore;
    std::vector<QPDFObjectHandle> resources;

    // A resource object made in the store, for ContentBuilder::UseResource.
    QPDF& ResourceStore();
    int AddResource(QPDFObjectHandle object);

    // Fonts and pictures (KitText.cpp, KitPicture.cpp). A font handle is its index.
    std::vector<LoadedFont> fonts;
    int currentFont = -1;
    double currentFontSize = 0;
    std::map<int, LoadedImage> images;
    // (chosen font, character) -> the font that draws it instead, -1 for none.
    std::map<std::pair<int, char32_t>, int> fallbacks;

    ~KitState();
    void DiscardOutput();

    // Records the error; throws it unless the return policy asks for -1 and
    // mayReturn allows it. Returns -1 otherwise.
    int Fail(bool mayReturn, int number, const char* apiName, const std::string& message);
    [[noreturn]] void Throw(int number, const char* apiName, const std::string& message);
    void RequireScope(std::initializer_list<Scope> allowed, const char* apiName);

    InputDocument& Document(int handle, const char* apiName);
    InputPage& PageHandle(int handle, const char* apiName);
};

// Frees a closed input, on a thread of its own when nothing else holds it.
void ReleaseDocument(InputDocument document);
// Returns once every closed input is freed. Reading the next one meanwhile
// would only make both wait for the memory allocator.
void WaitForReleasedDocuments();

PageFrame FrameOfPage(const ListedPage& page);
// A number of an option value ("0.50", "150.0"); KitError naming apiName otherwise.
double OptionNumber(KitState& state, const std::string& word, const char* apiName);
// Writes every font's subset, widths and ToUnicode map; before assembly.
// Returns the PDF version the fonts need at least ("1.6" for OpenType font
// files), "" when any will do.
std::string FinishFonts(KitState& state);
// Writes the output (all pages ended) to the open temporary file and closes
// it; throws when any write, the sync or the close fails.
void AssembleAndWrite(KitState& state, const std::string& description);

}  // namespace pdfkit
