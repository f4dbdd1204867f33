// Signing a document in the view, end to end: a signature drawn with the
// mouse goes through the real signing library into the working copy with a
// record that validates with the private key file, and with the lines the
// settings ask for; a failed signature changes nothing; a signing process
// moves from slot to slot.
#include "ChildView.h"
#include "ChooserAnswerer.h"
#include "ColorLabel.h"
#include "FakeSigningLibrary.h"
#include "FakeSntpServer.h"
#include "FixedClock.h"
#include "FrameWithView.h"
#include "KeyFileMaker.h"
#include "LanguageTexts.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "Modal.h"
#include "PageFixture.h"
#include "PageInk.h"
#include "PdfFixtures.h"
#include "ProgramFolder.h"
#include "QuorvixApp.h"
#include "SignatureConfigXml.h"
#include "SignaturePreview.h"
#include "SignatureWriter.h"
#include "SigningProgramFolder.h"
#include "TestFolder.h"
#include "TextPreview.h"
#include "TimeStamp.h"
#include "TimeStampTexts.h"
#include "ViewTestSupport.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <chrono>
#include <memory>
#include <random>

namespace {

QString PageText(const QString& pdf, int page)
{
    QProcess process;
    process.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class SigningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings("Zelvoran", "Quorvix").clear();
        keyFile = programFolder.KeyFile();
        document = folder.QPath("two.pdf");
        ASSERT_TRUE(pagefixture::WritePlain(document, {"First page", "Second page"}));
    }
    void TearDown() override
    {
        frame.reset();
        QSettings("Zelvoran", "Quorvix").clear();
    }

    CChildView& Build()
    {
        frame = MakeFrameWithView(app, view);
        frame->OpenDocumentInView(document);
        Settle();
        ChangeViewSettings(*view, {{"UseSntp", 0}});
        return *view;
    }

    void Settle() { ASSERT_TRUE(SettleView(*view)); }

    void Mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    }

    // Opens the signature window over a rectangle of a page and writes a
    // zigzag into it with the mouse.
    CSignaturePreview& DrawSignature(int page, quorvix::MmRect rc)
    {
        view->GotoPage(page);
        Settle();
        view->OnCmdMsg(ID_TOOL_SIGNATURE);
        view->Tools().SetOverlayPage(page);
        view->Tools().SetRect(ToolWindow::Signature, rc);
        Settle();
        CSignaturePreview& window = *view->Tools().Signature();
        WriteZigzag(window);
        return window;
    }

    // Drags a rectangle over the shown page with the tool in force, as the
    // user does with the mouse.
    void DragBox(const quorvix::MmRect& rc)
    {
        DragBoxOnPage(*view, rc);
        Settle();
    }

    // The moment every signature of the tests is made.
    const std::chrono::system_clock::time_point signedAt = std::chrono::sys_days{std::chrono::March / 5 / 2024} +
                                                           std::chrono::hours(13) + std::chrono::minutes(7) +
                                                           std::chrono::seconds(9);
    FixedClock clock{signedAt};
    // The lines the computer's clock gives a signature made then.
    quorvix::TimeStampLines LocalLines(const quorvix::TimeStampIdentity& identity = {}) const
    {
        return quorvix::LocalClockLines(std::chrono::system_clock::to_time_t(signedAt), identity);
    }

    SigningProgramFolder programFolder{5};
    TestFolder folder;
    QString keyFile;
    QString document;
    CQuorvixApp app;
    std::unique_ptr<CMainFrame> frame;
    CChildView* view = nullptr;
    std::vector<QString> boxes;
    // The answers to "Save changes?" and to "The entered signature is not
    // saved…"; every other question is answered No.
    int saveChangesAnswer = win::IDNO;
    int signatureAnswer = win::IDNO;
    MessageBoxRecorder boxRecorder{[this](const win::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        if (request.text == quorvix::BuiltInMessage(QStringLiteral("VD20"))) return signatureAnswer;
        return request.text == quorvix::BuiltInMessage(QStringLiteral("MD1")) ? saveChangesAnswer : win::IDNO;
    }};
    // The signing waits pass at once.
    struct NoPause final : quorvix::ISigningPause {
        void Pause(int) override {}
    } noPause;
    quorvix::ScopedFake<quorvix::ISigningPause> pauseFake{noPause};
};

