// The signature file commands alone, over the bench's parts with the real
// signing library and a key file made for the test: what Capture writes and
// Load brings back, the files Load refuses and what it says of them, the
// question before a file is replaced, a write that fails, and when the two
// commands are enabled.
#include "ChooserAnswerer.h"
#include "ConcernParts.h"
#include "FileSizeLimit.h"
#include "MessageBoxRecorder.h"
#include "SignatureFileCommands.h"
#include "SignaturePreview.h"
#include "SigningProgramFolder.h"
#include "Stroke.h"
#include "StrokePoints.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Points = StrokePoints;

// Six warning texts, compared word for word with what the recorder caught; Texts() also checks
// each recorded box was an OK box with a warning icon.
const QString kCannotEncrypt = QStringLiteral("Cannot encrypt signature data");
const QString kNotValid = QStringLiteral("Signature file is not valid");
const QString kCannotSave = QStringLiteral("Cannot save the signature file.");
const QString kEmpty = QStringLiteral("The signature file is empty.");
const QString kCannotRead = QStringLiteral("The signature file cannot be read.");
const QString kIncomplete = QStringLiteral("The signature file is incomplete: it has been cut short or damaged.");

// Members are built in declaration order, so the key folder, bench and recorder exist before the
// commands are built from bench.Parts(); commands must stay declared after bench.
class SignatureFileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host gets the key file this folder made, so Capture and Load use the same key that
        // Seal and DecryptSignatureFile use in the tests.
        bench.host.keyFile = programFolder.KeyFile();
        bench.page.show();
    }

    // The signature window shown over a rectangle, with two strokes in it.
    CSignaturePreview& SignatureWithStrokes()
    {
        // The window goes on overlay page 0 over the rectangle {30, 40, 110, 80} before any
        // strokes are added to it.
        EXPECT_TRUE(bench.tools.OpenRectangleTool(ToolWindow::Signature));
        bench.tools.SetOverlayPage(0);
        bench.tools.SetRect(ToolWindow::Signature, {30, 40, 110, 80});
        CSignaturePreview& window = *bench.tools.Signature();
        // Two strokes of width 4 and colour 0x0000FF, with three and two points, so a round trip
        // has five distinct points for PointsOf to compare.
        quorvix::AppendNewStroke(window.GetStrokes(), 4, 0x0000FF)->m_pointArray = {{10, 12}, {40, 50}, {70, 20}};
        quorvix::AppendNewStroke(window.GetStrokes(), 4, 0x0000FF)->m_pointArray = {{100, 30}, {120, 60}};
        return window;
    }
    // A failed encryption yields an empty string through value_or, so callers can detect it with
    // isEmpty, as the invalid-files test does.
    QString Seal(const QString& ink)
    {
        return bench.document.SigningLibrary().EncryptSignatureFile(ink, programFolder.KeyFile()).value_or(QString());
    }
    // The update must be handled; a state left unset counts as disabled, so "never set" and "set
    // false" look the same here.
    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(commands.OnUpdateCmdUI(ui));
        return ui.m_enabled.value_or(false);
    }
    // Texts come back in the order the boxes were shown, so a vector comparison also checks order
    // and count.
    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const win::MessageBoxRequest& box : boxes.Asked()) {
            texts.push_back(box.text);
            EXPECT_EQ(box.flags, win::MB_OK | win::MB_ICONWARNING);
        }
        return texts;
    }

    SigningProgramFolder programFolder{31};
    TestFolder folder;
    ConcernBench bench;
    CSignatureFileCommands commands{bench.Parts()};
    // Every box is answered IDOK unless a test calls AnswerWith; Clear empties the record between
    // cases.
    MessageBoxRecorder boxes{win::IDOK};
    ChooserAnswerer chooser;
};

}  // namespace

// Capture asks one Save chooser with the "vrk" extension and shows no box; the file is the header
// line and then a record that decrypts to the window's raw ink text; Load then restores the same
// points.
TEST_F(SignatureFileCommandsTest, CaptureSealsTheStrokesWithTheHostsKeyAndLoadBringsThemBack)
{
    CSignaturePreview& window = SignatureWithStrokes();
    const Points drawn = PointsOf(window.GetStrokes());
    const QString path = folder.QPath("me.vrk");
    chooser.AnswerWith(path);
    ASSERT_TRUE(commands.OnCmdMsg(ID_CAPTURE_SIGNATURE_TO_FILE));
    ASSERT_EQ(chooser.Asked().size(), 1u);
    EXPECT_EQ(chooser.Asked()[0].kind, quorvix::BrowseRequest::Kind::Save);
    EXPECT_EQ(chooser.Asked()[0].defaultExtension, "vrk");
    EXPECT_TRUE(boxes.Asked().empty());

    const QByteArray bytes = ReadFile(path);
    ASSERT_TRUE(bytes.startsWith("signature\r\n"));
    // mid(11) skips "signature\r\n": nine letters plus CR and LF.
    const QString record = QString::fromUtf8(bytes.mid(11));
    EXPECT_EQ(bench.document.SigningLibrary().DecryptSignatureFile(record, programFolder.KeyFile()).value_or(QString()),
              window.GetRawInkText());

    // Clearing first means the points compared after Load can only have come from the file.
    window.Clear();
    ASSERT_TRUE(commands.OnCmdMsg(ID_LOAD_SIGNATURE_FROM_FILE));
    EXPECT_EQ(chooser.Asked().back().kind, quorvix::BrowseRequest::Kind::Open);
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_EQ(PointsOf(window.GetStrokes()), drawn);
}

