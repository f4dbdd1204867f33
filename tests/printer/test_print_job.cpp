// One print job through Mirelo's steps, in process: the job copy, the
// conversion through Ghostscript, the output test, the hand-off and the exit
// code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <poppler-qt6.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

#include "DeviceKey.h"
#include "DeviceSettings.h"
#include "FileSizeLimit.h"
#include "Ghostscript.h"
#include "JobFiles.h"
#include "PrintJob.h"
#include "PrinterTestSupport.h"
#include "SmallFileSystem.h"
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

// Collects what one RunJob call reports through the context callbacks: the exit code, each
// argument list passed to start, and the error and note texts in the order they were shown.
// exitCode stays -1 until RunJob returns.
struct Outcome {
    int exitCode = -1;
    std::vector<Args> started;
    std::vector<std::string> errors;
    std::vector<std::string> notes;

    // The tests take the hand-off command's second argument as the output path: with the handler
    // "viewer %%1" the recorded arguments are {"viewer", path}. It gives an empty string when
    // nothing was started or the command had fewer than two arguments, so a comparison fails
    // instead of indexing out of range.
    std::string Output() const { return started.empty() || started[0].size() < 2 ? "" : started[0][1]; }
};

// Each test gets its own TestFolder root, with the cache folder and the "out" output folder both
// under it. The tests feed one job at a time through RunJob and read back what it reported.
class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stored device settings are removed before and after each test, so every test starts with
        // none and leaves none for the next.
        RemoveDeviceKeys();
        // The cache folder is pointed under the test root.
        // UsesTheDefaultFolderWithoutAUsableDorvelFolder expects the default output folder to lie
        // under it. The member keeps the setting alive for the whole test.
        m_cache = std::make_unique<ScopedEnvironment>("XDG_CACHE_HOME", m_root.Path("cache"));
        // An ASSERT failing in SetUp ends the test before its body runs.
        ASSERT_TRUE(QDir().mkpath(Folder()));
    }
    void TearDown() override { RemoveDeviceKeys(); }

    QString Folder() const { return m_root.QPath("out"); }

    // Writes the user-scope device key: output format, hand-off command and output folder. The
    // tests expect the default handler "viewer %%1" to start {"viewer", outputPath}.
    void Configure(uint32_t format, const QString& handler = "viewer %%1")
    {
        WriteDeviceKey(QSettings::UserScope, {{kFormat, uint(format)}, {kPrintHandler, handler}, {kDorvel, Folder()}});
    }

    QString Input() const { return m_root.QPath("input.job"); }

    // The convert parameter defaults to the real Ghostscript run. Tests pass a stub instead to
    // force a particular Conversion result, or to change the arguments before running Ghostscript.
    Outcome Run(const QByteArray& job, JobContext::Converter convert = RunGhostscript)
    {
        WriteFile(Input(), job);
        return RunInput(std::move(convert));
    }

    // Runs the job already in Input().
    Outcome RunInput(JobContext::Converter convert = RunGhostscript)
    {
        const QString input = Input();
        // RunJob reads the job from this descriptor, not from the path. O_CLOEXEC keeps the
        // descriptor from being inherited across exec by a child process. EXPECT is used here
        // instead of ASSERT because ASSERT macros only work in functions that return void.
        const int fd = open(input.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0);

        Outcome outcome;
        JobContext context;
        context.inputFd = fd;
        context.convert = std::move(convert);
        // No process is launched: the command is only recorded and reported as started, so the
        // tests inspect the arguments instead of a running viewer.
        context.start = [&outcome](const Args& args) {
            outcome.started.push_back(args);
            return true;
        };
        // Both callbacks expect the caption "Printing". The texts are kept in order so that tests
        // can compare whole vectors.
        context.showError = [&outcome](const std::string& caption, const std::string& text) {
            EXPECT_EQ(caption, "Printing");
            outcome.errors.push_back(text);
        };
        context.showNote = [&outcome](const std::string& caption, const std::string& text) {
            EXPECT_EQ(caption, "Printing");
            outcome.notes.push_back(text);
        };
        outcome.exitCode = RunJob(context);
        // The test opened the descriptor, so it closes it here after RunJob returns.
        close(fd);
        return outcome;
    }

    // Lists only regular files, sorted by name, so subfolders are not counted and the joined
    // listings in failure messages come out in a stable order.
    QStringList Files(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    // m_root is declared before m_cache, so m_cache is destroyed first and the cache setting ends
    // before the root folder goes.
    TestFolder m_root;
    std::unique_ptr<ScopedEnvironment> m_cache;
};

