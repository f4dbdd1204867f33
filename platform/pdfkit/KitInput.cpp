// Input documents: opening under the owner-access rule, values by path, pages.
#include "pdfkit/Kit.h"

#include "FileSource.h"
#include "KitState.h"
#include "ObjectReread.h"
#include "PageTree.h"

#include <qpdf/QPDFExc.hh>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace pdfkit {
namespace {

constexpr const char* kWrongPassword = "wrong or missing master password";

// Orders the corners so that llx <= urx and lly <= ury; [612 792 0 0] becomes [0 0 612 792].
QPDFObjectHandle::Rectangle Normalised(QPDFObjectHandle::Rectangle r)
{
    if (r.llx > r.urx) std::swap(r.llx, r.urx);
    if (r.lly > r.ury) std::swap(r.lly, r.ury);
    return r;
}

// A usable box has finite corners that enclose a positive area; [0 0 0 792] is rejected for its
// zero width.
bool IsBox(QPDFObjectHandle box)
{
    if (!box.isRectangle()) return false;
    auto r = Normalised(box.getArrayAsRectangle());
    return std::isfinite(r.llx) && std::isfinite(r.lly) && std::isfinite(r.urx) && std::isfinite(r.ury) &&
           r.urx - r.llx > 0 && r.ury - r.lly > 0;
}

}  // namespace

PageFrame FrameOfPage(const ListedPage& page)
{
    PageFrame frame;  // US Letter where a page names no usable box, as viewers do
    QPDFObjectHandle media = AttributeOfPage(page.object, page.inherited, "/MediaBox");
    QPDFObjectHandle::Rectangle box{0, 0, 612, 792};
    if (IsBox(media)) box = Normalised(media.getArrayAsRectangle());
    // Worked case: MediaBox [0 0 612 792] with CropBox [-10 100 300 900] gives max(-10,0)=0,
    // max(100,0)=100, min(300,612)=300, min(900,792)=792, so the frame is [0 100 300 792]. A
    // CropBox lying wholly outside the MediaBox is ignored.
    QPDFObjectHandle crop = AttributeOfPage(page.object, page.inherited, "/CropBox");
    if (IsBox(crop)) {
        // The visible part is the CropBox clipped to the MediaBox.
        auto c = Normalised(crop.getArrayAsRectangle());
        QPDFObjectHandle::Rectangle clipped{std::max(c.llx, box.llx), std::max(c.lly, box.lly),
                                            std::min(c.urx, box.urx), std::min(c.ury, box.ury)};
        if (clipped.urx > clipped.llx && clipped.ury > clipped.lly) box = clipped;
    }
    frame.llx = box.llx;
    frame.lly = box.lly;
    frame.urx = box.urx;
    frame.ury = box.ury;
    QPDFObjectHandle rotate = AttributeOfPage(page.object, page.inherited, "/Rotate");
    // A missing or non-integer /Rotate leaves the frame's rotation at its default.
    if (rotate.isInteger()) frame.rotate = NormaliseRotate(rotate.getIntValue());
    return frame;
}