// With the key file cleared, both a host without one and no host at all get the encryption warning
// before any chooser, and no file is written.
TEST_F(SignatureFileCommandsTest, CaptureWithoutAKeyFileSavesNothingAndSaysSo)
{
    struct Case {
        const char* what;
        bool withHost;
    };
    for (const Case& c : {Case{"a host without a key file", true}, Case{"no host", false}}) {
        SCOPED_TRACE(c.what);
        bench.host.keyFile.clear();
        CSignatureFileCommands target(bench.Parts(c.withHost));
        // The window is opened only on the first pass; the second pass reuses it, since the same
        // bench keeps it shown.
        if (!bench.tools.IsShown(ToolWindow::Signature)) SignatureWithStrokes();
        boxes.Clear();
        chooser.AnswerWith(folder.QPath("me.vrk"));
        target.OnCmdMsg(ID_CAPTURE_SIGNATURE_TO_FILE);
        EXPECT_EQ(Texts(), std::vector<QString>{kCannotEncrypt});
        EXPECT_TRUE(chooser.Asked().empty());
        EXPECT_FALSE(QFile::exists(folder.QPath("me.vrk")));
    }
}

TEST_F(SignatureFileCommandsTest, FilesThatAreNoSignatureFilesAreToldAndLeaveTheWindowAlone)
{
    CSignaturePreview& window = SignatureWithStrokes();
    const Points before = PointsOf(window.GetStrokes());
    const QByteArray record = Seal(window.GetRawInkText()).toUtf8();
    ASSERT_FALSE(record.isEmpty());
    // A valid header and record followed by 1 MiB of newlines: the content starts well-formed but
    // the file exceeds 1 MiB.
    QByteArray oversized = "signature\r\n" + record;
    oversized += QByteArray(1 << 20, '\n');
    struct Case {
        const char* what;
        QByteArray bytes;
        std::vector<QString> texts;
    };
    // Lengths are counted from the 11-byte header: 11 + 9 digits makes 20 characters, and 11 + 4
    // puts the zero byte at index 15. A record that decrypts to nothing expects no box at all.
    const Case cases[] = {
        {"20 characters", "signature\r\n123456789", {kNotValid}},
        {"a capital S", "Signature\r\n" + record, {kNotValid}},
        {"a zero byte at 15", "signature\r\nABCD" + QByteArray(1, '\0') + record, {kNotValid}},
        {"over 1 MiB", oversized, {kNotValid}},
        {"empty", QByteArray(), {kEmpty}},
        {"a record that decrypts to nothing", "signature\r\n" + Seal(QString()).toUtf8(), {}},
        // Cut anywhere, the record no longer holds whole blocks: the file is
        // at fault, not the key that would open it whole.
        {"cut in half", "signature\r\n" + record.left(record.size() / 2), {kIncomplete}},
        {"the last character cut", "signature\r\n" + record.chopped(1), {kIncomplete}},
        {"a character lost inside", "signature\r\n" + record.left(20) + record.mid(21), {kIncomplete}},
    };
    // Each case rewrites the same path and Load must leave the window's points exactly as before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        const QString path = folder.QPath("case.vrk");
        WriteFile(path, c.bytes);
        chooser.AnswerWith(path);
        commands.OnCmdMsg(ID_LOAD_SIGNATURE_FROM_FILE);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(PointsOf(window.GetStrokes()), before);
    }

    // A file that cannot be read (here a folder by that name) says so.
    boxes.Clear();
    // A folder with the file's name exists but cannot be read as a file, which gives the read
    // warning rather than the empty-file one.
    const QString folderPath = folder.QPath("folder.vrk");
    ASSERT_TRUE(QDir().mkpath(folderPath));
    chooser.AnswerWith(folderPath);
    commands.OnCmdMsg(ID_LOAD_SIGNATURE_FROM_FILE);
    EXPECT_EQ(Texts(), std::vector<QString>{kCannotRead});
    EXPECT_EQ(PointsOf(window.GetStrokes()), before);
}

