/*
 * Builds, saves and checks the small PDFs the text tests use: BlankDocument gives a one-page
 * document, DrawOnFirstPage fills that page, WriteDocument saves it, and RunTool runs an outside
 * checker on the saved file.
 */
#include "PdfTools.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QProcess>

std::unique_ptr<QPDF> BlankDocument()
{
    auto pdf = std::make_unique<QPDF>();
    pdf->emptyPDF();
    // /Contents starts as an empty array so DrawOnFirstPage can append streams to it; 595 x 842
    // points is A4.
    QPDFObjectHandle page =
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] /Resources << >> /Contents [] >>");
    QPDFPageDocumentHelper(*pdf).addPage(QPDFPageObjectHelper(pdf->makeIndirectObject(page)), false);
    return pdf;
}

void DrawOnFirstPage(QPDF& pdf, const std::string& content, QPDFObjectHandle fonts, QPDFObjectHandle xobjects)
{
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    QPDFObjectHandle resources = page.getKey("/Resources");
    // replaceKey swaps the whole dictionary, so a later call drops fonts given earlier; a
    // default-built handle leaves the entry as it is.
    if (fonts.isInitialized()) resources.replaceKey("/Font", fonts);
    if (xobjects.isInitialized()) resources.replaceKey("/XObject", xobjects);
    page.getKey("/Contents").appendItem(QPDFObjectHandle::newStream(&pdf, content));
}

void WriteDocument(QPDF& pdf, const std::string& path)
{
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

ToolResult RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolResult result;
    // A run still going after 60 seconds returns exitCode -1 and empty output; a crash also gives
    // -1, and only stdout is kept.
    if (!process.waitForFinished(60000)) return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    return result;
}
