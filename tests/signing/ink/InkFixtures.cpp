/*
 * Builds small PDFs with qpdf and reads written files back independently of the library. MakePdf
 * writes the given number of pages, each with its MediaBox and a small grey square, and an Info
 * dictionary only when entries are given. ReadInfo opens a file, optionally with a password, and
 * returns string and name entries of Info. ReadRecords keeps the "SignatureN" entries of that map
 * by number. PageOperations lists a page's operators through a parser callback, and
 * QpdfCheckPasses runs the qpdf command-line tool as a separate process.
 */
#include "InkFixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include "TextNumber.h"

#include <QProcess>
#include <QStringList>

namespace inkfixtures {

void MakePdf(const std::string& path, const FixtureSpec& spec)
{
    QPDF pdf;
    // emptyPDF starts without pages, so the loop adds exactly spec.pages pages.
    pdf.emptyPDF();
    QPDFPageDocumentHelper pages(pdf);
    for (int i = 0; i < spec.pages; ++i) {
        auto page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        // The MediaBox runs from the origin to width by height, written with two decimals.
        page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                                         QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0),
                                         QPDFObjectHandle::newReal(spec.width, 2),
                                         QPDFObjectHandle::newReal(spec.height, 2)}));
        page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        // Each page fills a light grey 10 by 10 square at its corner, so every page has a content
        // stream.
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, "0.9 g 0 0 10 10 re f\n"));
        // Passing false appends each page at the end, which keeps the pages in order.
        pages.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    }
    // With no entries, the trailer gets no Info dictionary at all.
    if (!spec.info.empty()) {
        auto info = QPDFObjectHandle::newDictionary();
        for (const auto& [key, value] : spec.info)
            info.replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(value));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
    }
    QPDFWriter writer(pdf, path.c_str());
    // A static ID keeps the written bytes the same from run to run.
    writer.setStaticID(true);
    writer.write();
}

std::map<std::string, std::string> ReadInfo(const std::string& path, const std::string& password)
{
    std::map<std::string, std::string> out;
    try {
        QPDF pdf;
        // An empty password is passed as nullptr, which opens the file without a password.
        pdf.processFile(path.c_str(), password.empty() ? nullptr : password.c_str());
        auto info = pdf.getTrailer().getKey("/Info");
        if (!info.isDictionary())
            return out;
        for (const auto& key : info.getKeys()) {
            auto value = info.getKey(key);
            // substr(1) drops the slash of the PDF name key. Strings are read as UTF-8 and names
            // as their text; other value types are skipped.
            if (value.isString())
                out[key.substr(1)] = value.getUTF8Value();
            else if (value.isName())
                out[key.substr(1)] = value.getName();
        }
    } catch (const std::exception&) {
        // Any failure while reading discards entries already read, so the caller gets either the
        // whole map or an empty one.
        out.clear();
    }
    return out;
}

std::map<int, std::string> ReadRecords(const std::string& path, const std::string& password)
{
    std::map<int, std::string> records;
    for (const auto& [key, value] : ReadInfo(path, password)) {
        // "Signature" is 9 characters. A bare "Signature" key is skipped, and the rest of the key
        // is turned into the record number.
        if (key.rfind("Signature", 0) == 0 && key.size() > 9)
            records[quorvix::TextToLong(key.substr(9))] = value;
    }
    return records;
}

namespace {

// Numeric operands are gathered until an operator arrives; the operator is then stored with them.
// Names, strings and arrays are not kept.
class Collector : public QPDFObjectHandle::ParserCallbacks {
public:
    explicit Collector(std::vector<ContentOperation>& ops) : m_ops(ops) {}
    void handleObject(QPDFObjectHandle obj) override
    {
        if (obj.isOperator()) {
            m_ops.push_back({obj.getOperatorValue(), m_operands});
            m_operands.clear();
        } else if (obj.isNumber()) {
            m_operands.push_back(obj.getNumericValue());
        }
    }
    void handleEOF() override {}

private:
    std::vector<ContentOperation>& m_ops;
    std::vector<double> m_operands;
};

}  // namespace

std::vector<ContentOperation> PageOperations(const std::string& path, int pageNumber)
{
    std::vector<ContentOperation> ops;
    QPDF pdf;
    pdf.processFile(path.c_str());
    auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
    Collector collector(ops);
    // pageNumber counts from 1. at() throws for a page that does not exist.
    pages.at(std::size_t(pageNumber - 1)).parseContents(&collector);
    return ops;
}

bool QpdfCheckPasses(const std::string& path)
{
    QProcess qpdf;
    qpdf.start("qpdf", {"--check", QString::fromStdString(path)});
    // The check waits up to 60 seconds. It passes only on a normal exit with code 0, and a timeout
    // counts as failing.
    if (!qpdf.waitForFinished(60000))
        return false;
    return qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0;
}

}  // namespace inkfixtures
