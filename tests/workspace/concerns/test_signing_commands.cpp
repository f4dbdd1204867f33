// The signing commands alone, over the parts the view lends them: Sign Now
// and Load Signature Configuration, each place of a process shown in turn,
// the pause before the next, and what a signature written now carries.
#include "ChooserAnswerer.h"
#include "CommandIds.h"
#include "ConcernParts.h"
#include "FixedClock.h"
#include "MessageBoxRecorder.h"
#include "ProgramFolder.h"
#include "SignatureConfigXml.h"
#include "SignatureWriter.h"
#include "SigningCommands.h"
#include "TestFolder.h"
#include "TimeStampTexts.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QSettings>
#include <QTimer>

#include <chrono>
#include <climits>
#include <optional>
#include <vector>

namespace {

using quorvix::SignatureSlot;

QString Builtin(const char* key)
{
    return quorvix::BuiltInMessage(QString::fromLatin1(key));
}

// What the user is told of a configuration file that is there and cannot be
// read.
QString Unreadable(const QString& path)
{
    return quorvix::FillIn(Builtin("SP3"), path);
}

class SigningCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings("Zelvoran", "Quorvix").clear();
        win::SetProgramFolderOverride(programFolder.QPath());
        bench.pages.pageCount = 5;
        bench.settings.m_bUseSntp = false;
        // The view's Signature tool command opens the signature window.
        bench.onCommand = [this](UINT id) {
            if (id == ID_TOOL_SIGNATURE && toolOpens) bench.tools.OpenRectangleTool(ToolWindow::Signature);
        };
    }
    void TearDown() override { win::SetProgramFolderOverride({}); }

    QString WriteConfig(const QString& path, const std::vector<SignatureSlot>& places)
    {
        WriteFile(path, SignatureConfigXml(places));
        return path;
    }
    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const win::MessageBoxRequest& r : boxes.Asked()) texts.push_back(r.text);
        return texts;
    }
    QTimer* NextSlotTimer() const
    {
        return bench.window.findChild<QTimer*>(QLatin1String(CSigningCommands::kNextSlotTimerName));
    }
    // The slot's page shown, the signature window over its rectangle, and
    // that rectangle brought into sight.
    void ExpectPlaced(const SignatureSlot& s)
    {
        const quorvix::MmRect rc{s.LeftMargin, s.TopMargin, s.LeftMargin + s.Width, s.TopMargin + s.Height};
        ASSERT_TRUE(bench.tools.Signature());
        EXPECT_EQ(bench.pages.shownPage, s.Page - 1);
        EXPECT_EQ(bench.tools.OverlayPage(), s.Page - 1);
        EXPECT_EQ(bench.tools.Rect(ToolWindow::Signature), rc);
        ASSERT_FALSE(bench.pages.scrolledTo.empty());
        EXPECT_EQ(bench.pages.scrolledTo.back(), rc);
    }

    TestFolder programFolder;
    TestFolder folder;
    ConcernBench bench;
    bool toolOpens = true;
    MessageBoxRecorder boxes{win::IDOK};
    ChooserAnswerer chooser;
    struct NoPause final : quorvix::ISigningPause {
        void Pause(int) override {}
    } noPause;
    quorvix::ScopedFake<quorvix::ISigningPause> pauseFake{noPause};
    CSigningCommands target{bench.Parts()};
};

