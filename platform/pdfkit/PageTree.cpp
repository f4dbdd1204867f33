#include "PageTree.h"

#include <set>
#include <stdexcept>

namespace pdfkit {
namespace {

// Pages that leave out their /Type are met in the wild; the other objects
// that may stand without one (annotations, pictures, forms) name their
// /Subtype instead.
bool IsPageObject(QPDFObjectHandle kid)
{
    if (!kid.isDictionary() || kid.hasKey("/Kids")) return false;
    QPDFObjectHandle type = kid.getKey("/Type");
    if (type.isName()) return type.getName() == "/Page";
    return type.isNull() && !kid.hasKey("/Subtype");
}

bool IsNode(QPDFObjectHandle kid)
{
    return kid.isDictionary() && kid.hasKey("/Kids");
}

}  // namespace

QPDFObjectHandle PageTreeTop(QPDF& pdf)
{
    QPDFObjectHandle top = pdf.getRoot().getKey("/Pages");
    std::set<QPDFObjGen> seen;
    while (top.isDictionary() && top.hasKey("/Parent") && top.isIndirect() && seen.insert(top.getObjGen()).second)
        top = top.getKey("/Parent");
    return top;
}

PageTreeListing ListPageTree(QPDF& pdf)
{
    PageTreeListing listing;
    const QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    const QPDFObjectHandle top = PageTreeTop(pdf);
    if (!IsNode(top)) throw std::runtime_error("the document has no page tree");
    listing.regular = top.getObjGen() == root.getObjGen();

    struct Step {
        QPDFObjectHandle node;
        QPDFObjectHandle kids;
        int kidCount = 0;
        int nextKid = 0;
        long long pagesBelow = 0;
    };
    auto stepInto = [](QPDFObjectHandle node) {
        QPDFObjectHandle kids = node.getKey("/Kids");
        return Step{node, kids, kids.isArray() ? kids.getArrayNItems() : 0};
    };
    std::set<QPDFObjGen> nodes, pages;
    if (top.isIndirect()) nodes.insert(top.getObjGen());
    std::vector<Step> path{stepInto(top)};
    while (!path.empty()) {
        Step& step = path.back();
        if (step.nextKid < step.kidCount) {
            const int index = step.nextKid++;
            QPDFObjectHandle kid = step.kids.getArrayItem(index);
            if (IsNode(kid)) {
                if (kid.isIndirect() && !nodes.insert(kid.getObjGen()).second) {
                    listing.regular = false;
                    continue;
                }
                path.push_back(stepInto(kid));  // step is not used again
                continue;
            }
            if (!IsPageObject(kid)) {
                listing.regular = false;
                continue;
            }
            if (!kid.isIndirect()) {
                kid = pdf.makeIndirectObject(kid);
                step.kids.setArrayItem(index, kid);
            }
            if (!pages.insert(kid.getObjGen()).second) {
                listing.regular = false;
                continue;
            }
            listing.pages.push_back(kid);
            ++step.pagesBelow;
            continue;
        }
        const long long below = step.pagesBelow;
        QPDFObjectHandle count = step.node.getKey("/Count");
        if (!count.isInteger() || count.getIntValue() != below) listing.regular = false;
        path.pop_back();
        if (!path.empty()) path.back().pagesBelow += below;
    }
    return listing;
}

}  // namespace pdfkit