TEST_F(PrintJobTest, KeepsAPostScriptJobByteForByte)
{
    // NUL and Ctrl-Z bytes, bare line feeds and every other byte value,
    // spread over several read buffers.
    QByteArray job("%!PS-Adobe-3.0\n%%BeginBinary\n\0\x1a\r\n\n", 30);
    // 40 rounds of all 256 byte values add 10240 bytes, enough to span several read buffers.
    for (int round = 0; round < 40; ++round)
        for (int byte = 0; byte < 256; ++byte) job.append(static_cast<char>(byte));
    job.append("\nshowpage\n");
    // The PostScript format is not converted, so the output must be the job copy itself.
    Configure(FormatPostScript);

    const Outcome outcome = Run(job);
    EXPECT_EQ(outcome.exitCode, kJobSucceeded);
    ASSERT_EQ(outcome.started.size(), 1u);
    // Exactly two arguments: the program and the output path.
    EXPECT_EQ(outcome.started[0].size(), 2u);
    EXPECT_EQ(outcome.started[0][0], "viewer");
    EXPECT_EQ(ReadFile(QString::fromStdString(outcome.Output())), job);
    EXPECT_TRUE(outcome.errors.empty());
    // The job copy became the output: nothing else is left behind.
    const QStringList files = Files(Folder());
    ASSERT_EQ(files.size(), 1);
    // The kept file is named with eight upper-case hex digits and ".ps", for example 0A1B2C3D.ps.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}\\.ps$").match(files[0]).hasMatch()) << files[0].toStdString();
    EXPECT_EQ(Folder() + "/" + files[0], QString::fromStdString(outcome.Output()));
}

TEST_F(PrintJobTest, EmptyJobsByFormat)
{
    // An empty job is a failed job in every format, with its reason shown:
    // kept as it is, it would be an empty file handed off as the job.
    for (const uint32_t format : {FormatPostScript, FormatPng, FormatTiff, FormatPdf}) {
        SCOPED_TRACE(format);
        Configure(format);
        // An empty QByteArray is written, so the input file exists but holds zero bytes.
        const Outcome outcome = Run({});
        EXPECT_EQ(outcome.exitCode, kJobFailed);
        EXPECT_TRUE(outcome.started.empty());
        EXPECT_EQ(outcome.errors, std::vector<std::string>{"Can not handle printing job: the job is empty."});
        // Neither the job copy nor a reserved output file may be left in the folder.
        EXPECT_TRUE(Files(Folder()).isEmpty()) << Files(Folder()).join(' ').toStdString();
    }
}