// Sends the time stamp to the test's own server.
class TimeServerAt final : public quorvix::ITimeServer {
public:
    explicit TimeServerAt(uint16_t port) : m_port(port) {}
    uint16_t Port() override { return m_port; }

private:
    uint16_t m_port;
    quorvix::ScopedFake<quorvix::ITimeServer> m_fake{*this};
};

TEST_F(SigningTest, SignatureGoesOnItsRectanglesPageWithARecordThatValidates)
{
    CChildView& v = Build();
    ChangeViewSettings(v, {{"InsertIdentificator", 1}, {"SignatureID", QStringLiteral("Lab 3")}});
    const quorvix::MmRect rc{30, 60, 110, 100};
    CSignaturePreview& window = DrawSignature(1, rc);
    ASSERT_EQ(window.GetStrokes().GetCount(), 1);
    // The user looks at the first page again before accepting.
    v.GotoPage(0);
    Settle();
    window.OnAccept();

    EXPECT_TRUE(v.Document().IsSigned());
    EXPECT_TRUE(v.Document().IsModified());
    EXPECT_EQ(window.GetStrokes().GetCount(), 0);
    EXPECT_TRUE(v.Tools().Rect(ToolWindow::Signature).IsRectEmpty());
    EXPECT_EQ(v.Document().History().GetSize(), 2);
    EXPECT_TRUE(boxes.empty());

    const QString working = v.Document().GetWorkingCopy();
    EXPECT_EQ(fixtures::QpdfCheck(working.toStdString()), "");
    CSigningLibrary& library = v.Document().SigningLibrary();
    EXPECT_EQ(library.GetSignaturesCount(working, ""), 1);
    EXPECT_EQ(library.IsSignatureValid(working, 1, "", keyFile), 1);
    const quorvix::TimeStampLines lines = LocalLines({true, QStringLiteral("Lab 3")});
    const QString header = library.GetSignatureDate(working, 1, "", keyFile).value_or("");
    EXPECT_TRUE(header.endsWith(" GMT (internal PC clock)")) << header.toStdString();
    EXPECT_EQ(header, lines.m_strSigningHeader);

    // Ink and lines on the second page, where the rectangle was drawn.
    EXPECT_GT(DarkPixels(working, 1, rc), DarkPixels(document, 1, rc) + 20);
    EXPECT_EQ(DarkPixels(working, 0, rc), DarkPixels(document, 0, rc));
    const QString second = PageText(working, 2);
    EXPECT_TRUE(second.contains(lines.m_strTimeStampLine)) << second.toStdString();
    EXPECT_TRUE(lines.m_strTimeStampLine.endsWith(" \\ Lab 3")) << lines.m_strTimeStampLine.toStdString();
    EXPECT_FALSE(second.contains("internal PC clock"));
    EXPECT_FALSE(PageText(working, 1).contains("Lab 3"));

    // A second signature gets a record of its own.
    DrawSignature(0, {20, 20, 100, 60}).OnAccept();
    EXPECT_EQ(library.GetSignaturesCount(working, ""), 2);
    EXPECT_EQ(library.IsSignatureValid(working, 2, "", keyFile), 1);
    EXPECT_EQ(library.IsSignatureValid(working, 1, "", keyFile), 1);
}

