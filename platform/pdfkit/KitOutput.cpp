// The output document: option lists, the file written beside the output path
// and renamed over it, and the assembly of the imported pages.
#include "pdfkit/Kit.h"

#include "KitState.h"
#include "PageTree.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

namespace pdfkit {
namespace {

std::string NameOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The output takes the place of a regular file or a new name, nothing else: a
// FIFO, a device or a folder of that name (or a link to one) is never
// replaced by a document. Told without opening it, which for a FIFO would
// wait for a reader.
bool NamesOtherThanAFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

Encryption EncryptionFrom(const OptionList& list, KitState& s)
{
    Encryption e;
    e.masterPassword = list.Text("masterpassword");
    for (const std::string& word : list.List("permissions")) {
        if (word == "nomodify")
            e.modify = false;
        else if (word == "noassemble")
            e.assemble = false;
        else if (word == "noannots")
            e.annotations = false;
        else if (word == "noforms")
            e.forms = false;
        else if (word == "noprint")
            e.print = false;
        else if (word == "nocopy")
            e.copy = false;
        else if (word == "noaccessible")
            e.accessibility = false;
        else
            s.Throw(kErrOptionValue, "begin_document", "unknown permission '" + word + "'");
    }
    return e;
}

// A value that a page of source inherits there, as an object of base.
QPDFObjectHandle InheritedValueIn(QPDF& base, QPDF& source, QPDFObjectHandle value)
{
    // A direct value is copied, since content placed later changes a page's own.
    if (&source == &base) return value.isIndirect() ? value : value.shallowCopy();
    // Another document's value comes over with what it refers to.
    return base.copyForeignObject(value.isIndirect() ? value : source.makeIndirectObject(value.shallowCopy()));
}

// The page list of base as it should be written: the base's own pages where
// they are used once, copies where used again, imports from other documents.
// The input's tree, as its walk at open found it, is kept as it stands only
// while it holds nothing but its pages, each once, under counts that tell the
// truth (viewers believe /Count, and a false one hides pages that are there).
// Otherwise one new node lists the pages, made in one pass: the old nodes,
// and whatever they listed that is no page, are left behind untouched, and
// each page takes over what it inherited on the walk, where viewers find it.
void RebuildPageTree(QPDF& base, std::vector<OutputPage>& pages, std::vector<QPDFObjectHandle>& objects)
{
    const PageTreeListing* original = nullptr;
    for (const OutputPage& page : pages)
        if (page.source.get() == &base && page.sourceTree) {
            original = page.sourceTree.get();
            break;
        }
    bool identity = original && original->regular && original->pages.size() == pages.size();
    for (std::size_t i = 0; identity && i < pages.size(); ++i)
        identity = pages[i].source.get() == &base &&
                   pages[i].sourcePage.object.getObjGen() == original->pages[i].object.getObjGen();
    if (identity) {
        for (const ListedPage& page : original->pages) objects.push_back(page.object);
        return;
    }
    std::set<QPDFObjGen> used;
    for (OutputPage& page : pages) {
        QPDFObjectHandle object;
        if (!page.source) {
            object = base.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /Resources << >> /MediaBox [0 0 " +
                                                                     FormatPdfNumber(page.frame.urx) + " " +
                                                                     FormatPdfNumber(page.frame.ury) + "] >>"));
        } else {
            const QPDFObjectHandle& from = page.sourcePage.object;
            if (page.source.get() == &base && used.insert(from.getObjGen()).second)
                object = from;
            else if (page.source.get() == &base)
                object = QPDFPageObjectHelper(from).shallowCopyPage().getObjectHandle();
            else
                object = base.copyForeignObject(from);
            for (std::size_t k = 0; k < kInheritedKeys.size(); ++k) {
                QPDFObjectHandle value = page.sourcePage.inherited.values[k];
                if (object.hasKey(kInheritedKeys[k]) || !Given(value)) continue;
                object.replaceKey(kInheritedKeys[k], InheritedValueIn(base, *page.source, value));
            }
        }
        objects.push_back(object);
    }
    QPDFObjectHandle node = base.makeIndirectObject(QPDFObjectHandle::newDictionary());
    node.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
    for (QPDFObjectHandle& object : objects) {
        object.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        object.replaceKey("/Parent", node);
    }
    node.replaceKey("/Kids", QPDFObjectHandle::newArray(objects));
    node.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(objects.size())));
    base.getRoot().replaceKey("/Pages", node);
    // qpdf's own list of the pages, should the writer ask for it, is the new one.
    base.updateAllPagesCache();
}

