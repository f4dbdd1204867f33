// One print job through Mirelo's steps, in process: the job copy, the
// conversion through Ghostscript, the output test, the hand-off and the exit
// code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <poppler-qt6.h>

#include <memory>

#include "DeviceKey.h"
#include "DeviceSettings.h"
#include "Ghostscript.h"
#include "JobFiles.h"
#include "PrintJob.h"
#include "PrinterTestSupport.h"
#include "TestFolder.h"

using namespace quorvix::printer;
using Args = std::vector<std::string>;

namespace {

// Two small pages with text and colour, as a driver would send them.
const char kTwoPageJob[] =
    "%!PS\n"
    "<< /PageSize [200 100] >> setpagedevice\n"
    "/Helvetica findfont 24 scalefont setfont\n"
    "1 0 0 setrgbcolor 10 10 180 80 rectfill 0 setgray 20 40 moveto (page 1) show showpage\n"
    "0 0 1 setrgbcolor 10 10 180 80 rectfill 0 setgray 20 40 moveto (page 2) show showpage\n";

struct Outcome {
    int exitCode = -1;
    std::vector<Args> started;
    std::vector<std::string> errors;

    std::string Output() const { return started.empty() || started[0].size() < 2 ? "" : started[0][1]; }
};

QByteArray ReadAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveDeviceKeys();
        m_cache = std::make_unique<ScopedEnvironment>("XDG_CACHE_HOME", m_root.Path("cache"));
        ASSERT_TRUE(QDir().mkpath(Folder()));
    }
    void TearDown() override { RemoveDeviceKeys(); }

    QString Folder() const { return m_root.QPath("out"); }

    void Configure(uint32_t format, const QString& handler = "viewer %%1")
    {
        WriteDeviceKey(QSettings::UserScope, {{kFormat, uint(format)}, {kPrintHandler, handler}, {kDorvel, Folder()}});
    }

    Outcome Run(const QByteArray& job, std::function<bool(const Args&)> convert = RunGhostscript)
    {
        const QString input = m_root.QPath("input.job");
        QFile file(input);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(job);
        file.close();
        const int fd = open(input.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0);

        Outcome outcome;
        JobContext context;
        context.inputFd = fd;
        context.convert = std::move(convert);
        context.start = [&outcome](const Args& args) {
            outcome.started.push_back(args);
            return true;
        };
        context.showError = [&outcome](const std::string& caption, const std::string& text) {
            EXPECT_EQ(caption, "Printing");
            outcome.errors.push_back(text);
        };
        outcome.exitCode = RunJob(context);
        close(fd);
        return outcome;
    }

    QStringList Files(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    TestFolder m_root;
    std::unique_ptr<ScopedEnvironment> m_cache;
};

TEST_F(PrintJobTest, KeepsAPostScriptJobByteForByte)
{
    // NUL and Ctrl-Z bytes, bare line feeds and every other byte value,
    // spread over several read buffers.
    QByteArray job("%!PS-Adobe-3.0\n%%BeginBinary\n\0\x1a\r\n\n", 30);
    for (int round = 0; round < 40; ++round)
        for (int byte = 0; byte < 256; ++byte)
            job.append(static_cast<char>(byte));
    job.append("\nshowpage\n");
    Configure(FormatPostScript);

    const Outcome outcome = Run(job);
    EXPECT_EQ(outcome.exitCode, kJobSucceeded);
    ASSERT_EQ(outcome.started.size(), 1u);
    EXPECT_EQ(outcome.started[0].size(), 2u);
    EXPECT_EQ(outcome.started[0][0], "viewer");
    EXPECT_EQ(ReadAll(outcome.Output()), job);
    EXPECT_TRUE(outcome.errors.empty());
    // The job copy became the output: nothing else is left behind.
    const QStringList files = Files(Folder());
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}\\.ps$").match(files[0]).hasMatch()) << files[0].toStdString();
    EXPECT_EQ(Folder() + "/" + files[0], QString::fromStdString(outcome.Output()));
}