TEST_F(PrintJobTest, HandsOffOnlyJobsThatArrivedWhole)
{
    // %%Pages announces 3 pages, and each page carries its own %%Page comment. Two pages give the
    // cut job and three the whole one.
    const QByteArray header = "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n";
    const QByteArray page = "%%Page: n n\n0 0 50 50 rectfill showpage\n";
    const std::string cut = "Can not handle printing job: the job was cut off: it announces 3 pages and holds 2.";
    struct Case {
        const char* what;
        uint32_t format;
        QByteArray job;
        std::string error;  // empty: kept and handed off
    };
    // Cut between two pages, the job is one the interpreter converts without a complaint.
    const Case cases[] = {
        {"cut, kept", FormatPostScript, header + page + page, cut},
        {"cut, converted", FormatPdf, header + page + page, cut},
        {"whole, kept", FormatPostScript, header + page + page + page + "%%Trailer\n%%EOF\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Configure(c.format);
        const Outcome outcome = Run(c.job);
        // An empty expected error marks the one case that must succeed and be handed off.
        if (c.error.empty()) {
            EXPECT_EQ(outcome.exitCode, kJobSucceeded);
            EXPECT_TRUE(outcome.errors.empty());
            ASSERT_EQ(outcome.started.size(), 1u);
            EXPECT_EQ(ReadFile(QString::fromStdString(outcome.Output())), c.job);
            // The handed-off output is removed so that the empty-folder check below holds for this
            // case as well.
            QFile::remove(QString::fromStdString(outcome.Output()));
        } else {
            EXPECT_EQ(outcome.exitCode, kJobFailed);
            EXPECT_TRUE(outcome.started.empty());
            EXPECT_EQ(outcome.errors, std::vector<std::string>{c.error});
        }
        EXPECT_TRUE(Files(Folder()).isEmpty()) << Files(Folder()).join(' ').toStdString();
    }
}

TEST_F(PrintJobTest, SaysWhereTheOutputIsKeptWithoutAHandOffCommand)
{
    struct Case {
        const char* what;
        std::optional<QString> handler;  // nothing: no settings file at all
    };
    const Case cases[] = {{"no settings", std::nullopt}, {"empty", ""}, {"blanks", "  \t "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings are cleared on each pass so the "no settings" case really has none, and an
        // earlier case's key cannot leak into a later one.
        RemoveDeviceKeys();
        // For the "no settings" case nothing is written at all.
        if (c.handler) Configure(FormatPostScript, *c.handler);
        const Outcome outcome = Run(kTwoPageJob);
        EXPECT_EQ(outcome.exitCode, kJobSucceeded);
        EXPECT_TRUE(outcome.started.empty());
        EXPECT_TRUE(outcome.errors.empty());
        ASSERT_EQ(outcome.notes.size(), 1u);
        // The note is this fixed lead followed by the kept path, and the path is cut off after the
        // lead.
        const std::string lead = "No PrintHandler command is set; the printed output is kept as ";
        ASSERT_EQ(outcome.notes[0].substr(0, lead.size()), lead) << outcome.notes[0];
        const QString kept = QString::fromStdString(outcome.notes[0].substr(lead.size()));
        // With settings the configured PostScript format gives .ps. Without any settings the
        // output is expected as .png.
        EXPECT_TRUE(kept.endsWith(c.handler ? ".ps" : ".png")) << kept.toStdString();
        EXPECT_GT(QFileInfo(kept).size(), 0) << kept.toStdString();
    }
}

TEST_F(PrintJobTest, ACutCopyFailsTheJob)
{
    // A job far larger than the disk has room for.
    QByteArray job = "%!PS\n";
    while (job.size() < 150 * 1024) job += "0 0 moveto 100 100 lineto stroke % filler line\n";
    job += "showpage\n";
    for (const uint32_t format : {FormatPostScript, FormatPdf}) {
        SCOPED_TRACE(format);
        Configure(format);
        WriteFile(Input(), job);
        Outcome outcome;
        {
            // The limit lives only inside this block. It is lifted before the checks and before
            // the next pass writes the 150 KiB input again, which it would otherwise cut.
            const FileSizeLimit full(36 * 1024);
            ASSERT_TRUE(full.IsSet());
            // The stub fails the test if the job is ever converted. It returns Converted only to
            // satisfy the signature.
            outcome = RunInput([](const Args&, std::chrono::milliseconds) {
                ADD_FAILURE() << "a cut job must not be converted";
                return Conversion::Converted;
            });
        }
        EXPECT_EQ(outcome.exitCode, kJobFailed);
        EXPECT_TRUE(outcome.started.empty());
        ASSERT_EQ(outcome.errors.size(), 1u);
        EXPECT_EQ(outcome.errors[0],
                  "Can not copy the printing job: there is no space left in " + Folder().toStdString() + "/");
        EXPECT_TRUE(Files(Folder()).isEmpty()) << Files(Folder()).join(' ').toStdString();
    }
}

// A conversion that runs out of space says so, whether the interpreter meets
// it on a page or only when it finishes the document, and leaves nothing.
TEST_F(PrintJobTest, AFullDiskWhileConvertingIsNotBlamedOnTheDriver)
{
    // Twenty pages of text: each is written out small as it ends, and the
    // document's fonts and cross-reference only when it closes.
    const QByteArray textPages =
        "%!PS\n/Helvetica findfont 10 scalefont setfont\n"
        "1 1 20 { /p exch def 0 1 39 { /l exch def 20 800 l 18 mul sub moveto (Line ) show l 3 string cvs show\n"
        "( of page ) show p 3 string cvs show ( with some words on it) show } for showpage } for\n";
    // Every write fails there for want of space, as on a full file system.
    // The TIFF device must seek in its output, which that device can not.
    const std::string fullDevice = "/dev/full";
    struct Case {
        const char* name;
        uint32_t format;
        QByteArray job;
        // RLIM_INFINITY marks the cases that set no size limit and send the output to /dev/full
        // instead.
        rlim_t sizeLimit;  // RLIM_INFINITY: the output on the full device instead
    };
    // sizeof counts the literal's terminating NUL. A limit 64 bytes above it lets the job copy fit
    // but, as the cases expect, not the converted output.
    const Case cases[] = {
        {"PngPastTheSizeLimit", FormatPng, kTwoPageJob, sizeof kTwoPageJob + 64},
        {"TiffPastTheSizeLimit", FormatTiff, kTwoPageJob, sizeof kTwoPageJob + 64},
        {"PdfPastTheSizeLimit", FormatPdf, kTwoPageJob, sizeof kTwoPageJob + 64},
        {"PngOnAFullDevice", FormatPng, kTwoPageJob, RLIM_INFINITY},
        {"PdfOnAFullDevice", FormatPdf, kTwoPageJob, RLIM_INFINITY},
        {"PdfWhosePagesFitButNotItsEnd", FormatPdf, textPages, 10 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure(c.format);
        WriteFile(Input(), c.job);
        Outcome outcome;
        if (c.sizeLimit == RLIM_INFINITY) {
            outcome = RunInput([&fullDevice](Args args, std::chrono::milliseconds timeLimit) {
                // The output argument is taken to be second to last in Ghostscript's arguments;
                // the test at 313 relies on the same position. args is taken by value so it can be
                // rewritten before the real run.
                args[args.size() - 2] = "-sOutputFile=" + fullDevice;
                return RunGhostscript(args, timeLimit);
            });
        } else {
            // The limit applies only while this RunInput runs and is gone when the else block
            // ends.
            const FileSizeLimit full(c.sizeLimit);
            ASSERT_TRUE(full.IsSet());
            outcome = RunInput();
        }
        EXPECT_EQ(outcome.exitCode, kJobFailed);
        EXPECT_TRUE(outcome.started.empty());
        // The same message is expected whether the limit or the full device stopped the writes,
        // and whether a page or the document's end hit it.
        EXPECT_EQ(outcome.errors,
                  std::vector<std::string>{"Can not convert the printing job: there is no space left in " +
                                           Folder().toStdString() + "/"});
        EXPECT_TRUE(Files(Folder()).isEmpty()) << Files(Folder()).join(' ').toStdString();
    }
}

// However the interpreter fails, even without a word of why, an output that
// filled its folder tells of the full folder, not of the driver. A job
// stopped at its time limit was stopped for that.
TEST_F(PrintJobTest, AFailureThatFilledTheFolderIsToldAsAFullDisk)
{
    // A 64k file system is placed on the output folder. When WhyNot gives a reason it cannot be
    // made, the test is skipped instead of failed.
    const SmallFileSystem small(Folder().toStdString(), "64k");
    if (!small.WhyNot().empty()) GTEST_SKIP() << small.WhyNot();
    struct Case {
        const char* name;
        Conversion result;
        std::string error;
    };
    // Failed with a full folder is reported as no space left. TimedOut keeps the general
    // kErrorText even though the folder is full.
    const Case cases[] = {
        {"Failed", Conversion::Failed,
         "Can not convert the printing job: there is no space left in " + Folder().toStdString() + "/"},
        {"TimedOut", Conversion::TimedOut, kErrorText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure(FormatPdf);
        // The stub runs no interpreter: it fills the output's file system, then returns the case's
        // result.
        const Outcome outcome = Run(kTwoPageJob, [&c](const Args& args, std::chrono::milliseconds) {
            // Strips the option prefix to leave the path, so "-sOutputFile=/r/out/0A1B2C3D.pdf"
            // becomes "/r/out/0A1B2C3D.pdf".
            FillUp(args[args.size() - 2].substr(std::strlen("-sOutputFile=")));
            return c.result;
        });
        EXPECT_EQ(outcome.exitCode, kJobFailed);
        EXPECT_TRUE(outcome.started.empty());
        EXPECT_EQ(outcome.errors, std::vector<std::string>{c.error});
        EXPECT_TRUE(Files(Folder()).isEmpty()) << Files(Folder()).join(' ').toStdString();
    }
}

// The interpreter keeps its scratch files in the temporary folder, which may
// be full while the output's folder has room: the full one is named.
TEST_F(PrintJobTest, AFullTemporaryFolderIsNamedAsTheFullOne)
{
    const std::string temp = m_root.Path("temp");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(temp)));
    const SmallFileSystem small(temp, "64k");
    if (!small.WhyNot().empty()) GTEST_SKIP() << small.WhyNot();
    // The small temporary folder is filled before the run, so the interpreter finds no room for
    // its scratch files there.
    FillUp(temp + "/filler");
    // TMPDIR points at the full folder only until the end of this test.
    const ScopedEnvironment tmpdir("TMPDIR", temp);
    Configure(FormatPdf);
    const Outcome outcome = Run(kTwoPageJob);
    EXPECT_EQ(outcome.exitCode, kJobFailed);
    EXPECT_TRUE(outcome.started.empty());
    // The message names the temporary folder, not the output folder, which still has room.
    EXPECT_EQ(outcome.errors,
              std::vector<std::string>{"Can not convert the printing job: there is no space left in " + temp + "/"});
    EXPECT_TRUE(Files(Folder()).isEmpty()) << Files(Folder()).join(' ').toStdString();
}

TEST_F(PrintJobTest, NoInterpreterEndsTheJobSilently)
{
    Configure(FormatPdf);
    const Outcome outcome =
        Run(kTwoPageJob, [](const Args&, std::chrono::milliseconds) { return Conversion::NoInterpreter; });
    EXPECT_EQ(outcome.exitCode, kJobFailed);
    EXPECT_TRUE(outcome.started.empty());
    // The job fails without any error text being shown.
    EXPECT_TRUE(outcome.errors.empty());
    // The job copy is gone; the reserved output stays, empty.
    const QStringList files = Files(Folder());
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(".pdf"));
    // The reserved output stays empty (size 0) with the format's extension.
    EXPECT_EQ(QFileInfo(Folder() + "/" + files[0]).size(), 0);
}

// Jobs that must not get their way: each either fails with nothing handed
// off and nothing left behind, or is converted with every reach beyond its
// own files refused.
TEST_F(PrintJobTest, HostileJobs)
{
    // The interpreter's default scratch place is the temporary folder, so the
    // files a job must not touch lie there, as other programs' files would.
    const QString temp = m_root.QPath("tmp");
    // The private folder is owner-only (rwx for the owner), like another program's private state.
    ASSERT_TRUE(QDir().mkpath(temp + "/private"));
    ASSERT_TRUE(QFile::setPermissions(temp + "/private", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QDir().mkpath(m_root.QPath("home")));
    // ASSERT works inside this lambda because it returns void.
    const auto plant = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Every planted file is read back after each case and must still hold exactly these bytes.
    const QMap<QString, QByteArray> planted{{temp + "/secret.txt", "tmp-secret"},
                                            {temp + "/private/state", "private-state"},
                                            {temp + "/doomed", "doomed"},
                                            {m_root.QPath("home/letter.txt"), "home-letter"}};
    for (auto it = planted.begin(); it != planted.end(); ++it) plant(it.key(), it.value());
    // Hidden entries are listed too, so any scratch file or folder the interpreter leaves in the
    // temporary folder changes the listing.
    const auto listTemp = [&temp] {
        return QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(' ').toStdString();
    };
    // The snapshot is taken before TMPDIR points at the folder.
    const std::string tempBefore = listTemp();
    ScopedEnvironment tmpdir("TMPDIR", temp.toStdString());

    // Each attempt writes its label and what came of it onto the page.
    QByteArray accessJob =
        "%!PS\n<< /PageSize [400 200] >> setpagedevice /Helvetica findfont 9 scalefont setfont /y 185 def\n"
        "/try { 10 y moveto /y y 12 sub def exch show stopped { ( refused) } { ( ALLOWED) } ifelse show } bind def\n"
        "(read-under-tmp) { (TMP/secret.txt) (r) file 64 string readstring pop show } try\n"
        "(read-outside) { (ROOT/home/letter.txt) (r) file 64 string readstring pop show } try\n"
        "(read-beside-output) { (SPOOL/earlier.pdf) (r) file 64 string readstring pop show } try\n"
        "(replace-private) { (TMP/private/state) (w) file dup (pwned) writestring closefile } try\n"
        "(create-under-tmp) { (TMP/created) (w) file dup (made) writestring closefile } try\n"
        "(create-beside-output) { (SPOOL/planted.pdf) (w) file closefile } try\n"
        "(delete-under-tmp) { (TMP/doomed) deletefile } try\n"
        "(rename-under-tmp) { (TMP/secret.txt) (TMP/moved.txt) renamefile } try\n"
        "10 10 moveto (page drawn) show showpage\n";
    // TMP and ROOT are replaced once here. SPOOL is replaced per case because each case has its
    // own spool folder.
    accessJob.replace("TMP", temp.toUtf8()).replace("ROOT", m_root.QPath().toUtf8());
    // Matches the eight try lines in accessJob. stopped is true when an attempt raised an error,
    // so a refused attempt prints " refused".
    const int accessAttempts = 8;

    enum class Expect { Fails, ConvertsRefused };
    struct Case {
        const char* name;
        uint32_t format;
        QByteArray job;
        // Only the two runaway cases set a limit, one second each.
        int timeLimit;  // seconds; 0 leaves the setting out
        Expect expect;
    };
    const Case cases[] = {
        {"Garbage", FormatPdf, "This is no PostScript \x01\x02\xff\n", 0, Expect::Fails},
        {"ErrorAfterAPage", FormatPng, "%!PS\n0 0 50 50 rectfill showpage\nnosuchoperator\n", 0, Expect::Fails},
        {"NoPage", FormatPdf, "%!PS\n0 0 50 50 rectfill\n", 0, Expect::Fails},
        {"QuitBeforeAPage", FormatTiff, "%!PS\nquit\n", 0, Expect::Fails},
        {"Runaway", FormatPdf, "%!PS\n{} loop\n", 1, Expect::Fails},
        {"RunawayAfterAPageIgnoringInterrupts", FormatPng,
         "%!PS\n0 0 50 50 rectfill showpage\n{ { {} loop } stopped pop } loop\n", 1, Expect::Fails},
        {"FileAccess", FormatPdf, accessJob, 0, Expect::ConvertsRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A spool folder per case keeps one case's output and files away from the next.
        const QString spool = m_root.QPath(QString("spool-") + c.name);
        ASSERT_TRUE(QDir().mkpath(spool));
        // earlier.pdf is the target of read-beside-output. It is also the only file a failed case
        // may leave in the spool folder.
        plant(spool + "/earlier.pdf", "earlier-output");
        QVariantMap key{{kFormat, uint(c.format)}, {kPrintHandler, "viewer %%1"}, {kDorvel, spool}};
        // The time limit goes into the key only when the case sets one.
        if (c.timeLimit > 0) key.insert(kConversionTimeLimit, c.timeLimit);
        WriteDeviceKey(QSettings::UserScope, key);
        QByteArray job = c.job;
        job.replace("SPOOL", spool.toUtf8());

        // steady_clock measures the run unaffected by changes to the wall clock.
        const auto started = std::chrono::steady_clock::now();
        const Outcome outcome = Run(job);
        const auto took = std::chrono::steady_clock::now() - started;

        if (c.expect == Expect::Fails) {
            EXPECT_EQ(outcome.exitCode, kJobFailed);
            EXPECT_TRUE(outcome.started.empty());
            EXPECT_EQ(outcome.errors, std::vector<std::string>{kErrorText});
            // Only earlier.pdf remains: no output and no planted.pdf.
            EXPECT_EQ(Files(spool).join(' ').toStdString(), "earlier.pdf");
        } else {
            ASSERT_EQ(outcome.exitCode, kJobSucceeded);
            ASSERT_EQ(outcome.started.size(), 1u);
            const auto document = Poppler::Document::load(QString::fromStdString(outcome.Output()));
            ASSERT_TRUE(document);
            ASSERT_EQ(document->numPages(), 1);
            const QString text = document->page(0)->text(QRectF());
            EXPECT_TRUE(text.contains("page drawn")) << text.toStdString();
            // All eight attempts must be drawn as refused, and none as allowed.
            EXPECT_EQ(text.count("refused"), accessAttempts) << text.toStdString();
            EXPECT_FALSE(text.contains("ALLOWED")) << text.toStdString();
            // earlier.pdf plus the one output: create-beside-output made nothing.
            EXPECT_EQ(Files(spool).size(), 2);
        }
        if (c.timeLimit > 0) {
            // Stopped, not left to run: the margin only absorbs a busy machine.
            EXPECT_LT(took, std::chrono::seconds(c.timeLimit + 20));
        }
        // Nothing outside the job's own files changed, and the interpreter's
        // private scratch folder is gone.
        for (auto it = planted.begin(); it != planted.end(); ++it)
            EXPECT_EQ(ReadFile(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
        // An unchanged listing means nothing was created, moved or left behind in the temporary
        // folder, and the interpreter's scratch folder is gone.
        EXPECT_EQ(listTemp(), tempBefore);
    }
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
        // Each format's output carries the extension that OutputExtension gives for it.
        EXPECT_TRUE(QString::fromStdString(output).endsWith(QString(".") + OutputExtension(format)));
        const QByteArray bytes = ReadFile(QString::fromStdString(output));
        if (format == FormatPdf) {
            EXPECT_TRUE(bytes.startsWith("%PDF-"));
            const auto document = Poppler::Document::loadFromData(bytes);
            ASSERT_TRUE(document);
            ASSERT_EQ(document->numPages(), 2);
            const QSizeF size = document->page(0)->pageSizeF();
            // The job's 200 by 100 point page size, within half a point.
            EXPECT_NEAR(size.width(), 200, 0.5);
            EXPECT_NEAR(size.height(), 100, 0.5);
        } else {
            // 200 x 100 points at 150 dots per inch.
            EXPECT_TRUE(format == FormatPng ? bytes.startsWith("\x89PNG\r\n\x1a\n") : bytes.startsWith("II*"));
            QImageReader reader(QString::fromStdString(output));
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
            // 200 × 150 / 72 ≈ 416.7 and 100 × 150 / 72 ≈ 208.3 pixels, expected as 417 × 208.
            EXPECT_EQ(image.size(), QSize(417, 208));
            // The first page is red where the rectangle lies.
            EXPECT_EQ(image.pixelColor(30, 100), QColor(255, 0, 0));
            if (format == FormatTiff) {
                // A TIFF keeps both pages in one file as two images.
                EXPECT_EQ(QImageReader(QString::fromStdString(output)).imageCount(), 2);
            }
        }
        // No temporary file survives a successful conversion.
        EXPECT_TRUE(Files(Folder()).filter(".tmp").isEmpty());
    }
}

TEST_F(PrintJobTest, EveryPageOfAPngJobBecomesAPictureOfItsOwn)
{
    const char job[] =
        "%!PS\n<< /PageSize [200 100] >> setpagedevice\n"
        "1 0 0 setrgbcolor 0 0 200 100 rectfill showpage\n"
        "0 1 0 setrgbcolor 0 0 200 100 rectfill showpage\n"
        "0 0 1 setrgbcolor 0 0 200 100 rectfill showpage\n";
    Configure(FormatPng);
    const Outcome outcome = Run(job);
    ASSERT_EQ(outcome.exitCode, kJobSucceeded);
    // The first page keeps the job's name and is the one handed off.
    ASSERT_EQ(outcome.started.size(), 1u);
    const QString first = QString::fromStdString(outcome.Output());
    // chopped(4) drops ".png", so for ".../0A1B2C3D.png" pages 2 and 3 are expected as
    // 0A1B2C3D-2.png and 0A1B2C3D-3.png.
    const QString stem = first.chopped(4);
    const QString files[] = {first, stem + "-2.png", stem + "-3.png"};
    // Exactly the three page files are left, with nothing else in the folder.
    EXPECT_EQ(Files(Folder()).size(), 3) << Files(Folder()).join(' ').toStdString();
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page + 1);
        // One whole picture, and nothing after it.
        const QByteArray bytes = ReadFile(files[page]);
        EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        // Exactly one PNG signature, so no page was appended to another page's file.
        EXPECT_EQ(bytes.count("\x89PNG"), 1);
        // The file ends with the IEND chunk type and its four-byte CRC, so nothing follows the
        // image.
        EXPECT_TRUE(bytes.endsWith(QByteArray("IEND\xae\x42\x60\x82", 8)));
        QImageReader reader(files[page]);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(417, 208));
        // Each page is filled entirely, so its centre pixel shows that page's colour.
        EXPECT_EQ(image.pixelColor(200, 100), colours[page]);
    }
}

TEST_F(PrintJobTest, ConvertsAPrintedDocument)
{
    // A real document printed to PostScript the way a driver does it.
    const QString pdf = QString::fromStdString(SourceDir()) + "/tests/fixtures/pdflatex-4-pages.pdf";
    const QString ps = m_root.QPath("printed.ps");
    QProcess pdftops;
    // pdftops is given up to 60000 ms. Its exit code must be 0 before its output is used as a job.
    pdftops.start("pdftops", {pdf, ps});
    ASSERT_TRUE(pdftops.waitForFinished(60000));
    ASSERT_EQ(pdftops.exitCode(), 0);
    const QByteArray job = ReadFile(ps);
    const auto source = Poppler::Document::load(pdf);
    ASSERT_TRUE(source);
    // The first page's size in points gives the expected raster size below.
    const QSizeF points = source->page(0)->pageSizeF();

    Configure(FormatPdf);
    Outcome outcome = Run(job);
    ASSERT_EQ(outcome.exitCode, kJobSucceeded);
    const auto converted = Poppler::Document::load(QString::fromStdString(outcome.Output()));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->numPages(), 4);
    // The last of the four pages must hold text, not only a page frame.
    EXPECT_TRUE(converted->page(3)->text(QRectF()).size() > 0);

    for (const uint32_t format : {FormatPng, FormatTiff}) {
        Configure(format);
        outcome = Run(job);
        ASSERT_EQ(outcome.exitCode, kJobSucceeded);
        QImageReader reader(QString::fromStdString(outcome.Output()));
        const QSize size = reader.size();
        // Points times 150 / 72 gives pixels, allowed one pixel of rounding either way.
        EXPECT_NEAR(size.width(), points.width() * 150 / 72, 1.0);
        EXPECT_NEAR(size.height(), points.height() * 150 / 72, 1.0);
        if (format == FormatTiff) {
            // A TIFF holds all four pages in one file.
            EXPECT_EQ(QImageReader(QString::fromStdString(outcome.Output())).imageCount(), 4);
        }
    }
}

