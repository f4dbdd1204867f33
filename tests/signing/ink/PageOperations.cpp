/*
 * Lists what a page draws, operator by operator, with numeric operands. When a Do paints a form
 * XObject, the form's own operators are listed right after that Do. They are read with the form's
 * resources, through a nested collector that appends to the same list. The page's resources are
 * taken from its attributes, including ones inherited from the page tree.
 */
#include "PageOperations.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace inkfixtures {
namespace {

class Collector : public QPDFObjectHandle::ParserCallbacks {
public:
    Collector(std::vector<ContentOperation>& ops, QPDFObjectHandle resources, int depth)
        : m_ops(ops), m_resources(resources), m_depth(depth)
    {
    }

    void handleObject(QPDFObjectHandle obj) override
    {
        if (obj.isOperator()) {
            const std::string op = obj.getOperatorValue();
            m_ops.push_back({op, m_numbers});
            // The Do itself is recorded before the expansion, so it precedes the operators of its
            // form. Only the last name seen before Do is used.
            if (op == "Do" && !m_lastName.empty()) ExpandForm(m_lastName);
            m_numbers.clear();
            // Clearing the name after each operator keeps a name from an earlier operator from
            // being taken for a later Do.
            m_lastName.clear();
        } else if (obj.isNumber()) {
            m_numbers.push_back(obj.getNumericValue());
        } else if (obj.isName()) {
            m_lastName = obj.getName();
        }
    }
    void handleEOF() override {}

private:
    void ExpandForm(const std::string& name)
    {
        // The depth limit stops expansion after nine nested levels, which ends forms that paint
        // themselves. Without a resource dictionary the Do stays unexpanded.
        if (m_depth > 8 || !m_resources.isDictionary()) return;
        QPDFObjectHandle xobjects = m_resources.getKey("/XObject");
        if (!xobjects.isDictionary()) return;
        QPDFObjectHandle form = xobjects.getKey(name);
        // Images and other non-form XObjects are not expanded.
        if (!form.isStream() || !form.getDict().getKey("/Subtype").isNameAndEquals("/Form")) return;
        Collector inner(m_ops, form.getDict().getKey("/Resources"), m_depth + 1);
        form.parseAsContents(&inner);
    }

    std::vector<ContentOperation>& m_ops;
    QPDFObjectHandle m_resources;
    int m_depth;
    std::vector<double> m_numbers;
    std::string m_lastName;
};

}  // namespace

// A password is used only when it is not empty. A page number outside the file throws from at().
std::vector<ContentOperation> PageOperations(const std::string& path, int pageNumber, const std::string& password)
{
    QPDF pdf;
    pdf.processFile(path.c_str(), password.empty() ? nullptr : password.c_str());
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(pdf).getAllPages().at(std::size_t(pageNumber - 1));
    std::vector<ContentOperation> ops;
    Collector collector(ops, page.getAttribute("/Resources", false), 0);
    page.parseContents(&collector);
    return ops;
}

}  // namespace inkfixtures