// An existing file, as in every save chooser, is replaced only after the
// question: No leaves it as it was and shows the chooser again.
TEST_F(SignatureFileCommandsTest, CaptureAsksBeforeReplacingAFile)
{
    SignatureWithStrokes();
    const QString path = folder.QPath("kept.vrk");
    const QByteArray older("a file the user keeps");
    struct Case {
        const char* what;
        int answer;
        bool replaced;
    };
    // With No, the chooser comes back and its second answer cancels, so it is asked twice and the
    // old bytes stay. With Yes, it is asked once and the file now starts with the header.
    for (const Case& c : {Case{"No", win::IDNO, false}, Case{"Yes", win::IDYES, true}}) {
        SCOPED_TRACE(c.what);
        WriteFile(path, older);
        boxes.Clear();
        boxes.AnswerWith(c.answer);
        // The file is chosen once; a chooser shown again is cancelled.
        std::size_t turns = 0;
        // The first call returns the path and every later call cancels, so turns counts how often
        // the chooser was shown.
        chooser.AnswerWith([&](const quorvix::BrowseRequest&) -> std::optional<quorvix::BrowseAnswer> {
            if (turns++ > 0) return std::nullopt;
            return path;
        });
        commands.OnCmdMsg(ID_CAPTURE_SIGNATURE_TO_FILE);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].text, "kept.vrk already exists.\nDo you want to replace it?");
        // Only the button-type bits are compared, so an icon added to the question does not fail
        // the test.
        EXPECT_EQ(boxes.Asked()[0].flags & win::MB_TYPEMASK, win::MB_YESNO);
        EXPECT_EQ(turns, c.replaced ? 1u : 2u);
        const QByteArray now = ReadFile(path);
        if (c.replaced) {
            EXPECT_TRUE(now.startsWith("signature\r\n"));
        } else {
            // Digests of the old and current bytes must match, so the file was left untouched.
            EXPECT_EQ(QCryptographicHash::hash(now, QCryptographicHash::Sha256),
                      QCryptographicHash::hash(older, QCryptographicHash::Sha256));
        }
    }
}

TEST_F(SignatureFileCommandsTest, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    SignatureWithStrokes();
    const QString path = folder.QPath("me.vrk");
    WriteFile(path, QByteArray("the signature kept before"));
    chooser.AnswerWith(path);
    // Yes to replacing it.
    boxes.AnswerWith(win::IDYES);
    {
        // No file may grow beyond a few bytes while the command writes.
        const FileSizeLimit full(8);
        ASSERT_TRUE(full.IsSet());
        commands.OnCmdMsg(ID_CAPTURE_SIGNATURE_TO_FILE);
    }
    EXPECT_EQ(ReadFile(path), QByteArray("the signature kept before"));
    // The first box is the replace question; the second is the failed save.
    ASSERT_EQ(boxes.Asked().size(), 2u);
    EXPECT_EQ(boxes.Asked()[1].text, kCannotSave);
    EXPECT_EQ(boxes.Asked()[1].flags, win::MB_OK | win::MB_ICONWARNING);
    // Only me.vrk is left in the folder, so a failed write must leave no other file beside it.
    EXPECT_EQ(QDir(folder.QPath()).entryList(QDir::Files), QStringList{"me.vrk"}) << "no file left behind";
}

// Steps run in order, each on the state the last one left: no window, open and empty (Load only),
// one stroke added (both), then closed (neither).
TEST_F(SignatureFileCommandsTest, CommandsFollowTheSignatureWindow)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        bool capture, load;
    };
    const Step steps[] = {
        {"no window", [] {}, false, false},
        {"visible without strokes", [&] { bench.tools.OpenRectangleTool(ToolWindow::Signature); }, false, true},
        {"visible with strokes",
         [&] {
             quorvix::AppendNewStroke(bench.tools.Signature()->GetStrokes(), 2, 0)->m_pointArray = {{1, 1}, {5, 5}};
         },
         true, true},
        {"hidden", [&] { bench.tools.Signature()->OnClose(); }, false, false},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Enabled(ID_CAPTURE_SIGNATURE_TO_FILE), s.capture) << s.what;
        EXPECT_EQ(Enabled(ID_LOAD_SIGNATURE_FROM_FILE), s.load) << s.what;
    }
    // Hidden, Load asks for the file and then does nothing.
    chooser.AnswerWith(folder.QPath("none.vrk"));
    // Called while the window is hidden, Load still asks for a file but shows no box.
    commands.OnCmdMsg(ID_LOAD_SIGNATURE_FROM_FILE);
    // This is the chooser's first use in this test, so one request is the Load just made.
    EXPECT_EQ(chooser.Asked().size(), 1u);
    EXPECT_TRUE(boxes.Asked().empty());
}