TEST_F(PrintJobTest, EmptyJobsByFormat)
{
    struct Case {
        uint32_t format;
        QString handler;
        int exitCode;
        std::size_t started;
        bool error;
    };
    // Kept PostScript is handed off even when empty; an image that
    // Ghostscript leaves empty is a failed job with the error shown.
    const Case cases[] = {
        {FormatPostScript, "viewer %%1", kJobSucceeded, 1, false},
        {FormatPostScript, "", kJobSucceeded, 0, false},
        {FormatPng, "viewer %%1", kJobFailed, 0, true},
        {FormatTiff, "viewer %%1", kJobFailed, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Configure(c.format, c.handler);
        const Outcome outcome = Run({});
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.started.size(), c.started);
        EXPECT_EQ(outcome.errors, c.error ? std::vector<std::string>{kErrorText} : std::vector<std::string>{});
        EXPECT_TRUE(Files(Folder()).filter(".tmp").isEmpty());
    }
}

TEST_F(PrintJobTest, NoInterpreterEndsTheJobSilently)
{
    Configure(FormatPdf);
    const Outcome outcome = Run(kTwoPageJob, [](const Args&) { return false; });
    EXPECT_EQ(outcome.exitCode, kJobFailed);
    EXPECT_TRUE(outcome.started.empty());
    EXPECT_TRUE(outcome.errors.empty());
    // The job copy is gone; the reserved output stays, empty.
    const QStringList files = Files(Folder());
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(".pdf"));
    EXPECT_EQ(QFileInfo(Folder() + "/" + files[0]).size(), 0);
}

TEST_F(PrintJobTest, ConvertsASmallJobToEachFormat)
{
    for (const uint32_t format : {FormatPng, FormatTiff, FormatPdf}) {
        SCOPED_TRACE(format);
        Configure(format);
        const Outcome outcome = Run(kTwoPageJob);
        ASSERT_EQ(outcome.exitCode, kJobSucceeded);
        ASSERT_EQ(outcome.started.size(), 1u);
        const std::string output = outcome.Output();
        EXPECT_TRUE(QString::fromStdString(output).endsWith(QString(".") + OutputExtension(format)));
        const QByteArray bytes = ReadAll(output);
        if (format == FormatPdf) {
            EXPECT_TRUE(bytes.startsWith("%PDF-"));
            const auto document = Poppler::Document::loadFromData(bytes);
            ASSERT_TRUE(document);
            ASSERT_EQ(document->numPages(), 2);
            const QSizeF size = document->page(0)->pageSizeF();
            EXPECT_NEAR(size.width(), 200, 0.5);
            EXPECT_NEAR(size.height(), 100, 0.5);
        } else {
            // 200 x 100 points at 150 dots per inch.
            EXPECT_TRUE(format == FormatPng ? bytes.startsWith("\x89PNG\r\n\x1a\n") : bytes.startsWith("II*"));
            QImageReader reader(QString::fromStdString(output));
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
            EXPECT_EQ(image.size(), QSize(417, 208));
            // The first page is red where the rectangle lies.
            EXPECT_EQ(image.pixelColor(30, 100), QColor(255, 0, 0));
            if (format == FormatTiff) {
                EXPECT_EQ(QImageReader(QString::fromStdString(output)).imageCount(), 2);
            }
        }
        EXPECT_TRUE(Files(Folder()).filter(".tmp").isEmpty());
    }
}

TEST_F(PrintJobTest, ConvertsAPrintedDocument)
{
    // A real document printed to PostScript the way a driver does it.
    const QString pdf = QString::fromStdString(SourceDir()) + "/tests/fixtures/printer/pdflatex-4-pages.pdf";
    const QString ps = m_root.QPath("printed.ps");
    QProcess pdftops;
    pdftops.start("pdftops", {pdf, ps});
    ASSERT_TRUE(pdftops.waitForFinished(60000));
    ASSERT_EQ(pdftops.exitCode(), 0);
    const QByteArray job = ReadAll(ps.toStdString());
    const auto source = Poppler::Document::load(pdf);
    ASSERT_TRUE(source);
    const QSizeF points = source->page(0)->pageSizeF();

    Configure(FormatPdf);
    Outcome outcome = Run(job);
    ASSERT_EQ(outcome.exitCode, kJobSucceeded);
    const auto converted = Poppler::Document::load(QString::fromStdString(outcome.Output()));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->numPages(), 4);
    EXPECT_TRUE(converted->page(3)->text(QRectF()).size() > 0);

    for (const uint32_t format : {FormatPng, FormatTiff}) {
        Configure(format);
        outcome = Run(job);
        ASSERT_EQ(outcome.exitCode, kJobSucceeded);
        QImageReader reader(QString::fromStdString(outcome.Output()));
        const QSize size = reader.size();
        EXPECT_NEAR(size.width(), points.width() * 150 / 72, 1.0);
        EXPECT_NEAR(size.height(), points.height() * 150 / 72, 1.0);
        if (format == FormatTiff) {
            EXPECT_EQ(QImageReader(QString::fromStdString(outcome.Output())).imageCount(), 4);
        }
    }
}

