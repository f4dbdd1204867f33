#pragma once
// The pages of a document as its page tree lists them, found in one walk
// that serves both the input (how many pages, which is page n, what each
// inherits) and the output (whether the tree may be written as it stands).
// Private to platform/pdfkit.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pdfkit {

class ObjectRereader;

// What a page may take from the nodes above it.
inline constexpr std::array<const char*, 4> kInheritedKeys = {"/MediaBox", "/CropBox", "/Resources", "/Rotate"};

// What a page takes from the nodes that list it, where it has no value of its
// own: the nearest node's value of each key of kInheritedKeys, in that order.
// Where none gives one the handle is left unset, which costs nothing for the
// many pages that inherit nothing; Given tells.
struct InheritedAttributes {
    std::array<QPDFObjectHandle, kInheritedKeys.size()> values;
};

// Whether value is set and not null.
bool Given(QPDFObjectHandle value);

// The page's own value of key (one of kInheritedKeys) where it has one, else
// what it inherits.
QPDFObjectHandle AttributeOfPage(QPDFObjectHandle page, const InheritedAttributes& inherited, std::string_view key);

struct ListedPage {
    QPDFObjectHandle object;
    InheritedAttributes inherited;
};

enum class PageTreeFault {
    None,
    NoTree,      // /Root/Pages names neither a node nor a page
    TooDeep,     // more levels than the limit
    Loops,       // a node lists a node it lies below
    Unreadable,  // an object the tree lists is in the file but cannot be read
};

struct PageTreeListing {
    // Each page object once, where the tree first lists it, as viewers show
    // the pages.
    std::vector<ListedPage> pages;
    // The tree holds its pages and nodes and nothing else, each an object of
    // its own listed once and naming the node that lists it as its /Parent,
    // each page saying /Type /Page, under /Count entries that tell the
    // truth, and its top has no /Parent: such a tree may be written as it
    // stands, and qpdf's own walk through it finds the same.
    bool regular = true;
    PageTreeFault fault = PageTreeFault::None;
    std::string faultDetail;  // which object, for the error's message
};

// Far deeper than any real page tree, whose levels grow with the logarithm
// of its pages. qpdf lists the pages of a tree it writes by recursion, one
// call per level, so a tree much deeper (damaged, or made to harm) would run
// its stack out.
inline constexpr int kMaxPageTreeDepth = 1000;

// Walks the tree that /Root/Pages names (never up through /Parent: a page
// the view does not show is no page of the document) from its top, each
// node once, without recursion; time linear in the tree. A /Root/Pages that
// names a page makes a document of that one page, as viewers read it.
//
// A kid is a page when it says /Type /Page, or, naming no /Type or
// /Subtype, when it has what a page has: its contents or a page box, its own
// or from a node that lists it. Anything else (a font, an annotation, the
// catalog, the document information, a node without kids, a missing object)
// is passed over, as is a page or a node listed again. A page given as a
// direct object is made an object of its own, for a tree written anew.
//
// An object that qpdf read as null although the file holds it is read again
// through rereader. qpdf's own errors are thrown.
PageTreeListing ListPageTree(QPDF& pdf, ObjectRereader& rereader, int maxDepth = kMaxPageTreeDepth);

}  // namespace pdfkit