// Returns the opened document, or nullptr after Fail when the 'return' policy is set; an option
// other than password throws. When bytes is given it receives the input source, so that the caller
// can reread objects from the same file.
std::shared_ptr<QPDF> Kit::OpenWithOwnerAccess(const std::string& path, std::string_view options, const char* api,
                                               std::shared_ptr<InputSource>* bytes)
{
    KitState& s = *m_state;
    OptionList list = OptionList::Parse(options, api);
    list.AllowOnly({"password"});
    std::string password = list.Text("password");

    struct stat st {};
    // An empty path is reported as ENOENT, since stat was not called to set errno.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        s.Fail(true, kErrOpenInput, api,
               "could not open PDF file '" + path + "': " + std::strerror(path.empty() ? ENOENT : errno));
        return nullptr;
    }
    // A FIFO, a device or a folder is refused here, before any attempt to open it.
    if (!S_ISREG(st.st_mode)) {
        s.Fail(true, kErrOpenInput, api, "could not open PDF file '" + path + "': not a file");
        return nullptr;
    }

    std::int64_t size = 0;
    quorvix::OutsideFileError refused = quorvix::OutsideFileError::None;
    // No size limit is put on the input; size receives the file's length and refused says why an
    // open failed.
    quorvix::FileDescriptor file =
        quorvix::OpenRegularFile(path, std::numeric_limits<std::int64_t>::max(), &refused, &size);
    if (!file.IsOpen()) {
        const std::string why =
            refused == quorvix::OutsideFileError::NotRegular ? "not a file" : std::strerror(errno ? errno : EACCES);
        s.Fail(true, kErrOpenInput, api, "could not open PDF file '" + path + "': " + why);
        return nullptr;
    }

    // Any earlier document still being released on its own thread is waited for before a new QPDF
    // is made.
    WaitForReleasedDocuments();
    // Reading the cross-reference and the trailer, and with them the
    // encryption dictionary; objects are read when first asked for.
    auto pdf = std::make_shared<QPDF>();
    pdf->setSuppressWarnings(true);
    auto source = std::make_shared<FileSource>(path, std::move(file), size);
    if (bytes) *bytes = source;
    try {
        pdf->processInputSource(source, password.c_str());
    } catch (const QPDFExc& e) {
        // A password error from qpdf is reported as a wrong master password; any other failure is
        // reported as damage.
        if (e.getErrorCode() == qpdf_e_password) {
            s.Fail(true, kErrMasterPassword, api, std::string(kWrongPassword) + " for '" + path + "'");
            return nullptr;
        }
        s.Fail(true, kErrDamagedInput, api, "'" + path + "' is not a readable PDF file: " + e.what());
        return nullptr;
    } catch (const std::exception& e) {
        s.Fail(true, kErrDamagedInput, api, "'" + path + "' is not a readable PDF file: " + e.what());
        return nullptr;
    }
    // Import rewrites the document, which only its owner may do: a user
    // password, or the empty one, is not enough.
    if (pdf->isEncrypted() && !pdf->ownerPasswordMatched()) {
        s.Fail(true, kErrMasterPassword, api, std::string(kWrongPassword) + " for '" + path + "'");
        return nullptr;
    }
    return pdf;
}

int Kit::OpenPdiDocument(const std::string& path, std::string_view options)
{
    static constexpr const char* api = "open_pdi_document";
    KitState& s = *m_state;
    InputDocument doc;
    std::shared_ptr<InputSource> bytes;
    // nullptr means Fail has already returned -1 under the 'return' policy.
    doc.pdf = OpenWithOwnerAccess(path, options, api, &bytes);
    if (!doc.pdf) return -1;
    // What qpdf gave up on is read again where the file holds it: the page
    // tree, and the document information, which holds the signature records
    // that a number qpdf cannot take must not drop from every rewrite.
    ObjectRereader rereader(*doc.pdf, bytes);
    try {
        QPDFObjectHandle info = doc.pdf->getTrailer().getKey("/Info");
        // An /Info that Readable rejects throws under either policy. A QPDFExc raised while
        // looking it up returns -1 under the 'return' policy.
        if (!rereader.Readable(info))
            s.Throw(kErrDamagedInput, api,
                    "'" + path + "' holds document information in object " + info.getObjGen().unparse(' ') +
                        ", which cannot be read");
    } catch (const QPDFExc& e) {
        return s.Fail(true, kErrDamagedInput, api, "'" + path + "' has unreadable document information: " + e.what());
    }
    // The listing is shared, so input pages and the output pages placed from them keep it after
    // the document closes.
    auto tree = std::make_shared<PageTreeListing>();
    try {
        *tree = ListPageTree(*doc.pdf, rereader);
    } catch (const std::exception& e) {
        return s.Fail(true, kErrDamagedInput, api, "'" + path + "' has a broken page tree: " + e.what());
    }
    // Opened, but not to be read: the caller hears of it as of any damage
    // found while reading. Writing fewer pages than the tree lists would
    // lose pages that viewers show.
    switch (tree->fault) {
        case PageTreeFault::None:
            break;
        case PageTreeFault::NoTree:
            return s.Fail(true, kErrDamagedInput, api,
                          "'" + path + "' has a broken page tree: the document has no page tree");
        case PageTreeFault::TooDeep:
            s.Throw(kErrDamagedInput, api,
                    "'" + path + "' has a page tree deeper than " + std::to_string(kMaxPageTreeDepth) + " levels");
        case PageTreeFault::Loops:
            s.Throw(kErrDamagedInput, api, "'" + path + "' has a page tree that holds itself");
        case PageTreeFault::Unreadable:
            s.Throw(kErrDamagedInput, api,
                    "'" + path + "' lists " + tree->faultDetail + " in its page tree, which cannot be read");
    }
    doc.tree = std::move(tree);
    // Documents and pages draw from one counter, so a document handle never equals a page handle.
    int handle = s.nextHandle++;
    s.documents.emplace(handle, std::move(doc));
    return handle;
}

