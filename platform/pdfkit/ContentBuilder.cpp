/*
 * Builds a PDF content stream as text. Each drawing call appends its operands, formatted by
 * FormatPdfNumber, then its operator and a newline. UseResource hands out a name for each resource
 * the content refers to, kept per category so that the same resource always gets the same name.
 */
#include "pdfkit/ContentBuilder.h"

#include <algorithm>
#include <cmath>

#include "PdfNumber.h"

namespace pdfkit {

// Infinite and NaN values skip the clamp and reach PdfNumber unchanged; a finite 2e9 is written as
// 1e9.
std::string FormatPdfNumber(double value)
{
    // Beyond the range of PDF reals in practice; clamp instead of writing nonsense.
    if (std::isfinite(value)) value = std::clamp(value, -1e9, 1e9);
    return PdfNumber(value, 4);
}

void ContentBuilder::Numbers(std::initializer_list<double> values, const char* op)
{
    for (double v : values) {
        m_operators += FormatPdfNumber(v);
        m_operators += ' ';
    }
    m_operators += op;
    m_operators += '\n';
}

void ContentBuilder::SetColorRgb(PaintTarget target, double r, double g, double b)
{
    // A target other than Stroke sets the fill colour with rg, and one other than Fill sets the
    // stroke colour with RG, so a target that is neither sets both.
    if (target != PaintTarget::Stroke) Numbers({r, g, b}, "rg");
    if (target != PaintTarget::Fill) Numbers({r, g, b}, "RG");
}

void ContentBuilder::SetLineWidth(double width)
{
    Numbers({width}, "w");
}

void ContentBuilder::SetLineCap(int cap)
{
    Numbers({static_cast<double>(cap)}, "J");
}

void ContentBuilder::MoveTo(double x, double y)
{
    Numbers({x, y}, "m");
}

void ContentBuilder::LineTo(double x, double y)
{
    Numbers({x, y}, "l");
}

void ContentBuilder::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    Numbers({x1, y1, x2, y2, x3, y3}, "c");
}

void ContentBuilder::Rectangle(double x, double y, double width, double height)
{
    Numbers({x, y, width, height}, "re");
}

void ContentBuilder::Stroke()
{
    m_operators += "S\n";
}

void ContentBuilder::Fill()
{
    m_operators += "f\n";
}

void ContentBuilder::Save()
{
    m_operators += "q\n";
}

void ContentBuilder::Restore()
{
    m_operators += "Q\n";
}

void ContentBuilder::AppendOperators(std::string_view operators)
{
    m_operators += operators;
    // The text is ended with a newline so that later operators start on a line of their own; an
    // empty append to an empty builder adds nothing.
    if (!m_operators.empty() && m_operators.back() != '\n') m_operators += '\n';
}

std::string ContentBuilder::UseResource(const std::string& category, int resourceId)
{
    // The category's map is made on first use; a resource already named in it gets its name back,
    // so id 7 used twice yields /QvK7 both times.
    auto& names = m_resources[category];
    for (const auto& [name, id] : names)
        if (id == resourceId) return "/" + name;
    // The content is placed as a form of its own, so these names never meet
    // the names of the page's resources.
    std::string name = "QvK" + std::to_string(resourceId);
    names[name] = resourceId;
    return "/" + name;
}

}  // namespace pdfkit