// A signature still in its window before another document opens or the
// program ends is asked about by its own question first: Yes writes it by
// the signing road, and "Save changes?" then saves the document with it.
TEST_F(SigningTest, YesToTheSignaturesQuestionWritesItBeforeTheDocumentIsSaved)
{
    const QString other = folder.QPath("other.pdf");
    ASSERT_TRUE(pagefixture::WritePlain(other, {"Other"}));
    for (const bool exiting : {false, true}) {
        SCOPED_TRACE(exiting ? "exit" : "open");
        CChildView& v = Build();
        DrawSignature(0, {30, 40, 120, 80});
        const QString saved = folder.QPath(exiting ? "exit.pdf" : "open.pdf");
        boxes.clear();
        saveChangesAnswer = win::IDYES;
        signatureAnswer = win::IDYES;
        ChooserAnswerer chooser(saved);
        if (exiting)
            frame->close();
        else
            frame->OpenDocumentInView(other);
        signatureAnswer = win::IDNO;
        // The protection offer follows for the signed document, declined.
        EXPECT_EQ(boxes, (std::vector<QString>{quorvix::BuiltInMessage(QStringLiteral("VD20")),
                                               quorvix::BuiltInMessage(QStringLiteral("MD1")),
                                               quorvix::BuiltInMessage(QStringLiteral("VD4"))}));
        EXPECT_EQ(frame->isVisible(), !exiting);

        EXPECT_EQ(fixtures::QpdfCheck(saved.toStdString()), "");
        CSigningLibrary& library = v.Document().SigningLibrary();
        EXPECT_EQ(library.GetSignaturesCount(saved, ""), 1);
        EXPECT_EQ(library.IsSignatureValid(saved, 1, "", keyFile), 1);
        EXPECT_TRUE(PageText(saved, 1).contains(LocalLines().m_strTimeStampLine));
        frame.reset();
    }
}

// The window hidden with its close icon keeps its strokes and its box;
// chosen again, it shows them over that box, a new drag takes them to the
// next box, and the signature with its time-stamp line goes under the box
// the window shows.
TEST_F(SigningTest, TheTimeStampGoesUnderTheBoxTheWindowShows)
{
    CChildView& v = Build();
    v.OnCmdMsg(ID_TOOL_SIGNATURE);
    const quorvix::MmRect first{100, 150, 180, 190};
    DragBox(first);
    CSignaturePreview* window = v.Tools().Signature();
    ASSERT_TRUE(window && window->isVisible());
    WriteZigzag(*window);
    const QRect overFirst = window->geometry();
    window->Button(CSignaturePreview::IDC_CLOSE)->clicked();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(v.Tools().ToolMode(), CToolController::TOOL_SIGNATURE);
    EXPECT_EQ(SignatureStrokes(v), 1);

    v.OnCmdMsg(ID_TOOL_SIGNATURE);
    Settle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), overFirst);
    const quorvix::MmRect rc{30, 60, 110, 100};
    DragBox(rc);
    EXPECT_EQ(SignatureStrokes(v), 1);
    window->Button(CSignaturePreview::IDC_ACCEPT)->clicked();
    ASSERT_TRUE(v.Document().IsSigned());

    const QString working = v.Document().GetWorkingCopy();
    EXPECT_EQ(fixtures::QpdfCheck(working.toStdString()), "");
    EXPECT_GT(DarkPixels(working, 0, rc), DarkPixels(document, 0, rc) + 20);
    const quorvix::MmRect under{rc.left, rc.bottom, rc.right, rc.bottom + 8};
    EXPECT_GT(DarkPixels(working, 0, under), DarkPixels(document, 0, under) + 20);
    const quorvix::MmRect corner{0, 0, 80, 10};
    EXPECT_EQ(DarkPixels(working, 0, corner), DarkPixels(document, 0, corner));
    EXPECT_EQ(DarkPixels(working, 0, first), DarkPixels(document, 0, first));
    EXPECT_TRUE(PageText(working, 1).contains(LocalLines().m_strTimeStampLine));
}

