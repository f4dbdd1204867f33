// What leaves the view: printed pages and page images on the clipboard.
#include "CPagrelo.h"

#include "FileReplace.h"
#include "PageDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>

using namespace pageview;

namespace {
// Finer than this adds nothing on paper and only costs memory per page.
constexpr double kMaxPrintDpi = 300.0;

// The new file of a replacement as a device the PDF writer writes to: every
// write is checked, and the first failure stays with the replacement, since
// the writer itself looks at no result.
class ReplacementDevice : public QIODevice {
public:
    explicit ReplacementDevice(quorvix::FileReplacement& file) : m_file(file) {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        return m_file.Write(data, std::size_t(size)) ? -1 : size;
    }

private:
    quorvix::FileReplacement& m_file;
};

// Draws the pages first to last, one to a sheet, fitted into the printable
// area with their proportions kept and centred; false when the device
// refused a new sheet.
bool PaintPages(QPainter& painter, QPagedPaintDevice& device, int resolution, PageDocument& document, int first,
                int last)
{
    const double dpi = std::min<double>(resolution, kMaxPrintDpi);
    for (int page = first; page <= last; ++page) {
        if (page != first && !device.newPage()) return false;
        const QImage image = document.Render(page - 1, dpi);
        if (image.isNull()) continue;
        const QRectF area = device.pageLayout().paintRectPixels(resolution);
        const QSizeF size = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatio);
        const QPointF at((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
        painter.drawImage(QRectF(at, size), image);
    }
    return true;
}

// The printer's PDF output, written as the checked replacement of its file.
bool PrintPdfFile(QPrinter& printer, PageDocument& document, int first, int last)
{
    quorvix::FileReplacement file(QFile::encodeName(printer.outputFileName()).toStdString());
    if (file.Error()) return false;
    ReplacementDevice device(file);
    if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    QPdfWriter writer(&device);
    writer.setPageLayout(printer.pageLayout());
    writer.setResolution(printer.resolution());
    writer.setTitle(printer.docName());
    writer.setCreator(printer.creator());
    writer.setPdfVersion(printer.pdfVersion());
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const bool painted = PaintPages(painter, writer, printer.resolution(), document, first, last);
    if (!painter.end() || !painted) return false;
    return !file.Commit();
}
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

CPagrelo::PrintResult CPagrelo::Print()
{
    if (GetPageCount() <= 0) return PrintResult::Cancelled;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(GetDocumentName()).fileName());
    printer.setFromTo(1, GetPageCount());
    printer.setPrintRange(QPrinter::AllPages);
    if (!m_dialogs->AskPrinter(this, printer)) return PrintResult::Cancelled;
    return PrintTo(printer) ? PrintResult::Printed : PrintResult::Failed;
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
    // The printer's own file output looks at no write, and cuts a file of
    // that name before it writes: a full disk would leave an empty file
    // where the user's was, and pass for printed.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return PrintPdfFile(printer, *m_doc, first, last);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const bool painted = PaintPages(painter, printer, printer.resolution(), *m_doc, first, last);
    return painter.end() && painted;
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