// Content on top is one form of its own: the page's content runs in a saved
// graphics state, and the form's resources never meet the page's names.
void PlaceContent(KitState& s, QPDF& base, QPDFObjectHandle pageObject, const OutputPage& page, int serial)
{
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    for (const auto& [category, names] : page.content.Resources()) {
        QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
        for (const auto& [name, id] : names) dict.replaceKey("/" + name, base.copyForeignObject(s.resources.at(id)));
        resources.replaceKey(category, dict);
    }
    QPDFObjectHandle form = QPDFObjectHandle::newStream(&base, page.content.Operators());
    QPDFObjectHandle formDict = form.getDict();
    formDict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    formDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    formDict.replaceKey("/BBox", QPDFObjectHandle::newArray(
                                     QPDFObjectHandle::Rectangle(0, 0, page.frame.Width(), page.frame.Height())));
    formDict.replaceKey("/Resources", resources);

    // Resources the page inherits become its own before they change.
    QPDFObjectHandle pageResources = pageObject.getKey("/Resources");
    if (!pageResources.isDictionary()) {
        QPDFObjectHandle inherited = AttributeOfPage(pageObject, page.sourcePage.inherited, "/Resources");
        pageResources = inherited.isDictionary() ? inherited.shallowCopy() : QPDFObjectHandle::newDictionary();
        pageObject.replaceKey("/Resources", pageResources);
    }
    QPDFObjectHandle xobjects = pageResources.getKey("/XObject");
    if (!xobjects.isDictionary()) {
        xobjects = QPDFObjectHandle::newDictionary();
    } else {
        // A dictionary shared with other pages stays as it is for them.
        xobjects = xobjects.shallowCopy();
    }
    pageResources.replaceKey("/XObject", xobjects);
    std::string name = "/QvKPage" + std::to_string(serial);
    while (xobjects.hasKey(name)) name += "x";
    xobjects.replaceKey(name, form);

    QPDFPageObjectHelper helper(pageObject);
    helper.addPageContents(QPDFObjectHandle::newStream(&base, "q\n"), true);
    helper.addPageContents(
        QPDFObjectHandle::newStream(&base, "\nQ\nq\n" + page.frame.MatrixOperator() + name + " Do\nQ\n"), false);
}

// The writer's bytes, gathered into large pieces and written to the
// temporary file's descriptor. Every write is checked, so a full disk ends
// the output with an error instead of leaving a file cut short. It never
// throws, since qpdf also finishes its pipelines from destructors: the first
// failure is kept, later bytes are dropped, and Error tells the writer's caller.
class DescriptorOutput : public Pipeline {
public:
    DescriptorOutput(const std::string& description, int fd) : Pipeline(description.c_str(), nullptr), m_fd(fd)
    {
        m_buffer.reserve(kPieceBytes);
    }

    void write(unsigned char const* data, size_t length) override
    {
        if (m_error != 0) return;
        if (m_buffer.size() + length > kPieceBytes) Flush();
        if (length >= kPieceBytes)
            Put(data, length);
        else
            m_buffer.insert(m_buffer.end(), data, data + length);
    }

    void finish() override { Flush(); }

    // The errno of the first write that failed, 0 while none has.
    int Error() const { return m_error; }

private:
    static constexpr std::size_t kPieceBytes = std::size_t(1) << 16;

