// Helpers of bench/large_document.sh, which does the timing of whole
// processes itself:
//   make SOURCE PAGES OUTPUT  a document of PAGES pages taken in turn from
//                            SOURCE, each with a content stream of its own
//                            (the fonts and pictures stay shared, as in a
//                            real long document made by one program);
//   edit DOCUMENT             opens the document in the document view, draws
//                            one stroke and prints the seconds one ink edit
//                            takes through the view's edit path, until the
//                            page is shown again.
#include "ChildView.h"
#include "DrawPreview.h"
#include "Stroke.h"

#include <QApplication>
#include <QElapsedTimer>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

int MakeDocument(const char* source, int pages, const char* output)
{
    QPDF in;
    in.processFile(source);
    QPDF out;
    out.emptyPDF();
    const std::vector<QPDFPageObjectHelper> sourcePages = QPDFPageDocumentHelper(in).getAllPages();
    if (sourcePages.empty()) return 1;
    std::vector<QPDFObjectHandle> copied;
    for (const QPDFPageObjectHelper& page : sourcePages)
        copied.push_back(out.copyForeignObject(page.getObjectHandle()));
    QPDFPageDocumentHelper target(out);
    for (int n = 0; n < pages; ++n) {
        QPDFObjectHandle model = copied[n % copied.size()];
        QPDFObjectHandle page = model.shallowCopy();
        // Every page gets its own content: one stream with the model's
        // (still compressed) bytes.
        QPDFObjectHandle contents = model.getKey("/Contents");
        if (contents.isArray() && contents.getArrayNItems() > 0) contents = contents.getArrayItem(0);
        if (contents.isStream()) {
            QPDFObjectHandle own = QPDFObjectHandle::newStream(&out);
            QPDFObjectHandle dict = contents.getDict();
            own.replaceStreamData(contents.getRawStreamData(), dict.getKey("/Filter"), dict.getKey("/DecodeParms"));
            page.replaceKey("/Contents", own);
        }
        target.addPage(QPDFPageObjectHelper(out.makeIndirectObject(page)), false);
    }
    QPDFWriter writer(out, output);
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    return 0;
}

void WaitShown(CChildView& view)
{
    do QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    while (view.IsBusy());
    view.viewport()->repaint();
}

int TimeEdit(const QString& document)
{
    CChildView view;
    view.resize(1000, 800);
    view.show();
    view.OpenDocument(document);
    if (view.GetPageCount() <= 0) return 1;
    WaitShown(view);

    view.SetToolWindow(new CDrawPreview(view.GetImgHwnd()));
    view.InkOverlay()->setGeometry(view.InkOverlayRect());
    view.InkOverlay()->show();
    quorvix::AppendNewStroke(view.InkOverlay()->GetStrokes(), 2, 0)->m_pointArray = {{40, 40}, {200, 120}, {320, 60}};
    view.SetToolMode(CChildView::TOOL_INK);

    QElapsedTimer timer;
    timer.start();
    view.ApplyInk();
    WaitShown(view);
    const double seconds = timer.nsecsElapsed() / 1e9;
    // An edit that did not happen measures nothing.
    if (view.InkOverlay() || !view.Document().CanUndo()) return 1;
    std::printf("%.4f\n", seconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 5 && std::string(argv[1]) == "make") return MakeDocument(argv[2], std::atoi(argv[3]), argv[4]);
        if (argc == 3 && std::string(argv[1]) == "edit") {
            QApplication app(argc, argv);
            return TimeEdit(QString::fromLocal8Bit(argv[2]));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s make SOURCE PAGES OUTPUT | edit DOCUMENT\n", argv[0]);
    return 2;
}