// Text wider than its box is written as the box shows it: in the lines the
// box breaks it into, none of them past the box.
TEST_F(SigningTest, TextWiderThanItsBoxIsWrittenInTheBoxsLines)
{
    CChildView& v = Build();
    v.OnCmdMsg(ID_TOOL_TEXT);
    const quorvix::MmRect rc{30, 60, 90, 120};
    DragBox(rc);
    CTextPreview* text = v.Tools().Text();
    ASSERT_TRUE(text && text->isVisible());
    const QString typed = QStringLiteral("This is a long line of text that runs on past the right edge of its box");
    text->SetText(typed);
    text->GetAcceptButton()->clicked();

    const QString working = v.Document().GetWorkingCopy();
    EXPECT_EQ(fixtures::QpdfCheck(working.toStdString()), "");
    const QString written = PageText(working, 1).simplified();
    EXPECT_TRUE(written.contains(typed)) << written.toStdString();
    const quorvix::MmRect right{rc.right, rc.top, 210, rc.bottom};
    EXPECT_EQ(DarkPixels(working, 0, right), DarkPixels(document, 0, right));
}

TEST_F(SigningTest, SettingsChooseTheLinesWritten)
{
    struct Case {
        const char* what;
        bool timeStamp, identificator, customText;
        QStringList present;
        QStringList absent;
    };
    const Case cases[] = {
        {"identificator alone", false, true, false, {"Lab 3"}, {"Approved"}},
        {"custom text alone", false, false, true, {"Approved by QA"}, {"Lab 3"}},
        {"time stamp and custom text", true, false, true, {"Approved by QA"}, {"Lab 3"}},
    };
    for (const Case& c : cases) {
        CChildView& v = Build();
        ChangeViewSettings(v, {{"InsertTimeStamp", c.timeStamp ? 1 : 0},
                               {"InsertIdentificator", c.identificator ? 1 : 0},
                               {"InsertText", c.customText ? 1 : 0},
                               {"SignatureID", QStringLiteral("Lab 3")},
                               {"SignatureText", QStringLiteral("Approved by QA")}});
        DrawSignature(0, {30, 40, 120, 80}).OnAccept();
        ASSERT_TRUE(v.Document().IsSigned()) << c.what;
        const QString text = PageText(v.Document().GetWorkingCopy(), 1);
        for (const QString& s : c.present) EXPECT_TRUE(text.contains(s)) << c.what << ": " << text.toStdString();
        for (const QString& s : c.absent) EXPECT_FALSE(text.contains(s)) << c.what << ": " << text.toStdString();
        const QString stamp = LocalLines().m_strTimeStampLine.left(10);  // the date
        EXPECT_EQ(text.contains(stamp), c.timeStamp) << c.what;
        frame.reset();
    }
}

TEST_F(SigningTest, TimeServersAnswerStampsTheSignature)
{
    const quorvix::CNtpTime serverTime(4265791629u, 0);  // 06.03.2035 14:07:09 UTC, after the build
    sntptest::FakeSntpServer server([&](const sntptest::Bytes& request) -> std::optional<sntptest::Bytes> {
        return sntptest::GoodReply(request, serverTime);
    });
    const std::chrono::system_clock::time_point serverNow = std::chrono::sys_days{std::chrono::March / 6 / 2035} +
                                                            std::chrono::hours(14) + std::chrono::minutes(7) +
                                                            std::chrono::seconds(9);
    ASSERT_EQ(quorvix::CNtpTime::FromTimePoint(serverNow).GetSeconds(), serverTime.GetSeconds());
    // The computer's clock agrees with the server: no offset to round.
    FixedClock serverClock{serverNow};
    const quorvix::TimeStampLines lines = quorvix::WorldTimeLines(serverNow, {});
    TimeServerAt timeServer(server.Port());
    CChildView& v = Build();
    ChangeViewSettings(v, {{"UseSntp", 1}, {"SntpAddress", QStringLiteral("127.0.0.1")}});
    DrawSignature(0, {30, 40, 120, 80}).OnAccept();
    ASSERT_TRUE(v.Document().IsSigned());
    const QString header =
        v.Document().SigningLibrary().GetSignatureDate(v.Document().GetWorkingCopy(), 1, "", keyFile).value_or("");
    EXPECT_TRUE(header.endsWith(" GMT (World Time)")) << header.toStdString();
    EXPECT_EQ(header, lines.m_strSigningHeader);
    EXPECT_TRUE(PageText(v.Document().GetWorkingCopy(), 1).contains(lines.m_strTimeStampLine));
    EXPECT_TRUE(lines.m_strTimeStampLine.endsWith(" GMT")) << lines.m_strTimeStampLine.toStdString();
}

