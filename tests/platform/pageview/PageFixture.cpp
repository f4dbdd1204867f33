/*
 * Builds the PDFs the page view tests run on. QPdfWriter paints the pages, and qpdf then rewrites
 * a written file to add a content stream or page keys that QPainter cannot express.
 * WriteThreePages paints a plain intermediate file beside the target, edits its second and third
 * pages, writes the target and deletes the intermediate. Painting runs at 72 dpi, so painter units
 * are points with y down from the page top, while qpdf content uses PDF space with y up from the
 * lower left.
 */
#include "PageFixture.h"

#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace pagefixture {

// Each text becomes one page. With squares set, a 50-point square covers (150,150) to (200,200)
// from the top left, so its centre is (175,175), and the text baseline lies 300 points down.
static bool WritePages(const QString& path, const QStringList& texts, bool squares)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);  // painter units are points
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    painter.setFont(font);
    for (int i = 0; i < texts.size(); ++i) {
        // begin() already opened the first page, so a new page is started only between texts.
        if (i > 0) writer.newPage();
        if (squares) painter.fillRect(QRectF(150, 150, 50, 50), Qt::black);
        painter.drawText(QPointF(150, 300), texts[i]);
    }
    return painter.end();
}

bool WriteManyPages(const QString& path, int count)
{
    QPdfWriter writer(path);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    // The last page takes kManyLastSize and every other page cycles through kManySizes; with count
    // 4 that gives 600x800, 800x600, 500x500 and 300x1200.
    auto sizeOf = [&](int page) { return page == count - 1 ? kManyLastSize : kManySizes[page % 3]; };
    // Set before begin() so the first page takes this size.
    writer.setPageSize(QPageSize(sizeOf(0), QPageSize::Point));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (int i = 0; i < count; ++i) {
        const QSizeF size = sizeOf(i);
        if (i > 0) {
            // The size must be set before newPage() for the new page to take it.
            writer.setPageSize(QPageSize(size, QPageSize::Point));
            writer.newPage();
        }
        // On the last page the top is 1200 - 150 = 1050, so the square spans 1050 to 1100 and its
        // centre is 125 points up from the foot.
        const double top = i == count - 1 ? size.height() - 150 : 100;
        painter.fillRect(QRectF(100, top, 50, 50), Qt::black);
    }
    return painter.end();
}

bool WriteMarked(const QString& from, const QString& to, int page, QPointF at)
{
    QPDF pdf;
    // qpdf signals a read or write failure by throwing, so this function returns true whenever it
    // returns at all.
    pdf.processFile(from.toStdString().c_str());
    auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
    // In PDF user space, q and Q save and restore the graphics state, 0 0 0 rg sets a black fill,
    // and re f fills an 80x80 rectangle whose lower left corner is at.
    const std::string square = "q 0 0 0 rg " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " 80 80 re f Q";
    // Passing false appends the square after the existing content, so it is painted on top.
    pages.at(page).addPageContents(QPDFObjectHandle::newStream(&pdf, square), false);
    // The writer keeps the name's pointer until it writes.
    const std::string file = to.toStdString();
    QPDFWriter out(pdf, file.c_str());
    out.write();
    return true;
}

bool WriteBlankPage(const QString& path, const char* mediaBox)
{
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /Resources << >> >>");
    page.replaceKey("/MediaBox", QPDFObjectHandle::parse(mediaBox));
    // A page must be an indirect object, and false appends it at the end.
    pdf.addPage(pdf.makeIndirectObject(page), false);
    const std::string file = path.toStdString();
    QPDFWriter out(pdf, file.c_str());
    out.write();
    return true;
}

bool WritePlain(const QString& path, const QStringList& pageTexts)
{
    return WritePages(path, pageTexts, false);
}

bool WriteThreePages(const QString& path)
{
    const QString plain = path + QStringLiteral(".plain.pdf");
    if (!WritePages(plain, kWords, true)) return false;
    QPDF pdf;
    pdf.processFile(plain.toStdString().c_str());
    auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
    // Visible 400 x 642 points, starting 100 points in from the left and
    // 100 points down from the top of the A4 MediaBox.
    pages.at(1).getObjectHandle().replaceKey("/CropBox", QPDFObjectHandle::parse("[100 100 500 742]"));
    // A clockwise turn makes the visible page 842x595. The square centre (175,175) moves to (842 -
    // 175, 175) = (667,175).
    pages.at(2).getObjectHandle().replaceKey("/Rotate", QPDFObjectHandle::newInteger(90));
    const std::string file = path.toStdString();
    QPDFWriter out(pdf, file.c_str());
    out.write();
    // A leftover intermediate file counts as a failure.
    return QFile::remove(plain);
}

}  // namespace pagefixture
