#include "PageTree.h"

#include "ObjectReread.h"

#include <set>

namespace pdfkit {
namespace {

bool IsNode(QPDFObjectHandle kid)
{
    return kid.isDictionary() && kid.hasKey("/Kids");
}

enum class PageKind { None, Typed, Untyped };

// Pages that leave out their /Type are met in the wild; the other objects
// that may stand without one (annotations, pictures, forms) name their
// /Subtype instead. An untyped dictionary without contents or a page box of
// its own or from above (the document information, resources, a font map)
// is no page: a viewer would show it blank, if at all.
PageKind KindOfPage(QPDFObjectHandle kid, const InheritedAttributes& inherited)
{
    if (!kid.isDictionary()) return PageKind::None;
    QPDFObjectHandle type = kid.getKey("/Type");
    if (type.isName()) return type.getName() == "/Page" ? PageKind::Typed : PageKind::None;
    if (!type.isNull() || kid.hasKey("/Subtype")) return PageKind::None;
    for (const char* key : {"/Contents", "/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"})
        if (kid.hasKey(key)) return PageKind::Untyped;
    return Given(inherited.values[0]) || Given(inherited.values[1]) ? PageKind::Untyped : PageKind::None;
}

// Whether kid names node, the node that lists it, as its /Parent.
bool NamesAsParent(QPDFObjectHandle kid, const QPDFObjectHandle& node)
{
    QPDFObjectHandle parent = kid.getKey("/Parent");
    return parent.isIndirect() && node.isIndirect() && parent.getObjGen() == node.getObjGen();
}

}  // namespace

bool Given(QPDFObjectHandle value)
{
    return value.isInitialized() && !value.isNull();
}

QPDFObjectHandle AttributeOfPage(QPDFObjectHandle page, const InheritedAttributes& inherited, std::string_view key)
{
    QPDFObjectHandle own = page.getKey(std::string(key));
    if (!own.isNull()) return own;
    for (std::size_t i = 0; i < kInheritedKeys.size(); ++i)
        if (kInheritedKeys[i] == key && inherited.values[i].isInitialized()) return inherited.values[i];
    return own;
}

PageTreeListing ListPageTree(QPDF& pdf, ObjectRereader& rereader, int maxDepth)
{
    PageTreeListing listing;
    auto fail = [&listing](PageTreeFault fault, std::string detail = {}) {
        listing.pages.clear();
        listing.regular = false;
        listing.fault = fault;
        listing.faultDetail = std::move(detail);
        return listing;
    };
    auto readable = [&rereader](QPDFObjectHandle object) { return rereader.Readable(object); };
    auto unreadable = [](QPDFObjectHandle object) { return "object " + object.getObjGen().unparse(' '); };

    QPDFObjectHandle top = pdf.getRoot().getKey("/Pages");
    if (!readable(top)) return fail(PageTreeFault::Unreadable, unreadable(top));
    listing.regular = top.isIndirect() && !top.hasKey("/Parent");
    if (!IsNode(top)) {
        // Viewers show such a document as that page alone.
        if (KindOfPage(top, {}) == PageKind::None) return fail(PageTreeFault::NoTree);
        listing.regular = false;
        listing.pages.push_back({top.isIndirect() ? top : pdf.makeIndirectObject(top), {}});
        return listing;
    }

    struct Step {
        QPDFObjectHandle node;
        QPDFObjectHandle kids;
        int kidCount = 0;
        int nextKid = 0;
        long long pagesBelow = 0;
        InheritedAttributes passedOn;  // to the node's kids
    };
    auto stepInto = [](QPDFObjectHandle node, const InheritedAttributes& above) {
        Step step;
        step.node = node;
        step.kids = node.getKey("/Kids");
        step.kidCount = step.kids.isArray() ? step.kids.getArrayNItems() : 0;
        for (std::size_t i = 0; i < kInheritedKeys.size(); ++i) {
            QPDFObjectHandle own = node.getKey(kInheritedKeys[i]);
            step.passedOn.values[i] = own.isNull() ? above.values[i] : own;
        }
        return step;
    };
    // Every object listed so far, and the nodes above the kid at hand.
    std::set<QPDFObjGen> listed, onPath;
    if (top.isIndirect()) {
        listed.insert(top.getObjGen());
        onPath.insert(top.getObjGen());
    }
    std::vector<Step> path{stepInto(top, {})};
    while (!path.empty()) {
        Step& step = path.back();
        if (step.nextKid < step.kidCount) {
            QPDFObjectHandle kid = step.kids.getArrayItem(step.nextKid++);
            const bool own = kid.isIndirect();
            if (own) {
                // A node that lists one above it makes the walk endless;
                // anything listed before is passed over unread.
                if (onPath.count(kid.getObjGen())) return fail(PageTreeFault::Loops);
                if (!listed.insert(kid.getObjGen()).second) {
                    listing.regular = false;
                    continue;
                }
            }
            if (!readable(kid)) return fail(PageTreeFault::Unreadable, unreadable(kid));
            // Kids are objects of their own, naming the node that lists
            // them; a tree that does otherwise is written anew.
            if (!own || !NamesAsParent(kid, step.node)) listing.regular = false;
            if (IsNode(kid)) {
                if (static_cast<int>(path.size()) >= maxDepth) return fail(PageTreeFault::TooDeep);
                if (own) onPath.insert(kid.getObjGen());
                path.push_back(stepInto(kid, step.passedOn));  // step is not used again
                continue;
            }
            const PageKind kind = KindOfPage(kid, step.passedOn);
            // Written anew, a page says what it is.
            if (kind != PageKind::Typed) listing.regular = false;
            if (kind == PageKind::None) continue;
            if (!own) kid = pdf.makeIndirectObject(kid);
            listing.pages.push_back({kid, step.passedOn});
            ++step.pagesBelow;
            continue;
        }
        const long long below = step.pagesBelow;
        QPDFObjectHandle count = step.node.getKey("/Count");
        if (!count.isInteger() || count.getIntValue() != below) listing.regular = false;
        if (step.node.isIndirect()) onPath.erase(step.node.getObjGen());
        path.pop_back();
        if (!path.empty()) path.back().pagesBelow += below;
    }
    return listing;
}

}  // namespace pdfkit