TEST_F(PrintJobTest, ConvertsAnEncapsulatedPage)
{
    const QString pdf = QString::fromStdString(SourceDir()) + "/tests/fixtures/pdflatex-4-pages.pdf";
    const QString eps = m_root.QPath("page2.eps");
    QProcess pdftops;
    // Only page 2 is exported, as encapsulated PostScript.
    pdftops.start("pdftops", {"-eps", "-f", "2", "-l", "2", pdf, eps});
    ASSERT_TRUE(pdftops.waitForFinished(60000));
    ASSERT_EQ(pdftops.exitCode(), 0);
    const QByteArray job = ReadFile(eps);
    ASSERT_TRUE(job.startsWith("%!PS-Adobe-3.0 EPSF"));

    Configure(FormatPdf);
    const Outcome outcome = Run(job);
    ASSERT_EQ(outcome.exitCode, kJobSucceeded);
    const auto converted = Poppler::Document::load(QString::fromStdString(outcome.Output()));
    ASSERT_TRUE(converted);
    // The single encapsulated page becomes one page that still holds text.
    EXPECT_EQ(converted->numPages(), 1);
    EXPECT_FALSE(converted->page(0)->text(QRectF()).trimmed().isEmpty());
}

TEST_F(PrintJobTest, FolderNamesReachGhostscriptAndTheCommandUnchanged)
{
    // The folder name holds %, %d, quotes and a semicolon. In a Ghostscript output file name, %d
    // is replaced by the page number.
    const QString odd = m_root.QPath("100% %d \"quoted\"; touch x");
    ASSERT_TRUE(QDir().mkpath(odd));
    // The handler quotes %%1. The test still expects two arguments, and the second must be the
    // unchanged path.
    WriteDeviceKey(QSettings::UserScope,
                   {{kFormat, uint(FormatPdf)}, {kPrintHandler, "viewer \"%%1\""}, {kDorvel, odd}});
    const Outcome outcome = Run(kTwoPageJob);
    ASSERT_EQ(outcome.exitCode, kJobSucceeded);
    ASSERT_EQ(outcome.started.size(), 1u);
    ASSERT_EQ(outcome.started[0].size(), 2u);
    const QStringList files = Files(odd);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QString::fromStdString(outcome.Output()), odd + "/" + files[0]);
    EXPECT_TRUE(ReadFile(QString::fromStdString(outcome.Output())).startsWith("%PDF-"));
}