// The same view with a fake library, to make the library fail.
class FakeSigningTest : public SigningTest {
protected:
    FakeSigningLibrary& UseFake() { return UseFakeLibrary(view->Document()); }
    // A process of places begun by Sign Now from "signatures.xml" beside
    // the program.
    void SignNow(const std::vector<quorvix::SignatureSlot>& places)
    {
        WriteFile(programFolder.QPath("signatures.xml"), SignatureConfigXml(places));
        view->OnCmdMsg(ID_SIGN_NOW);
        Settle();
    }

    const QString nextSlot = QLatin1String(CSigningCommands::kNextSlotTimerName);
};

// Whichever way the user says to write the signature (its accept icon,
// Enter in its window, Yes to its question at a tool change), a signature
// that cannot go in is told once, in one box, and stays.
TEST_F(FakeSigningTest, FailedInkKeepsTheStrokesAndLeavesTheDocumentUnsigned)
{
    struct Case {
        const char* what;
        std::function<void(FakeSigningLibrary&)> arrange;
        std::vector<QString> boxes;
        bool inkTried = true;  // InsertInk was called
    };
    const QString notWritten =
        "The change could not be written into the document, which has been left as it was.\nThe temporary folder may "
        "be full.";
    const Case cases[] = {
        {"InsertInk fails", [](FakeSigningLibrary& l) { l.results["InsertInk"] = 0; }, {notWritten}},
        {"InsertInk throws", [](FakeSigningLibrary& l) { l.throwing.insert("InsertInk"); }, {notWritten}},
        {"document protected",
         [](FakeSigningLibrary& l) { l.results["IsDocumentProtected"] = 1; },
         {"The opened document is protected.\nPlease unprotect it before continue."},
         false},
        // Last: the key file is gone for good. Without one the record would
        // open with no key, so nothing is tried and the user is told where
        // the key file belongs.
        {"no key file",
         [this](FakeSigningLibrary&) {
             QFile::remove(keyFile);
             ASSERT_EQ(frame->FindSignatureKeyFile(), "");
         },
         {QStringLiteral("The signature cannot be sealed: there is no key file (.pvk or .puk) in the program "
                         "folder\n%1\nPut the key file there and start the program again. Nothing was written; "
                         "the signature is kept.")
              .arg(programFolder.QPath(QString()))},
         false},
    };
    struct Road {
        const char* name;
        std::function<void(CSignaturePreview&)> run;
        // Asked first.
        std::vector<QString> question;
    };
    const Road roads[] = {
        {"the accept icon",
         [](CSignaturePreview& w) { QTest::mouseClick(w.Button(CSignaturePreview::IDC_ACCEPT), Qt::LeftButton); },
         {}},
        // Typed where the user clicked last: into the window.
        {"Enter",
         [this](CSignaturePreview& w) {
             frame->activateWindow();
             ASSERT_TRUE(WaitWithEvents([this] { return frame->isActiveWindow(); }));
             w.setFocus();
             ASSERT_EQ(QApplication::focusWidget(), &w);
             QTest::keyClick(&w, Qt::Key_Return);
         },
         {}},
        {"Yes at a tool change",
         [this](CSignaturePreview&) { view->OnCmdMsg(ID_TOOL_TEXT); },
         {quorvix::BuiltInMessage(QStringLiteral("VD20"))}},
    };
    for (const Case& c : cases) {
        for (const Road& road : roads) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << road.name);
            CChildView& v = Build();
            FakeSigningLibrary& fake = UseFake();
            c.arrange(fake);
            ChangeViewSettings(v, {{"InsertText", 1}});
            SignNow({{10, 10, 60, 30, 1}, {10, 50, 60, 30, 2}});
            boxes.clear();
            const QByteArray before = ReadFile(v.Document().GetWorkingCopy().toStdString()).c_str();
            CSignaturePreview& window = DrawSignature(0, {30, 40, 120, 80});
            signatureAnswer = win::IDYES;
            road.run(window);
            signatureAnswer = win::IDNO;
            EXPECT_FALSE(v.Document().IsSigned());
            EXPECT_FALSE(v.Document().IsModified());
            EXPECT_EQ(window.GetStrokes().GetCount(), 1);
            // The window stays in sight for another try, and the tool stays.
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(v.Tools().ToolMode(), CToolController::TOOL_SIGNATURE);
            // The process stays on its place: no next one comes.
            EXPECT_FALSE(IsViewTimerArmed(v, nextSlot));
            EXPECT_FALSE(fake.CallNames().contains("InsertText"));
            EXPECT_EQ(fake.CallNames().contains("InsertInk"), c.inkTried);
            EXPECT_EQ(v.Document().History().GetSize(), 1);
            EXPECT_EQ(QByteArray(ReadFile(v.Document().GetWorkingCopy().toStdString()).c_str()), before);
            std::vector<QString> told = road.question;
            told.insert(told.end(), c.boxes.begin(), c.boxes.end());
            EXPECT_EQ(boxes, told);
            frame.reset();
        }
    }
}

