// Hostile inputs at the library's exports: special files where files are
// read, texts beyond their bound, page trees that lie, numbers at the ends of
// their range and names at the length limit. Each row says what the export
// gives and what becomes of its output.
#include "BoxRecorder.h"
#include "InkText.h"
#include "InsertedContent.h"
#include "PdfFixtures.h"
#include "TestFolder.h"
#include "varnodoc/varnodoc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Far beyond what any of these calls needs: only a call that waits for ever
// runs into it.
constexpr auto kHangBound = 60s;

// Runs call on a thread of its own; nullopt when it has not returned within
// the bound. A call still running then is taken to wait on the FIFO: its
// writing end is opened so the call can end, and the row fails instead of
// hanging the test.
std::optional<std::string> ResultWithinBound(const std::function<std::string()>& call, const std::string& fifo)
{
    std::packaged_task<std::string()> task(call);
    std::future<std::string> result = task.get_future();
    std::thread worker(std::move(task));
    const bool returned = result.wait_for(kHangBound) == std::future_status::ready;
    for (int tries = 0; tries < 100 && result.wait_for(100ms) != std::future_status::ready; ++tries) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
    if (result.wait_for(0s) != std::future_status::ready) {
        std::fprintf(stderr, "an export still waits after its FIFO was opened for writing\n");
        std::_Exit(1);
    }
    worker.join();
    if (!returned) return std::nullopt;
    return result.get();
}

std::string Text(const char* result)
{
    return result ? std::string(result) : std::string("(null)");
}

// Ink text of one stroke, its points repeated until the text is at least bytes long.
std::string InkOfAtLeast(std::size_t bytes)
{
    std::string ink;
    while (ink.size() + 12 < bytes) ink += "x10y10l0";
    ink += "c0n2l0";
    ink.resize(std::max(ink.size(), bytes), ' ');
    return ink;
}

// (x, y) of every text line placed on the first page.
std::vector<std::pair<double, double>> TextOrigins(const std::string& path)
{
    std::vector<std::pair<double, double>> origins;
    static const QRegularExpression tm(R"(1 0 0 1 (-?[0-9.]+) (-?[0-9.]+) Tm)");
    for (auto it = tm.globalMatch(QString::fromStdString(AddedContent(path, 0))); it.hasNext();) {
        auto m = it.next();
        origins.push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return origins;
}

int HiddenFilesIn(const TestFolder& dir)
{
    return static_cast<int>(QDir(dir.QPath()).entryList({".*"}, QDir::Files | QDir::Hidden).size());
}

// Relative output names are read against the working folder; the row runs in dir.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& dir) : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(QString::fromStdString(dir));
    }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

enum class Output {
    None,        // the export writes no document
    Untouched,   // the old output is still there and nothing else was left
    OnePage,     // a complete one-page document whose page tree says so
    TextInside,  // OnePage, with its text placed at coordinates that did not wrap
};

}  // namespace