TEST_F(SigningCommandsTest, LoadConfigurationBeginsAProcessFromThePickedFile)
{
    const std::vector<SignatureSlot> two = {{20, 30, 60, 25, 2}, {110, 30, 60, 25, 1}};
    struct Case {
        const char* what;
        std::optional<QByteArray> config;  // none: the chooser is cancelled
        bool readable;
        std::vector<QString> texts;
        bool placed;
    };
    const QString path = folder.QPath("picked.xml");
    const Case cases[] = {
        {"cancelled", std::nullopt, true, {}, false},
        // A folder by that name: there, and no file to read.
        {"a file that cannot be read", QByteArray(), false, {Unreadable(path)}, false},
        {"no valid slot", SignatureConfigXml({{20, 30, 0, 25, 1}}), true, {Builtin("VD16")}, false},
        {"two slots", SignatureConfigXml(two), true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bench.process.Drop();
        bench.commands.clear();
        boxes.Clear();
        QFile::remove(path);
        QDir(path).removeRecursively();
        if (c.config && c.readable) WriteFile(path, *c.config);
        if (!c.readable) {
            ASSERT_TRUE(QDir().mkpath(path));
        }
        chooser.AnswerWith(c.config ? std::optional<QString>(path) : std::nullopt);

        ASSERT_TRUE(target.OnCmdMsg(ID_LOAD_SIGNATURE_CONFIG));
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(bench.process.Current() != nullptr, c.placed);
        EXPECT_EQ(bench.commands, c.placed ? std::vector<UINT>{ID_TOOL_SIGNATURE} : std::vector<UINT>{});
        if (c.placed) ExpectPlaced(two[0]);
    }
    ASSERT_FALSE(chooser.Asked().empty());
    EXPECT_EQ(chooser.Asked().back().defaultExtension, "xml");

    // Enabled while the document has pages.
    for (const int pages : {0, 5}) {
        bench.pages.pageCount = pages;
        CCmdUI state(ID_LOAD_SIGNATURE_CONFIG);
        ASSERT_TRUE(target.OnUpdateCmdUI(state));
        EXPECT_EQ(*state.m_enabled, pages > 0);
    }
}

TEST_F(SigningCommandsTest, SignNowReadsSignaturesXmlOrAsksForAConfiguration)
{
    // None beside the program: SP1, then the chooser, whose file begins the
    // process.
    const SignatureSlot picked{15, 40, 50, 20, 3};
    chooser.AnswerWith(WriteConfig(folder.QPath("picked.xml"), {picked}));
    target.OnCmdMsg(ID_SIGN_NOW);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].text, Builtin("SP1"));
    EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONINFORMATION);
    EXPECT_EQ(chooser.Asked().size(), 1u);
    ExpectPlaced(picked);

    // Beside the program, but without a valid slot: VD16, and no chooser.
    bench.process.Drop();
    boxes.Clear();
    WriteConfig(programFolder.QPath("signatures.xml"), {{20, 30, 60, 0, 1}});
    target.OnCmdMsg(ID_SIGN_NOW);
    EXPECT_EQ(Texts(), std::vector<QString>{Builtin("VD16")});
    EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONWARNING);
    EXPECT_EQ(chooser.Asked().size(), 1u);
    EXPECT_EQ(bench.process.Current(), nullptr);

    // Beside the program, but unreadable: said so, and no chooser either.
    boxes.Clear();
    const QString unreadable = programFolder.QPath("signatures.xml");
    QFile::remove(unreadable);
    ASSERT_TRUE(QDir().mkpath(unreadable));
    target.OnCmdMsg(ID_SIGN_NOW);
    EXPECT_EQ(Texts(), std::vector<QString>{Unreadable(unreadable)});
    EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONWARNING);
    EXPECT_EQ(chooser.Asked().size(), 1u);
    EXPECT_EQ(bench.process.Current(), nullptr);
    ASSERT_TRUE(QDir(unreadable).removeRecursively());

    // With valid slots it begins at the first, without a word.
    boxes.Clear();
    const SignatureSlot first{20, 30, 60, 25, 2};
    WriteConfig(programFolder.QPath("signatures.xml"), {first, {20, 30, 60, 25, 4}});
    target.OnCmdMsg(ID_SIGN_NOW);
    EXPECT_TRUE(boxes.Asked().empty());
    ExpectPlaced(first);
}

