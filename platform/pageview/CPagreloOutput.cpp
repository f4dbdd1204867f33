// What leaves the view: printed pages and page images on the clipboard.
#include "CPagrelo.h"

#include "PageDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>

using namespace pageview;

namespace {
// Finer than this adds nothing on paper and only costs memory per page.
constexpr double kMaxPrintDpi = 300.0;
}  // namespace

QString SuggestedPrintFile(const QString& documentName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    const QString base = QFileInfo(documentName).completeBaseName();
    return QDir(folder).filePath((base.isEmpty() ? QStringLiteral("print") : base) + QStringLiteral(".pdf"));
}

QString CPagreloDialogs::AskSaveTextPath(QWidget* parent, const QString& suggestedName)
{
    return QFileDialog::getSaveFileName(parent, QString(), suggestedName, QStringLiteral("Text (*.txt)"));
}

bool CPagreloDialogs::AskPrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    // The dialog makes its print-to-file path from the job name and the
    // current folder, and offers no call to choose it; its own field takes
    // the path the user would expect.
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
        file->setText(SuggestedPrintFile(printer.docName()));
    return dialog.exec() == QDialog::Accepted;
}

void CPagrelo::SetDialogs(std::unique_ptr<CPagreloDialogs> dialogs)
{
    if (dialogs) m_dialogs = std::move(dialogs);
}

bool CPagrelo::Print()
{
    if (GetPageCount() <= 0) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(GetDocumentName()).fileName());
    printer.setFromTo(1, GetPageCount());
    printer.setPrintRange(QPrinter::AllPages);
    if (!m_dialogs->AskPrinter(this, printer)) return false;
    return PrintTo(printer);
}

bool CPagrelo::PrintTo(QPrinter& printer)
{
    const int count = GetPageCount();
    if (count <= 0) return false;
    int first = 1;
    int last = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage(), 1, count);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() : count, first, count);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = m_page + 1;
    }
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const double dpi = std::min<double>(printer.resolution(), kMaxPrintDpi);
    for (int page = first; page <= last; ++page) {
        if (page != first && !printer.newPage()) return false;
        const QImage image = m_doc->Render(page - 1, dpi);
        if (image.isNull()) continue;
        // Fitted into the printable area with its proportions kept, centred.
        const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
        const QSizeF size = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatio);
        const QPointF at((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
        painter.drawImage(QRectF(at, size), image);
    }
    return painter.end();
}

QImage CPagrelo::PageBitmap()
{
    if (GetPageCount() <= 0) return {};
    QImage image = RenderNow(m_page, RenderDpi(m_zoom));
    image.setDevicePixelRatio(DevicePixelRatio());
    return image;
}

bool CPagrelo::CopyAsBitmap()
{
    const QImage image = PageBitmap();
    if (image.isNull()) return false;
    QApplication::clipboard()->setImage(image);
    return true;
}
