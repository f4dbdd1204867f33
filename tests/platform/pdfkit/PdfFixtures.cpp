/*
 * Builds PDF test files and reads them back through tools independent of the code under test. One
 * writer composes documents through qpdf's object model and writer. The raw writers hand literal
 * object bodies to WriteObjects, which lays out the header, objects, cross-reference table and
 * trailer itself, so no library repairs a malformed tree. The readers then inspect a written file
 * through qpdf's parser, the `qpdf --check` command, poppler and pdftoppm; writing and reading
 * share nothing but the file path.
 */
#include "PdfFixtures.h"

#include <poppler-qt6.h>
#include <QProcess>
#include <QTemporaryDir>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace fixtures {
namespace {

std::string Num(double v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

QPDFObjectHandle BoxArray(const Box& b)
{
    return QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(b.llx, b.lly, b.urx, b.ury));
}

int CountOutlines(std::vector<QPDFOutlineObjectHelper> items)
{
    int count = 0;
    // Counts each item plus all its descendants; two top-level items, one holding three kids, give
    // 2 + 3 = 5.
    for (auto& item : items) count += 1 + CountOutlines(item.getKids());
    return count;
}

// Writes the objects numbered from 1, the first the catalog and the second
// the information, byte by byte: the trees these make are what the tools
// being tested must not trust.
void WriteObjects(const std::string& path, const std::vector<std::string>& objects)
{
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (const std::string& body : objects) {
        // The offset is taken before the "N 0 obj" header, where the cross-reference entry must
        // point; N is the count after the push, so numbering starts at 1, and the first object
        // sits at offset 9, the length of "%PDF-1.4\n".
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The subsection starts at object 0 with one more entry than there are objects, because object
    // 0 is the free-list head.
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    char entry[24];
    for (std::size_t offset : offsets) {
        // Each entry is exactly 20 bytes, as the table format requires; offset 9 becomes
        // "0000000009 00000 n \n", and the 24-byte buffer leaves room for the terminator.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    // Root and Info are fixed at objects 1 and 2, so callers must put the catalog first and the
    // information second.
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info 2 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    const bool written = std::fwrite(pdf.data(), 1, pdf.size(), file) == pdf.size();
    // The file is closed even after a short write, and a failed close counts too, since buffered
    // bytes may fail only when flushed.
    if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WritePdf(const std::string& path, const FixtureSpec& spec)
{
    QPDF pdf;
    pdf.emptyPDF();
    for (const FixturePage& p : spec.pages) {
        // Gray 0 fill paints a black 40-point square with its lower-left corner at the mark.
        std::string content = "0 g " + Num(p.markX) + " " + Num(p.markY) + " 40 40 re f\n";
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox", BoxArray(p.media));
        if (p.crop) page.replaceKey("/CropBox", BoxArray(*p.crop));
        if (p.rotate) page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(p.rotate));
        page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
        // Passing false appends the page at the end, so pages keep the spec's order.
        pdf.addPage(pdf.makeIndirectObject(page), false);
    }
    if (!spec.info.empty()) {
        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        for (const auto& [key, value] : spec.info)
            info.replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(value));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
    }
    if (spec.xmpMetadata) {
        QPDFObjectHandle xmp = QPDFObjectHandle::newStream(&pdf, "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
        xmp.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
        xmp.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
        pdf.getRoot().replaceKey("/Metadata", xmp);
    }
    // Set after every page is added, so it overrides the /Count qpdf maintained while adding
    // pages.
    if (spec.lieAboutCount >= 0)
        pdf.getRoot().getKey("/Pages").replaceKey("/Count", QPDFObjectHandle::newInteger(spec.lieAboutCount));
    QPDFWriter writer(pdf, path.c_str());
    // A fixed /ID keeps output identical between runs.
    writer.setStaticID(true);
    if (spec.objectStreams) writer.setObjectStreamMode(qpdf_o_generate);
    // When only one password is set, the other is written empty; the flags allow every operation
    // with full-quality printing.
    if (spec.userPassword || spec.ownerPassword)
        writer.setR6EncryptionParameters(spec.userPassword.value_or("").c_str(),
                                         spec.ownerPassword.value_or("").c_str(), true, true, true, true, true, true,
                                         qpdf_r3p_full, true);
    writer.write();
}

void WriteDeepPageTree(const std::string& path, int levels, PageTreeShape shape)
{
    // 1 the catalog, 2 the information, 3 .. levels + 2 the chain, then the page.
    const int top = 3, page = levels + 3;
    auto ref = [](int object) { return std::to_string(object) + " 0 R"; };
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 3 0 R >>",
                                        "<< /Signature1 (a record of more than five characters) >>"};
    for (int node = top; node < page; ++node) {
        std::string kids = ref(node + 1);
        if (shape == PageTreeShape::Ladder && node == top)
            for (int below = top + 2; below < page; ++below) kids += " " + ref(below);
        // For a loop with 3 levels, node 5 lists "6 0 R 3 0 R", pointing back to the top.
        if (shape == PageTreeShape::Loop && node == page - 1) kids += " " + ref(top);
        // Every node claims /Count 1 whatever its extra kids; only nodes below the top get a
        // /Parent.
        objects.push_back("<< /Type /Pages /Count 1 /Kids [" + kids + "]" +
                          (node > top ? " /Parent " + ref(node - 1) : std::string()) + " >>");
    }
    objects.push_back("<< /Type /Page /Parent " + ref(page - 1) + " /MediaBox [0 0 595 842] >>");
    WriteObjects(path, objects);
}

void WritePageWithDanglingKid(const std::string& path)
{
    // Object 99 lies beyond the trailer's /Size of 5, so that kid resolves to nothing.
    WriteObjects(path,
                 {"<< /Type /Catalog /Pages 3 0 R >>", "<< /Signature1 (a record of more than five characters) >>",
                  "<< /Type /Pages /Count 1 /Kids [4 0 R 99 0 R] >>",
                  "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 595 842] >>"});
}

void WritePdfObjects(const std::string& path, const std::vector<std::string>& objects)
{
    WriteObjects(path, objects);
}

PdfFacts ReadPdf(const std::string& path, const std::string& password)
{
    QPDF pdf;
    // Warnings from deliberately damaged files are silenced; errors still throw out of
    // processFile.
    pdf.setSuppressWarnings(true);
    pdf.processFile(path.c_str(), password.c_str());
    PdfFacts facts;
    facts.encrypted = pdf.isEncrypted();
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    if (info.isDictionary())
        for (const std::string& key : info.getKeys()) {
            QPDFObjectHandle v = info.getKey(key);
            // The leading slash is dropped, so "/Title" is stored as "Title"; name values keep
            // their slash, and any other type is stored as its unparsed text.
            facts.info[key.substr(1)] = v.isString() ? v.getUTF8Value() : v.isName() ? v.getName() : v.unparse();
        }
    // These reflect the password the file was opened with, not what the owner password would
    // grant.
    facts.permissions = {{"print", pdf.allowPrintHighRes()},
                         {"copy", pdf.allowExtractAll()},
                         {"accessibility", pdf.allowAccessibility()},
                         {"modify", pdf.allowModifyOther()},
                         {"assemble", pdf.allowModifyAssembly()},
                         {"annotate", pdf.allowModifyAnnotation()},
                         {"forms", pdf.allowModifyForm()}};
    facts.hasMetadata = pdf.getRoot().hasKey("/Metadata");
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        QPDFPageObjectHelper helper(page);
        // With no /CropBox, qpdf falls back to the media box, so every page yields a box.
        auto r = helper.getCropBox().getArrayAsRectangle();
        facts.cropBoxes.push_back({r.llx, r.lly, r.urx, r.ury});
        QPDFObjectHandle rotate = helper.getAttribute("/Rotate", false);
        // A /Rotate absent or not an integer reads as 0.
        facts.rotations.push_back(rotate.isInteger() ? static_cast<int>(rotate.getIntValue()) : 0);
    }
    // Counted from pages actually found, independent of the /Count entry read next.
    facts.pages = static_cast<int>(facts.cropBoxes.size());
    QPDFObjectHandle count = pdf.getRoot().getKey("/Pages").getKey("/Count");
    // -1 marks a /Count that is absent or not an integer.
    facts.countEntry = count.isInteger() ? count.getIntValue() : -1;
    QPDFOutlineDocumentHelper outlines(pdf);
    facts.outlineItems = CountOutlines(outlines.getTopLevelOutlines());
    QPDFAcroFormDocumentHelper forms(pdf);
    for (auto& field : forms.getFormFields())
        facts.fieldValues[field.getFullyQualifiedName()] = field.getValue().unparse();
    return facts;
}

std::string QpdfCheck(const std::string& path, const std::string& password)
{
    // Test paths and passwords hold no quote.
    std::string command = "qpdf --check '--password=" + password + "' '" + path + "' 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "could not run qpdf";
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int status = ::pclose(pipe);
    // Any nonzero status, warnings included, returns the captured text.
    return status == 0 ? std::string() : output;
}

int ViewerPageCount(const std::string& path, const std::string& password)
{
    // The one password is offered as both owner and user password.
    auto doc = Poppler::Document::load(QString::fromStdString(path), QByteArray::fromStdString(password),
                                       QByteArray::fromStdString(password));
    // A document still locked means the password did not open it.
    if (!doc || doc->isLocked()) return -1;
    return doc->numPages();
}

QImage RenderPage(const std::string& path, int page, const std::string& password)
{
    auto doc = Poppler::Document::load(QString::fromStdString(path), QByteArray::fromStdString(password),
                                       QByteArray::fromStdString(password));
    if (!doc || doc->isLocked()) return {};
    auto p = doc->page(page);
    if (!p) return {};
    // 72 dpi maps one pixel to one point; converting to RGB32 lets images from both renderers be
    // compared pixel for pixel.
    return p->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
}

QImage RenderWithPdftoppm(const std::string& path, int page)
{
    QTemporaryDir dir;
    // pdftoppm numbers pages from 1, so page 0 becomes "1".
    const QString number = QString::number(page + 1);
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-r", "72", "-f", number, "-l", number, "-png", "-singlefile",
                                QString::fromStdString(path), dir.filePath("page")});
    // A run over 60 seconds or a nonzero exit yields a null image; the temporary directory is
    // removed on return.
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) return {};
    return QImage(dir.filePath("page.png")).convertToFormat(QImage::Format_RGB32);
}

std::vector<ViewerPage> ViewerPages(const std::string& path)
{
    std::vector<ViewerPage> pages;
    auto doc = Poppler::Document::load(QString::fromStdString(path));
    if (!doc || doc->isLocked()) return pages;
    for (int i = 0; i < doc->numPages(); ++i) {
        auto page = doc->page(i);
        if (!page) {
            // A page poppler cannot load is recorded as -1 values so later entries keep their
            // indices.
            pages.push_back({-1, -1, -1});
            continue;
        }
        const QSizeF size = page->pageSizeF();
        // Poppler's orientation names map to clockwise degrees, with anything else read as
        // unturned.
        const int turned = page->orientation() == Poppler::Page::Landscape    ? 90
                           : page->orientation() == Poppler::Page::UpsideDown ? 180
                           : page->orientation() == Poppler::Page::Seascape   ? 270
                                                                              : 0;
        pages.push_back({size.width(), size.height(), turned});
    }
    return pages;
}

}  // namespace fixtures