TEST_F(SigningCommandsTest, SignNowDuringAProcessAsksHowToGoOn)
{
    const std::vector<SignatureSlot> three = {{10, 10, 40, 20, 1}, {10, 50, 40, 20, 2}, {10, 90, 40, 20, 3}};
    // Its first place pending, Sign Now shows it again without a question.
    bench.process.Begin(three);
    target.OnCmdMsg(ID_SIGN_NOW);
    EXPECT_TRUE(boxes.Asked().empty());
    ExpectPlaced(three[0]);

    struct Case {
        const char* what;
        int answer;
        int pending;  // -1: the process ended with its slots
    };
    const Case cases[] = {
        {"Yes goes on", win::IDYES, 1},
        {"No starts again", win::IDNO, 0},
        {"Cancel ends it", win::IDCANCEL, -1},
        {"closed some other way", win::IDOK, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bench.process.Begin(three);
        bench.process.Next();
        bench.commands.clear();
        bench.pages.scrolledTo.clear();
        boxes.Clear();
        boxes.AnswerWith(c.answer);
        target.OnCmdMsg(ID_SIGN_NOW);
        ASSERT_EQ(Texts(), std::vector<QString>{Builtin("SP2")});
        EXPECT_EQ(boxes.Asked()[0].flags, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        EXPECT_EQ(bench.process.CurrentIndex(), c.pending);
        if (c.pending >= 0) {
            ExpectPlaced(three[size_t(c.pending)]);
        } else {
            EXPECT_TRUE(bench.process.Slots().empty());
            EXPECT_TRUE(bench.commands.empty());
            EXPECT_TRUE(bench.pages.scrolledTo.empty());
        }
    }
}

TEST_F(SigningCommandsTest, PlaceSignatureSlotShowsThePendingPlace)
{
    struct Case {
        const char* what;
        SignatureSlot slot;
        bool toolOpens;
        bool movesAllowed;
        std::vector<QString> texts;
        bool placed;
        bool processKept;
    };
    const Case cases[] = {
        {"placed", {20, 250, 60, 30, 3}, true, true, {}, true, true},
        {"on the last page", {20, 30, 60, 30, 5}, true, true, {}, true, true},
        {"page beyond the count", {20, 30, 60, 30, 6}, true, true, {Builtin("VD17")}, false, false},
        {"page 0", {20, 30, 60, 30, 0}, true, true, {Builtin("VD17")}, false, false},
        {"the page move refused", {20, 30, 60, 30, 4}, true, false, {}, false, true},
        {"the Signature tool not opened", {20, 30, 60, 30, 2}, false, true, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bench.tools.CloseAll();
        bench.tools.SetOverlayPage(-1);
        bench.pages.shownPage = 0;
        bench.pages.moves.clear();
        bench.pages.scrolledTo.clear();
        bench.pages.movesAllowed = c.movesAllowed;
        bench.commands.clear();
        toolOpens = c.toolOpens;
        boxes.Clear();
        bench.process.Begin({c.slot});

        target.PlaceSignatureSlot();
        EXPECT_EQ(bench.commands, std::vector<UINT>{ID_TOOL_SIGNATURE});
        EXPECT_EQ(Texts(), c.texts);
        for (const win::MessageBoxRequest& r : boxes.Asked()) EXPECT_EQ(r.flags, win::MB_OK | win::MB_ICONWARNING);
        EXPECT_EQ(bench.process.Current() != nullptr, c.processKept);
        if (c.placed) {
            ExpectPlaced(c.slot);
            continue;
        }
        // Nothing placed: the overlay page and the page shown as they were.
        EXPECT_EQ(bench.tools.OverlayPage(), c.texts.empty() ? -1 : c.slot.Page - 1);
        EXPECT_EQ(bench.pages.shownPage, 0);
        EXPECT_TRUE(bench.tools.Rect(ToolWindow::Signature).IsRectEmpty());
        EXPECT_TRUE(bench.pages.scrolledTo.empty());
    }

    // Without a pending place, nothing is asked of the view.
    bench.process.Drop();
    bench.commands.clear();
    target.PlaceSignatureSlot();
    EXPECT_TRUE(bench.commands.empty());
}

// Margins near the largest number must not wrap round onto the page.
TEST_F(SigningCommandsTest, WildMarginsStayOffThePage)
{
    bench.process.Begin({{2147483000, 2147483000, 2147483000, 2147483000, 1}});
    target.PlaceSignatureSlot();
    const quorvix::MmRect rc{2147483000, 2147483000, INT_MAX, INT_MAX};
    EXPECT_EQ(bench.tools.Rect(ToolWindow::Signature), rc);
    EXPECT_EQ(bench.pages.scrolledTo, std::vector<quorvix::MmRect>{rc});
}

TEST_F(SigningCommandsTest, AWrittenSignatureArmsTheNextPlace)
{
    const std::vector<SignatureSlot> two = {{20, 30, 60, 25, 2}, {30, 40, 50, 20, 4}};
    bench.process.Begin(two);
    target.PlaceSignatureSlot();
    QTimer* timer = NextSlotTimer();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_FALSE(timer->isActive());

    target.OnSignatureWritten();
    EXPECT_EQ(bench.process.CurrentIndex(), 1);
    ASSERT_TRUE(timer->isActive());
    // Nothing moves until the pause is over.
    EXPECT_EQ(bench.pages.shownPage, 1);
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    ExpectPlaced(two[1]);

    // After the last place the process is finished: no next one comes.
    target.OnSignatureWritten();
    EXPECT_EQ(bench.process.Current(), nullptr);
    EXPECT_FALSE(timer->isActive());
    // Nor without a process at all.
    bench.process.Drop();
    target.OnSignatureWritten();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(SigningCommandsTest, SigningCarriesTheSettingsLinesAndTheHostsKeyFile)
{
    bench.settings.m_bInsertTimeStamp = false;
    bench.settings.m_bInsertIdentificator = true;
    bench.settings.m_bInsertText = true;
    bench.settings.m_strSignatureID = QStringLiteral("Lab 3");
    bench.settings.m_strSignatureText = QStringLiteral("Approved by QA");
    bench.settings.m_signFont.face = QStringLiteral("Courier");
    bench.settings.m_signFont.points = 14;
    bench.settings.m_signFont.bold = true;
    bench.settings.m_signFont.italic = true;
    bench.settings.m_signFont.color = 0x00FF00;
    bench.host.keyFile = QStringLiteral("/keys/signer.pvk");

    const quorvix::SignatureSigning signing = target.Signing();
    EXPECT_EQ(signing.m_strKeyFile, "/keys/signer.pvk");
    const quorvix::SignatureLineSettings& lines = signing.m_lines;
    EXPECT_FALSE(lines.m_bInsertTimeStamp);
    EXPECT_TRUE(lines.m_bInsertIdentificator);
    EXPECT_TRUE(lines.m_bInsertText);
    EXPECT_EQ(lines.m_strSignatureID, "Lab 3");
    EXPECT_EQ(lines.m_strSignatureText, "Approved by QA");
    EXPECT_EQ(lines.m_strSignFontFace, "Courier");
    EXPECT_EQ(lines.m_nSignFontSize, 14);
    EXPECT_TRUE(lines.m_bSignFontBold);
    EXPECT_TRUE(lines.m_bSignFontItalic);
    EXPECT_EQ(lines.m_crSignColor, 0x00FF00u);

    // Without the time server, the computer's clock stamps it, with the
    // identificator the settings give.
    const auto now = std::chrono::sys_days{std::chrono::March / 5 / 2024} + std::chrono::hours(13);
    FixedClock clock{now};
    quorvix::SignatureRequest request;
    signing.m_stamp(request);
    const quorvix::TimeStampLines expected =
        quorvix::LocalClockLines(std::chrono::system_clock::to_time_t(now), {true, QStringLiteral("Lab 3")});
    EXPECT_EQ(request.m_strSigningHeader, expected.m_strSigningHeader);
    EXPECT_EQ(request.m_strTimeStampLine, expected.m_strTimeStampLine);

    // A missing line is told in a warning box, in the interface language.
    signing.m_warn(QStringLiteral("No text line"));
    ASSERT_EQ(Texts(), std::vector<QString>{"No text line"});
    EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONWARNING);
    EXPECT_EQ(signing.m_textOf(QStringLiteral("VD17")), Builtin("VD17"));

    // A view made alone has no host, and so no key file.
    CSigningCommands alone(bench.Parts(false));
    EXPECT_EQ(alone.Signing().m_strKeyFile, "");
}

// The signature's callbacks may run after the view went: they then do
// nothing.
TEST_F(SigningCommandsTest, CallbacksOutlivingTheTargetDoNothing)
{
    quorvix::SignatureSigning signing;
    {
        CSigningCommands gone(bench.Parts());
        signing = gone.Signing();
    }
    quorvix::SignatureRequest request;
    signing.m_stamp(request);
    EXPECT_TRUE(request.m_strSigningHeader.isEmpty());
    signing.m_warn(QStringLiteral("No text line"));
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_EQ(signing.m_textOf(QStringLiteral("VD17")), Builtin("VD17"));
}

}  // namespace