TEST(HostileInputs, AreRefusedOrBoundedAndNeverWrapOrHang)
{
    TestFolder dir;
    const std::string in = dir.Path("in.pdf"), out = dir.Path("out.pdf"), fifo = dir.Path("fifo");
    fixtures::WritePdf(in, {});
    fixtures::FixtureSpec lying;
    lying.lieAboutCount = 2147483647;
    const std::string lyingPdf = dir.Path("lying.pdf"), lyingProtectedPdf = dir.Path("lying-protected.pdf");
    fixtures::WritePdf(lyingPdf, lying);
    lying.ownerPassword = "owner";
    fixtures::WritePdf(lyingProtectedPdf, lying);
    fixtures::FixtureSpec tall;
    tall.pages[0].media = {0, 0, 612, 3e9};
    const std::string tallPdf = dir.Path("tall.pdf");
    fixtures::WritePdf(tallPdf, tall);
    const std::string danglingPdf = dir.Path("dangling.pdf");
    fixtures::WritePageWithDanglingKid(danglingPdf);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string picture = dir.Path("picture.png");
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(picture)));

    const std::string ink = "x10y10l0x20y20l0x30y30l0x40y40l0x50y50l0x60y60l0c0n2l0";
    ASSERT_EQ(InsertInk(in.c_str(), dir.Path("signed.pdf").c_str(), 1, 1, ink.c_str(), "a", "header", ""), 1);
    const std::string signedPdf = dir.Path("signed.pdf");
    const std::string missingKey = dir.Path("missing.key");
    const std::string sealedWithoutKey = Text(EncryptSignatureFile(ink.c_str(), missingKey.c_str()));
    ASSERT_GT(sealedWithoutKey.size(), 5u);
    const std::string overBound = InkOfAtLeast(quorvix::kInkTextMaxBytes + 1);
    const std::string atBound = InkOfAtLeast(quorvix::kInkTextMaxBytes);
    ASSERT_EQ(overBound.size(), quorvix::kInkTextMaxBytes + 1);
    const std::string longName(251, 'n');

    auto number = [](int result) { return std::to_string(result); };
    auto text = [](const char* lines, const std::string& input, const std::string& output, int left) {
        return InsertText(input.c_str(), output.c_str(), left, 20, 0, 0, "Arial", 12, 0, 0, 0, 1, lines, "a");
    };
    struct Row {
        const char* name;
        std::string result;
        Output output;
        std::function<std::string()> call;
        std::string outputPath = {};  // the output written, when not out.pdf
    } rows[] = {
        // Special files where a file is read: as if the file were missing.
        {"FIFO as picture", "0", Output::Untouched,
         [&] { return number(InsertImage(in.c_str(), out.c_str(), fifo.c_str(), 0, 10, 10, 50, 50, 1, "a")); }},
        {"FIFO as GIF picture", "0", Output::Untouched,
         [&] { return number(InsertImage(in.c_str(), out.c_str(), fifo.c_str(), 1, 10, 10, 50, 50, 1, "a")); }},
        {"FIFO as key of a signature", "1", Output::OnePage,
         [&] { return number(InsertInk(in.c_str(), out.c_str(), 1, 1, ink.c_str(), "a", "h", fifo.c_str())); }},
        {"FIFO as key of a record query", "Cannot load the key.", Output::None,
         [&] { return Text(GetSignatureDate(signedPdf.c_str(), 1, "", fifo.c_str())); }},
        {"FIFO as key of a validation", "0", Output::None,
         [&] { return number(IsSignatureValid(signedPdf.c_str(), 1, "", fifo.c_str())); }},
        {"FIFO as key of a signature file", sealedWithoutKey, Output::None,
         [&] { return Text(EncryptSignatureFile(ink.c_str(), fifo.c_str())); }},
        {"FIFO as key to open a signature file", "Cannot load the key.", Output::None,
         [&] { return Text(DecryptSignatureFile(sealedWithoutKey.c_str(), fifo.c_str())); }},
        {"FIFO as input document", "0", Output::Untouched,
         [&] { return number(ChangeVersion(fifo.c_str(), out.c_str(), "1.7")); }},
        {"folder as key", "Cannot load the key.", Output::None,
         [&] { return Text(GetSignatureDate(signedPdf.c_str(), 1, "", dir.Path().c_str())); }},

        // Ink text beyond its bound: refused before it is read or sealed.
        {"signature over the ink bound", "0", Output::Untouched,
         [&] { return number(InsertInk(in.c_str(), out.c_str(), 1, 1, overBound.c_str(), "a", "h", "")); }},
        {"pen ink over the ink bound", "0", Output::Untouched,
         [&] { return number(InsertInk(in.c_str(), out.c_str(), 1, 0, overBound.c_str(), "a", "h", "")); }},
        {"signature file over the ink bound", "", Output::None,
         [&] { return Text(EncryptSignatureFile(overBound.c_str(), "")); }},
        {"signature file at the ink bound", "sealed", Output::None,
         [&] { return Text(EncryptSignatureFile(atBound.c_str(), "")).empty() ? "empty" : "sealed"; }},

        // A page tree that claims pages it does not hold: every rewrite states the true count.
        {"false count, InsertText", "1", Output::OnePage, [&] { return number(text("A", lyingPdf, out, 10)); }},
        {"false count, InsertImage", "1", Output::OnePage,
         [&] {
             return number(InsertImage(lyingPdf.c_str(), out.c_str(), picture.c_str(), 0, 10, 10, 50, 50, 1, "a"));
         }},
        {"false count, InsertInk", "1", Output::OnePage,
         [&] { return number(InsertInk(lyingPdf.c_str(), out.c_str(), 1, 1, ink.c_str(), "a", "h", "")); }},
        {"false count, ChangeVersion", "1", Output::OnePage,
         [&] { return number(ChangeVersion(lyingPdf.c_str(), out.c_str(), "1.7")); }},
        {"false count, ProtectDocument", "1", Output::OnePage,
         [&] { return number(ProtectDocument(lyingPdf.c_str(), out.c_str(), "master")); }},
        {"false count, RemoveDocumentProtection", "1", Output::OnePage,
         [&] { return number(RemoveDocumentProtection(lyingProtectedPdf.c_str(), out.c_str(), "owner")); }},

        // A page tree that also lists an object the file lacks: no rewrite makes a page of it.
        {"missing kid, InsertText", "1", Output::OnePage, [&] { return number(text("A", danglingPdf, out, 10)); }},
        {"missing kid, InsertImage", "1", Output::OnePage,
         [&] {
             return number(InsertImage(danglingPdf.c_str(), out.c_str(), picture.c_str(), 0, 10, 10, 50, 50, 1, "a"));
         }},
        {"missing kid, InsertInk", "1", Output::OnePage,
         [&] { return number(InsertInk(danglingPdf.c_str(), out.c_str(), 1, 1, ink.c_str(), "a", "h", "")); }},
        {"missing kid, ChangeVersion", "1", Output::OnePage,
         [&] { return number(ChangeVersion(danglingPdf.c_str(), out.c_str(), "1.7")); }},
        {"missing kid, ProtectDocument", "1", Output::OnePage,
         [&] { return number(ProtectDocument(danglingPdf.c_str(), out.c_str(), "master")); }},
        {"missing kid, RemoveDocumentProtection", "1", Output::OnePage,
         [&] { return number(RemoveDocumentProtection(danglingPdf.c_str(), out.c_str(), "owner")); }},

        // Numbers at the ends of their range saturate instead of wrapping.
        {"left edge beyond the 32-bit range of points", "1", Output::TextInside,
         [&] { return number(text("A", in, out, 757600000)); }},
        {"page taller than the 32-bit range of points", "1", Output::TextInside,
         [&] { return number(text("A\r\nB", tallPdf, out, 10)); }},

        // Output names at the length a name may have.
        {"output name of 255 bytes", "1", Output::OnePage,
         [&] {
             WorkingFolder here(dir.Path());
             return number(ChangeVersion(in.c_str(), (longName + ".pdf").c_str(), "1.7"));
         },
         dir.Path(longName + ".pdf")},
        {"output name of 248 bytes", "1", Output::TextInside,
         [&] {
             WorkingFolder here(dir.Path());
             return number(text("A", in, longName.substr(0, 244) + ".pdf", 10));
         },
         dir.Path(longName.substr(0, 244) + ".pdf")},
    };

    BoxRecorder boxes;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFile(out, "old output");
        const std::optional<std::string> result = ResultWithinBound(row.call, fifo);
        if (!result) {
            ADD_FAILURE() << "no result within the bound";
            continue;
        }
        EXPECT_EQ(*result, row.result);
        EXPECT_TRUE(BoxRecorder::Boxes().empty());
        BoxRecorder::Boxes().clear();
        EXPECT_EQ(HiddenFilesIn(dir), 0);
        const std::string written = row.outputPath.empty() ? out : row.outputPath;
        switch (row.output) {
            case Output::None:
            case Output::Untouched:
                EXPECT_EQ(ReadFile(out), "old output");
                break;
            case Output::OnePage:
            case Output::TextInside: {
                EXPECT_EQ(fixtures::QpdfCheck(written), "");
                const fixtures::PdfFacts facts = fixtures::ReadPdf(written);
                EXPECT_EQ(facts.pages, 1);
                EXPECT_EQ(facts.countEntry, 1);
                EXPECT_EQ(fixtures::ViewerPageCount(written), 1);
                if (row.output == Output::OnePage) break;
                const auto origins = TextOrigins(written);
                EXPECT_FALSE(origins.empty());
                for (const auto& [x, y] : origins) {
                    EXPECT_GT(x, 0);
                    EXPECT_GT(y, 0);
                }
                break;
            }
        }
    }
}