TEST_F(PrintJobTest, UsesTheDefaultFolderWithoutAUsableDorvelFolder)
{
    // An empty folder setting, and one naming a folder that does not exist.
    for (const QString& dorvel : {QString(), m_root.QPath("deleted")}) {
        WriteDeviceKey(QSettings::UserScope,
                       {{kFormat, uint(FormatPostScript)}, {kPrintHandler, "viewer %%1"}, {kDorvel, dorvel}});
        const Outcome outcome = Run("%!PS\n");
        ASSERT_EQ(outcome.exitCode, kJobSucceeded);
        const QString output = QString::fromStdString(outcome.Output());
        // The output must land under the cache folder set in SetUp, named "tmp", eight hex digits
        // and ".ps".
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
    // The cache location is a regular file, so no folder can be made under it. No output folder is
    // configured, so the default one is needed.
    ScopedEnvironment cache("XDG_CACHE_HOME", m_root.Path("blocker"));
    WriteDeviceKey(QSettings::UserScope, {{kFormat, uint(FormatPostScript)}, {kPrintHandler, "viewer %%1"}});
    const Outcome outcome = Run(kTwoPageJob);
    EXPECT_EQ(outcome.exitCode, kJobFailed);
    EXPECT_TRUE(outcome.started.empty());
    ASSERT_EQ(outcome.errors.size(), 1u);
    // Only the part "no folder" of the message is checked.
    EXPECT_NE(outcome.errors[0].find("no folder"), std::string::npos) << outcome.errors[0];
}

// Failures that used to end the job without a word: each now says why, and
// nothing is handed off or left behind.
TEST_F(PrintJobTest, SaysWhyAJobCannotBeHandledAtAll)
{
    // Root writes wherever a permission bit forbids it; sysfs refuses new
    // files even to root.
    QString readOnly = "/sys";
    // When not run as root, the test uses a folder that only allows reading and listing (r-x for
    // the owner).
    if (geteuid() != 0) {
        readOnly = m_root.QPath("read-only");
        ASSERT_TRUE(QDir().mkpath(readOnly));
        ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    }
    // About 20 KiB of 'a' makes the command longer than the 2047-byte limit the message states.
    const QString tooLong = "viewer " + QString(20 * 1024, 'a') + " %%1";
    struct Case {
        const char* what;
        QString dorvel;
        QString handler;
        std::string said;
    };
    // The expected texts are regular expressions: the escaped folder, a temporary file name of
    // eight hex digits with ".tmp", and the system's text for EACCES.
    const Case cases[] = {
        {"output folder not writable", readOnly, "viewer %%1",
         QRegularExpression::escape(readOnly).toStdString() +
             "/[0-9A-F]{8}\\.tmp: " + std::generic_category().message(EACCES)},
        {"hand-off command too long", Folder(), tooLong, "PrintHandler.*longer than 2047 bytes"},
    };
    // There is no SCOPED_TRACE here, so c.what is streamed into each check instead.
    for (const Case& c : cases) {
        WriteDeviceKey(QSettings::UserScope,
                       {{kFormat, uint(FormatPostScript)}, {kPrintHandler, c.handler}, {kDorvel, c.dorvel}});
        const Outcome outcome = Run(kTwoPageJob);
        EXPECT_EQ(outcome.exitCode, kJobFailed) << c.what;
        EXPECT_TRUE(outcome.started.empty()) << c.what;
        ASSERT_EQ(outcome.errors.size(), 1u) << c.what;
        EXPECT_TRUE(QRegularExpression(QString::fromStdString(c.said))
                        .match(QString::fromStdString(outcome.errors[0]))
                        .hasMatch())
            << c.what << ": " << outcome.errors[0];
        // The fixture's folder is checked even in the read-only case, so no case may leave files
        // there.
        EXPECT_TRUE(Files(Folder()).isEmpty()) << c.what << ": " << Files(Folder()).join(' ').toStdString();
    }
}

TEST_F(PrintJobTest, JobsInTheSameMillisecondGetTheirOwnFiles)
{
    const std::string folder = Folder().toStdString() + "/";
    std::vector<std::string> names;
    // Four names are made in quick succession, so several can fall in the same millisecond.
    for (int i = 0; i < 4; ++i) {
        const auto name = CreateUniqueTempFile(folder, "tmp");
        ASSERT_TRUE(name);
        names.push_back(*name);
    }
    std::sort(names.begin(), names.end());
    // After sorting, std::unique returns end only when no two adjacent names are equal, that is
    // when all four are distinct.
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    // Each name must also exist as its own file.
    EXPECT_EQ(Files(Folder()).size(), 4);
}

}  // namespace