TEST_F(PrintJobTest, ConvertsAnEncapsulatedPage)
{
    const QString pdf = QString::fromStdString(SourceDir()) + "/tests/fixtures/printer/pdflatex-4-pages.pdf";
    const QString eps = m_root.QPath("page2.eps");
    QProcess pdftops;
    pdftops.start("pdftops", {"-eps", "-f", "2", "-l", "2", pdf, eps});
    ASSERT_TRUE(pdftops.waitForFinished(60000));
    ASSERT_EQ(pdftops.exitCode(), 0);
    const QByteArray job = ReadAll(eps.toStdString());
    ASSERT_TRUE(job.startsWith("%!PS-Adobe-3.0 EPSF"));

    Configure(FormatPdf);
    const Outcome outcome = Run(job);
    ASSERT_EQ(outcome.exitCode, kJobSucceeded);
    const auto converted = Poppler::Document::load(QString::fromStdString(outcome.Output()));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->numPages(), 1);
    EXPECT_FALSE(converted->page(0)->text(QRectF()).trimmed().isEmpty());
}

TEST_F(PrintJobTest, FolderNamesReachGhostscriptAndTheCommandUnchanged)
{
    const QString odd = m_root.QPath("100% %d \"quoted\"; touch x");
    ASSERT_TRUE(QDir().mkpath(odd));
    WriteDeviceKey(QSettings::UserScope, {{kFormat, uint(FormatPdf)}, {kPrintHandler, "viewer \"%%1\""}, {kDorvel, odd}});
    const Outcome outcome = Run(kTwoPageJob);
    ASSERT_EQ(outcome.exitCode, kJobSucceeded);
    ASSERT_EQ(outcome.started.size(), 1u);
    ASSERT_EQ(outcome.started[0].size(), 2u);
    const QStringList files = Files(odd);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QString::fromStdString(outcome.Output()), odd + "/" + files[0]);
    EXPECT_TRUE(ReadAll(outcome.Output()).startsWith("%PDF-"));
}

TEST_F(PrintJobTest, UsesTheDefaultFolderWithoutAUsableDorvelFolder)
{
    for (const QString& dorvel : {QString(), m_root.QPath("deleted")}) {
        WriteDeviceKey(QSettings::UserScope, {{kFormat, uint(FormatPostScript)}, {kPrintHandler, "viewer %%1"}, {kDorvel, dorvel}});
        const Outcome outcome = Run("%!PS\n");
        ASSERT_EQ(outcome.exitCode, kJobSucceeded);
        const QString output = QString::fromStdString(outcome.Output());
        EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(m_root.QPath("cache")) +
                                       "/harlix-device/tmp[0-9A-F]{8}\\.ps$")
                        .match(output)
                        .hasMatch())
            << output.toStdString();
    }
}

TEST_F(PrintJobTest, FailsWhenNoTemporaryFileCanBeMade)
{
    QFile blocker(m_root.QPath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScopedEnvironment cache("XDG_CACHE_HOME", m_root.Path("blocker"));
    WriteDeviceKey(QSettings::UserScope, {{kFormat, uint(FormatPostScript)}, {kPrintHandler, "viewer %%1"}});
    const Outcome outcome = Run(kTwoPageJob);
    EXPECT_EQ(outcome.exitCode, kJobFailed);
    EXPECT_TRUE(outcome.started.empty());
}

TEST_F(PrintJobTest, JobsInTheSameMillisecondGetTheirOwnFiles)
{
    const std::string folder = Folder().toStdString() + "/";
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        const auto name = CreateUniqueTempFile(folder, "tmp");
        ASSERT_TRUE(name);
        names.push_back(*name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(Files(Folder()).size(), 4);
}

}  // namespace
