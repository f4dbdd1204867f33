/*
 * Reads back what insertion left on one page of a saved PDF. qpdf finds the page's form XObject
 * whose resource name starts with /QvKPage and returns its decoded stream. poppler lists each word
 * on the page with its bounding box.
 */
#include "InsertedContent.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <poppler-qt6.h>

std::string AddedContent(const std::string& path, int pageIndex)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFPageObjectHelper page(pdf.getAllPages().at(pageIndex));
    for (auto& [name, xobject] : page.getFormXObjects())
        if (name.rfind("/QvKPage", 0) == 0) {
            // qpdf_dl_generalized decodes the stream's common filters, so the returned string
            // holds readable operators rather than compressed bytes.
            auto data = xobject.getStreamData(qpdf_dl_generalized);
            return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        }
    return {};
}

std::vector<FoundWord> WordsOnPage(const std::string& path, int pageIndex)
{
    std::vector<FoundWord> words;
    auto document = Poppler::Document::load(QString::fromStdString(path));
    if (!document) return words;
    auto page = document->page(pageIndex);
    if (!page) return words;
    for (const auto& box : page->textList()) words.push_back({box->text(), box->boundingBox()});
    return words;
}