    void Flush()
    {
        if (!m_buffer.empty()) Put(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

    void Put(const unsigned char* data, std::size_t length)
    {
        if (m_error == 0 && !quorvix::WriteAll(m_fd, data, length)) m_error = errno != 0 ? errno : EIO;
    }

    int m_fd;
    int m_error = 0;
    std::vector<unsigned char> m_buffer;
};

}  // namespace

QPDF& KitState::ResourceStore()
{
    if (!resourceStore) {
        resourceStore = std::make_shared<QPDF>();
        resourceStore->emptyPDF();
    }
    return *resourceStore;
}

int KitState::AddResource(QPDFObjectHandle object)
{
    resources.push_back(object.isIndirect() ? object : ResourceStore().makeIndirectObject(object));
    return static_cast<int>(resources.size() - 1);
}

KitState::~KitState()
{
    DiscardOutput();
}

void KitState::DiscardOutput()
{
    output.reset();
}

int Kit::BeginDocument(const std::string& path, std::string_view options)
{
    static constexpr const char* api = "begin_document";
    KitState& s = *m_state;
    s.RequireScope({Scope::Object}, api);
    OptionList list = OptionList::Parse(options, api);
    list.AllowOnly({"masterpassword", "permissions", "optimize"});
    std::optional<Encryption> encryption;
    if (list.Has("masterpassword") || list.Has("permissions")) {
        if (list.Text("masterpassword").empty()) s.Throw(kErrOptionValue, api, "permissions need a master password");
        encryption = EncryptionFrom(list, s);
    }
    // Our writer always stores shared objects once and compresses streams, so
    // "optimize" asks for nothing more; it is checked and accepted.
    list.Bool("optimize", false);

    if (path.empty() || NameOf(path).empty())
        return s.Fail(true, kErrCreateOutput, api, "could not open output file '" + path + "': not a file name");
    if (NamesOtherThanAFile(path))
        return s.Fail(true, kErrCreateOutput, api, "could not open output file '" + path + "': not a regular file");
    // The output is written to a new file beside it, so a failure before
    // end_document leaves an older file of that name as it was.
    auto output = std::make_unique<quorvix::FileReplacement>(path);
    if (output->Error())
        return s.Fail(true, kErrCreateOutput, api,
                      "could not open output file '" + path + "': " + output->Error().message());

    s.outputPath = path;
    s.output = std::move(output);
    s.encryption = std::move(encryption);
    s.info.clear();
    s.pages.clear();
    s.scope = Scope::Document;
    return 1;
}

void Kit::EndDocument(std::string_view options)
{
    static constexpr const char* api = "end_document";
    KitState& s = *m_state;
    s.RequireScope({Scope::Document}, api);
    OptionList::Parse(options, api).AllowOnly({});
    if (s.pages.empty()) s.Throw(kErrEmptyDocument, api, "generated document doesn't contain any pages");
    try {
        AssembleAndWrite(s, s.outputPath);
    } catch (const KitError&) {
        s.DiscardOutput();
        throw;
    } catch (const std::exception& e) {
        s.DiscardOutput();
        s.Throw(kErrWriteOutput, api, "could not write '" + s.outputPath + "': " + e.what());
    }
    // Only a file whose every byte is on the disk may replace the old one,
    // and only while the name still holds a file or nothing.
    if (NamesOtherThanAFile(s.outputPath)) {
        s.DiscardOutput();
        s.Throw(kErrWriteOutput, api, "could not write '" + s.outputPath + "': not a regular file");
    }
    if (const std::error_code error = s.output->Commit()) {
        s.DiscardOutput();
        s.Throw(kErrWriteOutput, api, "could not write '" + s.outputPath + "': " + error.message());
    }
    s.DiscardOutput();
    s.pages.clear();
    s.info.clear();
    s.scope = Scope::Object;
}

void AssembleAndWrite(KitState& s, const std::string& description)
{
    // Only now is every glyph known that the fonts must carry.
    const std::string fontVersion = FinishFonts(s);
    std::shared_ptr<QPDF> base;
    for (const OutputPage& page : s.pages)
        if (page.source) {
            base = page.source;
            break;
        }
    if (!base) {
        base = std::make_shared<QPDF>();
        base->emptyPDF();
    }
    std::vector<QPDFObjectHandle> objects;
    RebuildPageTree(*base, s.pages, objects);
    for (std::size_t i = 0; i < s.pages.size(); ++i)
        if (!s.pages[i].content.Empty()) PlaceContent(s, *base, objects[i], s.pages[i], static_cast<int>(i + 1));

    // The information is ours alone; the catalog's XMP metadata mirrors the
    // old one, so it goes with it.
    QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
    for (const InfoEntry& entry : s.info)
        info.replaceKey("/" + entry.key, entry.isName ? QPDFObjectHandle::newName("/" + entry.value)
                                                      : QPDFObjectHandle::newUnicodeString(entry.value));
    base->getTrailer().replaceKey("/Info", base->makeIndirectObject(info));
    base->getRoot().removeKey("/Metadata");

    DescriptorOutput output(description, s.output->File().Get());
    QPDFWriter writer(*base);
    writer.setOutputPipeline(&output);
    writer.setPreserveEncryption(false);
    // New objects (the information above all) never go into object streams,
    // so the information's keys stand in the file's bytes.
    writer.setObjectStreamMode(qpdf_o_preserve);
    if (!fontVersion.empty()) writer.setMinimumPDFVersion(fontVersion);
    if (s.encryption) {
        const Encryption& e = *s.encryption;
        writer.setR6EncryptionParameters("", e.masterPassword.c_str(), e.accessibility, e.copy, e.assemble,
                                         e.annotations, e.forms, e.modify, e.print ? qpdf_r3p_full : qpdf_r3p_none,
                                         true);
    }
    writer.write();
    output.finish();
    if (output.Error() != 0) throw std::runtime_error(std::strerror(output.Error()));
}

}  // namespace pdfkit