int Kit::CheckPdiAccess(const std::string& path, std::string_view options)
{
    // Runs the same open and password checks but lists no pages and keeps no handle; the document
    // is dropped on return.
    return OpenWithOwnerAccess(path, options, "open_pdi_document") ? 1 : -1;
}

void Kit::ClosePdi(int document)
{
    KitState& s = *m_state;
    // Throws if the handle is unknown, before anything is changed.
    s.Document(document, "close_pdi");
    // An output page keeps its source alive until the output is written.
    for (auto it = s.inputPages.begin(); it != s.inputPages.end();)
        it = it->second.document == document ? s.inputPages.erase(it) : std::next(it);
    // Extracting the entry removes the handle first. ReleaseDocument then frees the document on
    // its own thread only when nothing else, such as an output page, still holds it.
    auto closed = s.documents.extract(document);
    ReleaseDocument(std::move(closed.mapped()));
}

double Kit::GetPdiValue(std::string_view path, int document, int page, int)
{
    static constexpr const char* api = "get_pdi_value";
    KitState& s = *m_state;
    InputDocument& doc = s.Document(document, api);
    // The count is the number of pages the tree walk found, not the /Count stored in the file.
    if (path == "/Root/Pages/Count") return static_cast<double>(doc.tree->pages.size());
    if (path == "width" || path == "height") {
        InputPage& in = s.PageHandle(page, api);
        // A page handle is accepted only for the document it was opened from.
        if (in.document != document) s.Throw(kErrBadHandle, api, "page handle belongs to another document");
        return path == "width" ? in.frame.Width() : in.frame.Height();
    }
    s.Throw(kErrPath, api, "unknown path '" + std::string(path) + "'");
}

std::string Kit::GetPdiParameter(std::string_view path, int document, int, int)
{
    static constexpr const char* api = "get_pdi_parameter";
    KitState& s = *m_state;
    InputDocument& doc = s.Document(document, api);
    constexpr std::string_view prefix = "/Info/";
    // Only /Info/<key> is accepted, with a non-empty key and no further slash; /Info/Title/x is
    // rejected.
    if (path.substr(0, prefix.size()) != prefix || path.size() == prefix.size() ||
        path.find('/', prefix.size()) != std::string_view::npos)
        s.Throw(kErrPath, api, "unknown path '" + std::string(path) + "'");
    try {
        QPDFObjectHandle info = doc.pdf->getTrailer().getKey("/Info");
        // A missing /Info, or a key whose value is not a string, gives an empty string.
        if (!info.isDictionary()) return {};
        QPDFObjectHandle value = info.getKey("/" + std::string(path.substr(prefix.size())));
        return value.isString() ? value.getUTF8Value() : std::string();
    } catch (const std::exception& e) {
        s.Throw(kErrDamagedInput, api, std::string("document information unreadable: ") + e.what());
    }
}

int Kit::OpenPdiPage(int document, int pageNumber, std::string_view options)
{
    static constexpr const char* api = "open_pdi_page";
    KitState& s = *m_state;
    InputDocument& doc = s.Document(document, api);
    OptionList::Parse(options, api).AllowOnly({});
    // Page numbers start at 1, so page 1 is pages[0]; 0 or anything past the last page fails.
    if (pageNumber < 1 || static_cast<std::size_t>(pageNumber) > doc.tree->pages.size())
        return s.Fail(true, kErrPageNumber, api, "page " + std::to_string(pageNumber) + " does not exist");
    InputPage in;
    in.document = document;
    in.pdf = doc.pdf;
    in.tree = doc.tree;
    in.page = doc.tree->pages[pageNumber - 1];
    try {
        // The frame is computed once, when the page is opened.
        in.frame = FrameOfPage(in.page);
    } catch (const std::exception& e) {
        return s.Fail(true, kErrDamagedInput, api, "page " + std::to_string(pageNumber) + " unreadable: " + e.what());
    }
    int handle = s.nextHandle++;
    s.inputPages.emplace(handle, std::move(in));
    return handle;
}

void Kit::ClosePdiPage(int page)
{
    KitState& s = *m_state;
    // An unknown handle throws; a known one is erased, and output pages placed from it keep their
    // own references.
    s.PageHandle(page, "close_pdi_page");
    s.inputPages.erase(page);
}

}  // namespace pdfkit