// A page tree tens of thousands of levels deep, which a walk by recursion
// runs the stack out on, whether its nodes are reached first near the top or
// only down the chain, and a tree that holds itself: every export that reads
// the document refuses it as damaged, with its failure result and the box
// where it shows one, and leaves no temporary output behind.
TEST(HostileInputs, PageTreesTooDeepToWalkAreRefusedAsDamaged)
{
    TestFolder dir;
    const std::string deep = dir.Path("deep.pdf"), out = dir.Path("out.pdf"), picture = dir.Path("picture.png");
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(picture)));
    const std::string ink = "x10y10l0x20y20l0x30y30l0x40y40l0x50y50l0x60y60l0c0n2l0";
    const char* in = deep.c_str();
    auto number = [](int result) { return std::to_string(result); };
    struct Row {
        const char* name;
        std::string result;
        bool box;
        std::function<std::string()> call;
    } rows[] = {
        {"InsertText", "0", true,
         [&] { return number(InsertText(in, out.c_str(), 10, 20, 0, 0, "Arial", 12, 0, 0, 0, 1, "A", "a")); }},
        {"InsertInk", "0", true, [&] { return number(InsertInk(in, out.c_str(), 1, 1, ink.c_str(), "a", "h", "")); }},
        {"InsertImage", "0", true,
         [&] { return number(InsertImage(in, out.c_str(), picture.c_str(), 0, 10, 10, 50, 50, 1, "a")); }},
        {"IsDocumentSigned", "0", true, [&] { return number(IsDocumentSigned(in)); }},
        {"GetSignaturesCount", "-1", true, [&] { return number(GetSignaturesCount(in, "")); }},
        {"GetSignatureBiodata", "", true, [&] { return Text(GetSignatureBiodata(in, 1, "", "")); }},
        {"GetSignatureDate", "", true, [&] { return Text(GetSignatureDate(in, 1, "", "")); }},
        {"GetSignatureChecksum", "", true, [&] { return Text(GetSignatureChecksum(in, 1, "", "")); }},
        {"IsSignatureValid", "0", true, [&] { return number(IsSignatureValid(in, 1, "", "")); }},
        {"ProtectDocument", "0", true, [&] { return number(ProtectDocument(in, out.c_str(), "master")); }},
        {"RemoveDocumentProtection", "0", true,
         [&] { return number(RemoveDocumentProtection(in, out.c_str(), "master")); }},
        // It reads no page, so it finds the document as it is: not protected.
        {"IsDocumentProtected", "0", false, [&] { return number(IsDocumentProtected(in)); }},
        {"ChangeVersion", "0", true, [&] { return number(ChangeVersion(in, out.c_str(), "1.7")); }},
    };
    BoxRecorder boxes;
    // A tree as deep as one may be is still read.
    fixtures::WriteDeepPageTree(deep, 1000);
    EXPECT_EQ(GetSignaturesCount(in, ""), 1);
    ASSERT_EQ(ChangeVersion(in, out.c_str(), "1.7"), 1);
    EXPECT_EQ(fixtures::ReadPdf(out).pages, 1);
    EXPECT_TRUE(BoxRecorder::Boxes().empty());

    using fixtures::PageTreeShape;
    const struct {
        const char* name;
        int levels;
        PageTreeShape shape;
    } trees[] = {
        {"chain", 30000, PageTreeShape::Chain},
        {"chain", 100000, PageTreeShape::Chain},
        // Every node is also a kid of the top, so each is reached one level down.
        {"ladder", 30000, PageTreeShape::Ladder},
        {"loop", 3, PageTreeShape::Loop},
        {"loop", 30000, PageTreeShape::Loop},
    };
    for (const auto& tree : trees) {
        fixtures::WriteDeepPageTree(deep, tree.levels, tree.shape);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message()
                         << row.name << " under a " << tree.name << " of " << tree.levels << " levels");
            WriteFile(out, "old output");
            BoxRecorder::Boxes().clear();
            EXPECT_EQ(row.call(), row.result);
            EXPECT_EQ(BoxRecorder::Boxes(),
                      row.box ? std::vector<std::string>{"Quorvix|Common exception occurred: [3202][open_pdi_document]"}
                              : std::vector<std::string>{});
            EXPECT_EQ(ReadFile(out), "old output");
            EXPECT_EQ(HiddenFilesIn(dir), 0);
        }
    }
}