TEST_F(FakeSigningTest, SigningProcessPlacesEachSlotAndEndsAfterTheLast)
{
    CChildView& v = Build();
    FakeSigningLibrary& fake = UseFake();
    SignNow({{10, 20, 60, 30, 2}, {15, 100, 50, 25, 1}});
    EXPECT_EQ(v.GetPageNum(), 1);
    EXPECT_EQ(v.Tools().OverlayPage(), 1);
    EXPECT_EQ(v.Tools().Rect(ToolWindow::Signature), (quorvix::MmRect{10, 20, 70, 50}));
    ASSERT_TRUE(v.Tools().Signature() && v.Tools().Signature()->isVisible());

    auto signSlot = [&] {
        CSignaturePreview& window = *v.Tools().Signature();
        Mouse(window, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
        Mouse(window, QEvent::MouseMove, {30, 20}, Qt::LeftButton);
        Mouse(window, QEvent::MouseButtonRelease, {40, 20}, Qt::NoButton);
        v.Tools().Apply(ToolWindow::Signature);
    };
    signSlot();
    EXPECT_TRUE(IsViewTimerArmed(v, nextSlot));
    FireViewTimer(v, nextSlot);
    Settle();
    EXPECT_EQ(v.GetPageNum(), 0);
    EXPECT_EQ(v.Tools().Rect(ToolWindow::Signature), (quorvix::MmRect{15, 100, 65, 125}));
    signSlot();
    EXPECT_FALSE(IsViewTimerArmed(v, nextSlot));
    // Each signature went on its slot's page.
    QStringList pages;
    for (const FakeCall& call : fake.calls)
        if (call.name == "InsertInk") pages << call.args[2];
    EXPECT_EQ(pages, (QStringList{"2", "1"}));

    // The process finished, Sign Now reads the file again: a slot beyond
    // the document's pages ends the new process with VD17.
    SignNow({{10, 20, 60, 30, 7}, {10, 20, 60, 30, 1}});
    EXPECT_EQ(boxes, std::vector<QString>{"Signature page number is not valid."});
    FireViewTimer(v, nextSlot);
    EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace

namespace {

TEST_F(SigningTest, FrameMovesArmTheInkRepositionOnlyWithAnInkOverlay)
{
    CChildView& v = Build();
    ASSERT_EQ(v.Tools().Ink(), nullptr);
    v.ArmOverlayTimer();
    EXPECT_FALSE(IsViewTimerArmed(v, CChildView::IDT_INK_REPOSITION));
}

}  // namespace
