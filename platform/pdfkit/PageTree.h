#pragma once
// The pages of a document as its page tree lists them. Private to
// platform/pdfkit.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <vector>

namespace pdfkit {

// The node that /Root/Pages leads to, followed up through /Parent as far as
// it goes: files are met whose catalog names a page, or a node low in the
// tree, as /Pages. A /Parent chain that comes back on itself ends the climb.
QPDFObjectHandle PageTreeTop(QPDF& pdf);

struct PageTreeListing {
    // Each page object once, where the tree first lists it.
    std::vector<QPDFObjectHandle> pages;
    // The tree holds its pages and nodes and nothing else, each once, under
    // /Count entries that tell the truth, and /Root/Pages is its top: such a
    // tree may be written as it stands.
    bool regular = true;
};

// Walks the tree from its top, each node once, without recursion; time
// linear in the tree. A kid that is no page (a font, an annotation, the
// catalog, a node without kids, a missing object) is passed over, as is a
// page or a node listed again. A page given as a direct object is made an
// object of its own in its place. Throws std::runtime_error when there is no
// tree to walk.
PageTreeListing ListPageTree(QPDF& pdf);

}  // namespace pdfkit
