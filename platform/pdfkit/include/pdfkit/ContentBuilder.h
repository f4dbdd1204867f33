#pragma once
// What a caller draws on top of one output page. Coordinates are in the
// visible-page frame (PageFrame.h); the kit maps them onto the page and keeps
// the page's own content and graphics state apart from them.
//
// Drawing calls append content operators; features that need resources (fonts,
// pictures) register the kit's resource objects with UseResource and refer to
// them by the name it returns.
#include <map>
#include <string>
#include <string_view>

namespace pdfkit {

enum class PaintTarget { Fill, Stroke, FillStroke };

class ContentBuilder {
public:
    void SetColorRgb(PaintTarget target, double r, double g, double b);
    void SetLineWidth(double width);
    void SetLineCap(int cap);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void Rectangle(double x, double y, double width, double height);
    void Stroke();
    void Fill();
    void Save();
    void Restore();

    // Content operators for drawing that has no call of its own.
    void AppendOperators(std::string_view operators);

    // A name for the kit's resource object with this id, under category
    // ("/Font", "/XObject", "/ExtGState"); the same id gives the same name.
    std::string UseResource(const std::string& category, int resourceId);

    bool Empty() const { return m_operators.empty(); }
    const std::string& Operators() const { return m_operators; }
    // category -> (name without slash -> resource id)
    const std::map<std::string, std::map<std::string, int>>& Resources() const { return m_resources; }

private:
    void Numbers(std::initializer_list<double> values, const char* op);

    std::string m_operators;
    std::map<std::string, std::map<std::string, int>> m_resources;
};

// A number as PDF content writes it: no exponent, at most 4 decimals, no
// trailing zeros, independent of the locale.
std::string FormatPdfNumber(double value);

}  // namespace pdfkit
