// Drives the built library the way a host does: loads it by path at run time
// and calls its exports by name.
#include "PdfFixtures.h"
#include "TestFolder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <QProcess>

#include <memory>

namespace {

struct Library {
    void* handle;
    explicit Library(const std::string& path) : handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Library()
    {
        if (handle) ::dlclose(handle);
    }
    template <class F>
    F Get(const char* name)
    {
        return reinterpret_cast<F>(::dlsym(handle, name));
    }
};

std::vector<std::string> g_boxes;
void Box(const char* text, const char* caption)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
}

}  // namespace

TEST(LibraryHost, OffersExactlyItsExportsByName)
{
    Library lib(ProgramDir() + "/libvarnodoc.so");
    ASSERT_NE(lib.handle, nullptr) << ::dlerror();
    for (const char* name :
         {"InsertText", "InsertInk", "InsertImage", "IsDocumentSigned", "GetSignaturesCount", "GetSignatureBiodata",
          "GetSignatureDate", "GetSignatureChecksum", "IsSignatureValid", "ProtectDocument", "RemoveDocumentProtection",
          "IsDocumentProtected", "EncryptSignatureFile", "DecryptSignatureFile", "ChangeVersion", "SetWarningHandler"})
        EXPECT_NE(::dlsym(lib.handle, name), nullptr) << name;
    // The library's own classes stay inside it.
    for (const char* name : {"_ZN8varnodoc10RunRewriteERKNS_14RewriteRequestE", "_ZN6pdfkit3KitC1Ev"})
        EXPECT_EQ(::dlsym(lib.handle, name), nullptr) << name;
}

TEST(LibraryHost, RewritesProtectsAndReportsThroughTheExports)
{
    TestFolder dir;
    fixtures::FixtureSpec spec;
    spec.info = {{"Signature1", "a record of the host test"}};
    fixtures::WritePdf(dir.Path("in.pdf"), spec);
    Library lib(ProgramDir() + "/libvarnodoc.so");
    ASSERT_NE(lib.handle, nullptr) << ::dlerror();
    using Rewrite = int (*)(const char*, const char*, const char*);
    auto changeVersion = lib.Get<Rewrite>("ChangeVersion");
    auto protect = lib.Get<Rewrite>("ProtectDocument");
    auto isProtected = lib.Get<int (*)(const char*)>("IsDocumentProtected");
    auto setHandler = lib.Get<void (*)(void (*)(const char*, const char*))>("SetWarningHandler");
    setHandler(&Box);

    EXPECT_EQ(changeVersion(dir.Path("in.pdf").c_str(), dir.Path("copy.pdf").c_str(), "1.4"), 1);
    EXPECT_EQ(fixtures::QpdfCheck(dir.Path("copy.pdf")), "");
    EXPECT_EQ(protect(dir.Path("copy.pdf").c_str(), dir.Path("locked.pdf").c_str(), "secret"), 1);
    EXPECT_EQ(fixtures::QpdfCheck(dir.Path("locked.pdf"), "secret"), "");
    EXPECT_EQ(isProtected(dir.Path("locked.pdf").c_str()), 1);
    EXPECT_EQ(isProtected(dir.Path("copy.pdf").c_str()), 0);
    EXPECT_EQ(fixtures::ReadPdf(dir.Path("locked.pdf")).info.at("Signature1"), "a record of the host test");
    EXPECT_TRUE(g_boxes.empty());
    setHandler(nullptr);
}

// The library frees what it read while the host goes on; a host that ends
// right after an export must still end cleanly, not crash on the way out.
// The host is a program of its own that has used nothing of the library's
// before the export.
TEST(LibraryHost, AHostEndingRightAfterAnExportEndsCleanly)
{
    TestFolder dir;
    fixtures::FixtureSpec spec;
    spec.pages.resize(3000);
    fixtures::WritePdf(dir.Path("long.pdf"), spec);
    QProcess host;
    host.start(
        QStringLiteral(QUORVIX_TEST_DIR "/varnodoc_exit_probe"),
        {QString::fromStdString(ProgramDir() + "/libvarnodoc.so"), dir.QPath("long.pdf"), dir.QPath("copy.pdf")});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_EQ(fixtures::ReadPdf(dir.Path("copy.pdf")).pages, 3000);
}
