// The tool controller's one rule for pending work, without a page view: a
// host that only records, a document with the recording fake library, and
// each tool window holding work. One table goes over window, event and
// answer and says what each leaves in the document and on screen.
#include "ChooserAnswerer.h"
#include "ColorLabel.h"
#include "DrawPreview.h"
#include "FakeSigningLibrary.h"
#include "InkText.h"
#include "MessageBox.h"
#include "PageMillimetres.h"
#include "PicturePreview.h"
#include "SettingsStore.h"
#include "SignaturePreview.h"
#include "TestFolder.h"
#include "TextPreview.h"
#include "ToolController.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QSettings>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Mode = CToolController::Mode;

constexpr int Yes = win::IDYES;
constexpr int No = win::IDNO;
constexpr int Cancel = win::IDCANCEL;

class NoPauses final : public quorvix::ISigningPause {
public:
    void Pause(int) override {}
};

// Answers every question with one answer and keeps the keys asked.
class Questions final : public IDocumentMessages {
public:
    int ShowDocumentMessage(const QString& key, unsigned flags) override
    {
        asked.push_back(key.toStdString());
        return (flags & win::MB_YESNOCANCEL) == win::MB_YESNOCANCEL ? answer : win::IDOK;
    }
    void ShowLibraryWarning(const QString&) override {}

    int answer = Yes;
    std::vector<std::string> asked;
};

class RecordingHost final : public IToolHost {
public:
    QWidget& ToolWindowParent() override { return page; }
    int ShownPage() const override { return shownPage; }
    float ShownZoom() const override { return 1.0f; }
    const quorvix::ViewSettings& Settings() const override { return settings; }
    void ShowEditedPage(ToolWindow window, int) override { shown.push_back(window); }
    quorvix::SignatureSigning Signing() override
    {
        quorvix::SignatureSigning signing;
        // A signature is sealed only with a key file.
        signing.m_strKeyFile = QStringLiteral("/keys/signer.pvk");
        signing.m_lines.m_bInsertTimeStamp = true;
        signing.m_stamp = [](quorvix::SignatureRequest& request) {
            request.m_strSigningHeader = QStringLiteral("header");
            request.m_strTimeStampLine = QStringLiteral("05.03.2024 14:07:09");
        };
        return signing;
    }

    QWidget page;
    int shownPage = 0;
    quorvix::ViewSettings settings;
    // The windows whose edit the view was asked to show, in turn.
    std::vector<ToolWindow> shown;
};

// The rectangle the text, signature and picture windows are dragged over.
const quorvix::MmRect kBox{20, 30, 100, 60};

class ToolControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.page.resize(800, 1000);
        host.page.show();
        QFile working(document.GetWorkingCopy());
        ASSERT_TRUE(working.open(QIODevice::WriteOnly));
        working.write("%PDF-1.4 document\n");
        working.close();
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(dir.QPath("red.png")));
    }

    // The window's tool, with work in it, on page 1 (from 0: 0).
    void GiveWork(ToolWindow window)
    {
        if (window == ToolWindow::Ink) {
            ASSERT_TRUE(tools.OpenInk(CToolController::InkMode::Draw, QSize(600, 800)));
            quorvix::AppendNewStroke(tools.Ink()->GetStrokes(), 2, 0)->m_pointArray = {{10, 10}, {20, 20}};
            return;
        }
        ASSERT_TRUE(tools.OpenRectangleTool(window));
        tools.StartRectangle(window, QPoint(kBox.left, kBox.top), 0);
        tools.GrowRectangle(window, QPoint(kBox.right, kBox.bottom));
        switch (window) {
            case ToolWindow::Text:
                tools.Text()->SetText(QStringLiteral("hello"));
                break;
            case ToolWindow::Signature:
                quorvix::AppendNewStroke(tools.Signature()->GetStrokes(), 2, 0)->m_pointArray = {{10, 10}, {20, 20}};
                break;
            case ToolWindow::Picture: {
                ChooserAnswerer chooser(dir.QPath("red.png"));
                tools.Picture()->OnOpenPicture();
                // The picture is read beside the window.
                ASSERT_TRUE(WaitWithEvents([&] { return tools.Picture()->HasPicture(); }));
                break;
            }
            case ToolWindow::Ink:
                break;
        }
    }

    // The library's writes, by export, the signature's ink marked.
    std::vector<std::string> Written() const
    {
        std::vector<std::string> written;
        for (const FakeCall& call : fake.calls) {
            if (call.name == "InsertInk") written.push_back(call.args[3] == "1" ? "signature" : "ink");
            if (call.name == "InsertText") written.push_back("text");
            if (call.name == "InsertImage") written.push_back("picture");
        }
        return written;
    }
    // The page (from 1) each write went to.
    std::vector<std::string> WrittenPages() const
    {
        std::vector<std::string> pages;
        for (const FakeCall& call : fake.calls) {
            if (call.name == "InsertInk") pages.push_back(call.args[2].toStdString());
            if (call.name == "InsertText") pages.push_back(call.args[11].toStdString());
            if (call.name == "InsertImage") pages.push_back(call.args[8].toStdString());
        }
        return pages;
    }

    TestFolder dir;
    NoPauses noPauses;
    quorvix::ScopedFake<quorvix::ISigningPause> pauseFake{noPauses};
    Questions questions;
    CQuorvixDocument document{questions, dir.QPath()};
    FakeSigningLibrary& fake = UseFakeLibrary(document);
    RecordingHost host;
    CToolController tools{host, document, questions};
};

const char* NameOf(ToolWindow window)
{
    switch (window) {
        case ToolWindow::Ink:
            return "ink";
        case ToolWindow::Text:
            return "text";
        case ToolWindow::Signature:
            return "signature";
        case ToolWindow::Picture:
            return "picture";
    }
    return "";
}

// The tool's own question, and what Yes writes.
std::string QuestionOf(ToolWindow window)
{
    switch (window) {
        case ToolWindow::Ink:
            return "VD22";
        case ToolWindow::Text:
            return "VD19";
        case ToolWindow::Signature:
            return "VD20";
        case ToolWindow::Picture:
            return "VD21";
    }
    return "";
}

std::vector<std::string> WrittenBy(ToolWindow window)
{
    // A signature's time-stamp line goes below it.
    if (window == ToolWindow::Signature) return {"signature", "text"};
    return {NameOf(window)};
}

// What the document's own question ("Save changes?") does when a document
// opens or the program ends: Yes writes the work, No lets it go with the
// document, Cancel leaves everything.
void DocumentQuestion(CToolController& tools, Questions& questions)
{
    if (!tools.HasPendingContent()) return;
    questions.asked.push_back("MD1");
    if (questions.answer == Cancel) return;
    if (questions.answer == Yes && !tools.WritePending()) return;
    tools.LeaveDocument();
}

struct Event {
    const char* name;
    std::function<void(CToolController&, Questions&, ToolWindow)> run;
    // The question asked for the window; empty for its own question.
    std::function<std::string(ToolWindow)> question;
    // The tool after Yes and No.
    std::function<int(ToolWindow)> modeAfter;
};

TEST_F(ToolControllerTest, EveryWindowAsksOnEveryEventAndDoesWhatTheAnswerSays)
{
    const auto own = [](ToolWindow window) { return QuestionOf(window); };
    const Event events[] = {
        {"another tool",
         [](CToolController& t, Questions&, ToolWindow w) {
             if (w == ToolWindow::Ink)
                 t.OpenRectangleTool(ToolWindow::Text);
             else
                 t.OpenInk(CToolController::InkMode::Draw, QSize(600, 800));
         },
         own, [](ToolWindow w) { return w == ToolWindow::Ink ? Mode::TOOL_TEXT : Mode::TOOL_INK; }},
        {"Hand", [](CToolController& t, Questions&, ToolWindow) { t.TakeViewTool(Mode::TOOL_HAND); }, own,
         [](ToolWindow) { return Mode::TOOL_HAND; }},
        {"Loupe", [](CToolController& t, Questions&, ToolWindow) { t.TakeViewTool(Mode::TOOL_LOUPE); }, own,
         [](ToolWindow) { return Mode::TOOL_LOUPE; }},
        {"Select", [](CToolController& t, Questions&, ToolWindow) { t.TakeViewTool(Mode::TOOL_SELECT); }, own,
         [](ToolWindow) { return Mode::TOOL_SELECT; }},
        {"page move",
         [](CToolController& t, Questions&, ToolWindow) {
             if (t.SettleAll(PendingOccasion::PageMove)) t.LeavePage();
         },
         [](ToolWindow w) { return w == ToolWindow::Ink ? std::string("VD18") : QuestionOf(w); },
         [](ToolWindow) { return Mode::TOOL_HAND; }},
        {"open or exit", [](CToolController& t, Questions& q, ToolWindow) { DocumentQuestion(t, q); },
         [](ToolWindow) { return std::string("MD1"); }, [](ToolWindow) { return Mode::TOOL_HAND; }},
    };
    for (ToolWindow window : kToolWindows) {
        for (const Event& event : events) {
            for (int answer : {Yes, No, Cancel}) {
                SCOPED_TRACE(testing::Message() << NameOf(window) << ", " << event.name << ", answer " << answer);
                tools.CloseAll();
                GiveWork(window);
                const int modeBefore = tools.ToolMode();
                ASSERT_TRUE(tools.HasPendingContent(window));
                fake.calls.clear();
                questions.asked.clear();
                questions.answer = answer;
                host.shown.clear();

                event.run(tools, questions, window);
                EXPECT_EQ(questions.asked, std::vector<std::string>{event.question(window)});
                if (answer == Cancel) {
                    // Nothing written, nothing lost, nothing moved.
                    EXPECT_TRUE(Written().empty());
                    EXPECT_TRUE(tools.HasPendingContent(window));
                    EXPECT_TRUE(tools.IsShown(window));
                    EXPECT_EQ(tools.ToolMode(), modeBefore);
                    continue;
                }
                // A written signature is told to the view once: a signing
                // process moves on one place per signature.
                EXPECT_EQ(std::count(host.shown.begin(), host.shown.end(), ToolWindow::Signature),
                          answer == Yes && window == ToolWindow::Signature ? 1 : 0);
                if (answer == Yes) {
                    EXPECT_EQ(Written(), WrittenBy(window));
                    // On the page the work was made on.
                    for (const std::string& page : WrittenPages()) EXPECT_EQ(page, "1");
                } else {
                    EXPECT_TRUE(Written().empty());
                }
                EXPECT_FALSE(tools.HasPendingContent(window));
                EXPECT_FALSE(tools.IsShown(window));
                // The window's work never waits unseen to be written later.
                EXPECT_FALSE(tools.HasPendingContent());
                EXPECT_EQ(tools.ToolMode(), event.modeAfter(window));
            }
        }
    }
}

// Only the ink window lies over the page in page pixels at 100 %: a zoom
// closes it, asking nothing while it is empty, and the other windows keep
// their work and their tool.
TEST_F(ToolControllerTest, AZoomClosesTheInkWindowAndLeavesTheOthers)
{
    ASSERT_TRUE(tools.OpenInk(CToolController::InkMode::Draw, QSize(600, 800)));
    GiveWork(ToolWindow::Text);
    questions.asked.clear();
    EXPECT_TRUE(tools.LeaveZoom());
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(tools.Ink(), nullptr);
    EXPECT_EQ(tools.ToolMode(), Mode::TOOL_TEXT);
    EXPECT_TRUE(tools.HasPendingContent(ToolWindow::Text));
}

TEST_F(ToolControllerTest, CancelLetsTheWorkGoUnasked)
{
    for (ToolWindow window : kToolWindows) {
        SCOPED_TRACE(NameOf(window));
        tools.CloseAll();
        GiveWork(window);
        fake.calls.clear();
        questions.asked.clear();
        tools.CloseAll();
        EXPECT_TRUE(questions.asked.empty());
        EXPECT_TRUE(Written().empty());
        EXPECT_FALSE(tools.HasPendingContent());
        EXPECT_EQ(tools.Window(window), nullptr);
        EXPECT_EQ(tools.ToolMode(), Mode::TOOL_HAND);
    }
}

// A key pressed and let go in the window, as the user types it.
void TypeKey(QWidget& window, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &release);
}

// The window's own tool chosen again, its own keys and icons, and a click
// beside its box leave its work where it lies and ask nothing: only a drag
// that makes a box moves it there, and it stays work that the next question
// is about, written on Yes under the box it lies in. Only the picture's
// Escape and Enter let it go, and nothing hidden is written later.
TEST_F(ToolControllerTest, AWindowKeepsItsWorkUntilItIsAskedAbout)
{
    const quorvix::MmRect moved{40, 80, 120, 110};
    const std::vector<ToolWindow> boxed{ToolWindow::Text, ToolWindow::Signature, ToolWindow::Picture};
    struct Case {
        const char* name;
        std::vector<ToolWindow> windows;
        std::function<void(CToolController&, ToolWindow)> run;
        bool kept;
        bool shown;
        quorvix::MmRect rect;
        // Asked about when the program ends, not at the next tool.
        bool atExit = false;
    };
    const Case cases[] = {
        {"its own tool again", boxed, [](CToolController& t, ToolWindow w) { t.OpenRectangleTool(w); }, true, true,
         kBox},
        {"its own tool again, then a drag", boxed,
         [&](CToolController& t, ToolWindow w) {
             t.OpenRectangleTool(w);
             t.StartRectangle(w, QPoint(moved.left, moved.top), 0);
             t.GrowRectangle(w, QPoint(moved.right, moved.bottom));
         },
         true, true, moved},
        {"a click beside the box", boxed,
         [](CToolController& t, ToolWindow w) { t.StartRectangle(w, QPoint(150, 200), 0); }, true, true, kBox},
        {"a drag that makes no box", boxed,
         [](CToolController& t, ToolWindow w) {
             t.StartRectangle(w, QPoint(150, 200), 0);
             t.GrowRectangle(w, QPoint(140, 190));
         },
         true, true, kBox},
        {"the signature's close icon",
         {ToolWindow::Signature},
         [](CToolController& t, ToolWindow) { t.Signature()->Button(CSignaturePreview::IDC_CLOSE)->clicked(); },
         true,
         false,
         kBox},
        {"Esc in the signature window",
         {ToolWindow::Signature},
         [](CToolController& t, ToolWindow) { TypeKey(*t.Signature(), Qt::Key_Escape); },
         true,
         false,
         kBox,
         true},
        {"Esc in the signature window, then Signature again",
         {ToolWindow::Signature},
         [](CToolController& t, ToolWindow w) {
             TypeKey(*t.Signature(), Qt::Key_Escape);
             t.OpenRectangleTool(w);
         },
         true,
         true,
         kBox},
        {"Escape in the picture window",
         {ToolWindow::Picture},
         [](CToolController& t, ToolWindow) { TypeKey(*t.Picture(), Qt::Key_Escape); },
         false,
         false,
         {}},
        {"Enter in the picture window",
         {ToolWindow::Picture},
         [](CToolController& t, ToolWindow) { TypeKey(*t.Picture(), Qt::Key_Return); },
         false,
         false,
         {}},
    };
    for (const Case& c : cases) {
        for (ToolWindow window : c.windows) {
            SCOPED_TRACE(testing::Message() << NameOf(window) << ", " << c.name);
            tools.CloseAll();
            GiveWork(window);
            const int mode = tools.ToolMode();
            fake.calls.clear();
            questions.asked.clear();
            questions.answer = Yes;

            c.run(tools, window);
            EXPECT_TRUE(questions.asked.empty());
            EXPECT_TRUE(Written().empty());
            EXPECT_EQ(tools.HasPendingContent(window), c.kept);
            EXPECT_EQ(tools.IsShown(window), c.shown);
            EXPECT_EQ(tools.ToolMode(), mode);
            if (c.kept) {
                EXPECT_EQ(tools.Rect(window), c.rect);
            }

            if (c.atExit)
                DocumentQuestion(tools, questions);
            else
                ASSERT_TRUE(tools.TakeViewTool(Mode::TOOL_HAND));
            if (c.kept) {
                EXPECT_EQ(questions.asked, std::vector<std::string>{c.atExit ? "MD1" : QuestionOf(window)});
                EXPECT_EQ(Written(), WrittenBy(window));
                for (const std::string& page : WrittenPages()) EXPECT_EQ(page, "1");
            } else {
                EXPECT_TRUE(questions.asked.empty());
                EXPECT_TRUE(Written().empty());
            }
            EXPECT_FALSE(tools.HasPendingContent());
        }
    }
}

TEST_F(ToolControllerTest, ASignatureGoesWhereItsBoxIsWithItsLinesUnderIt)
{
    GiveWork(ToolWindow::Signature);
    tools.Signature()->OnAccept();
    ASSERT_EQ(Written(), (std::vector<std::string>{"signature", "text"}));
    // Stroke points 10 and 20 in the box's pixels, from its corner at 20 mm, 30 mm.
    const FakeCall& ink = fake.calls[std::size_t(
        std::find_if(fake.calls.begin(), fake.calls.end(), [](const FakeCall& c) { return c.name == "InsertInk"; }) -
        fake.calls.begin())];
    const int left = quorvix::PixelToPoint(quorvix::MmToPixels(kBox.left, 1.0) + 10);
    const int top = quorvix::PixelToPoint(quorvix::MmToPixels(kBox.top, 1.0) + 10);
    EXPECT_TRUE(ink.args[4].startsWith(QStringLiteral("x%1y%2l0").arg(left).arg(top))) << ink.args[4].toStdString();
    const FakeCall& line = fake.calls.back();
    ASSERT_EQ(line.name, "InsertText");
    EXPECT_EQ(line.args.mid(2, 4), (QStringList{"20", "60", "100", "80"}));
    EXPECT_EQ(line.args[12], "05.03.2024 14:07:09");
    // Written, the window waits parked for the next rectangle.
    EXPECT_FALSE(tools.HasPendingContent());
    EXPECT_TRUE(tools.Rect(ToolWindow::Signature).IsRectEmpty());
    EXPECT_EQ(tools.Signature()->geometry(), QRect(0, 0, 1, 1));
}

TEST_F(ToolControllerTest, WorkThatCannotBeWrittenStaysAndTheUserIsTold)
{
    struct Case {
        const char* name;
        std::function<void(FakeSigningLibrary&)> arrange;
        std::vector<std::string> told;
        std::vector<ToolWindow> windows;
    };
    const std::vector<ToolWindow> every(std::begin(kToolWindows), std::end(kToolWindows));
    const Case cases[] = {
        {"protected", [](FakeSigningLibrary& f) { f.results["IsDocumentProtected"] = 1; }, {"VD23"}, every},
        {"no library", [](FakeSigningLibrary& f) { f.libraryMissing = true; }, {"TW1"}, every},
        // A signature that did not go in changes nothing, so it stays to be
        // tried again (ink, text and picture go without their export).
        {"no ink export",
         [](FakeSigningLibrary& f) { f.missing.insert("InsertInk"); },
         {"TW1"},
         {ToolWindow::Signature}},
    };
    for (const Case& c : cases) {
        for (ToolWindow window : c.windows) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << NameOf(window));
            FakeSigningLibrary& library = UseFakeLibrary(document);
            c.arrange(library);
            tools.CloseAll();
            GiveWork(window);
            questions.asked.clear();
            EXPECT_FALSE(tools.WritePending());
            EXPECT_EQ(questions.asked, c.told);
            EXPECT_TRUE(tools.HasPendingContent(window));
            // A tool change after Yes ends there too: the tool stays.
            const int mode = tools.ToolMode();
            questions.answer = Yes;
            EXPECT_FALSE(tools.TakeViewTool(Mode::TOOL_HAND));
            EXPECT_EQ(tools.ToolMode(), mode);
            EXPECT_TRUE(tools.HasPendingContent(window));
            // The window's own accept icon says so too, and the window stays
            // shown with its work for another try.
            questions.asked.clear();
            if (window == ToolWindow::Text) tools.Text()->OnAccept();
            if (window == ToolWindow::Signature) tools.Signature()->OnAccept();
            if (window == ToolWindow::Picture) tools.Picture()->OnAccept();
            if (window == ToolWindow::Ink) continue;
            EXPECT_EQ(questions.asked, c.told);
            EXPECT_TRUE(tools.HasPendingContent(window));
            EXPECT_TRUE(tools.IsShown(window));
        }
    }
}

}  // namespace

// The ink and picture windows take the settings the view read, not the
// store: made, reopened and after the settings dialog alike.
TEST_F(ToolControllerTest, TheInkAndPictureWindowsTakeTheHostsSettings)
{
    QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).clear();
    quorvix::CSettingsStore::WriteInt(QStringLiteral("PenWidth"), 9);
    quorvix::CSettingsStore::WriteInt(QStringLiteral("FitPicture"), 1);
    host.settings.m_nPenWidth = 5;
    host.settings.m_crPenColor = 0x0000FF;
    host.settings.m_bFitPicture = false;
    host.settings.m_strSizeMethod = QStringLiteral("2 - Bicubic spline");
    ASSERT_TRUE(tools.OpenInk(CToolController::InkMode::Draw, QSize(600, 800)));
    EXPECT_EQ(tools.Ink()->GetPenWidth(), 5);
    EXPECT_EQ(tools.Ink()->GetPenColor(), 0x0000FFu);
    ASSERT_TRUE(tools.OpenRectangleTool(ToolWindow::Picture));
    EXPECT_FALSE(tools.Picture()->GetFitPicture());
    EXPECT_EQ(tools.Picture()->GetSizeMethod(), 2);

    host.settings.m_nPenWidth = 3;
    host.settings.m_bKeepRatio = true;
    tools.ReloadSettings();
    EXPECT_EQ(tools.Ink()->GetPenWidth(), 3);
    EXPECT_TRUE(tools.Picture()->GetKeepRatio());
    host.settings.m_bFitPicture = true;
    ASSERT_TRUE(tools.OpenRectangleTool(ToolWindow::Picture));
    EXPECT_TRUE(tools.Picture()->GetFitPicture());
    QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).clear();
}

// The content lies in the controller: a window made later shows what its
// model holds, what the user types lands there, and it stays pending while
// the window is hidden.
TEST_F(ToolControllerTest, TheWindowsShowAndEditTheControllersModels)
{
    tools.TextModel().text = QStringLiteral("typed before");
    ASSERT_EQ(tools.Text(), nullptr);
    ASSERT_TRUE(tools.OpenRectangleTool(ToolWindow::Text));
    EXPECT_EQ(tools.Text()->GetEdit()->toPlainText(), QStringLiteral("typed before"));
    tools.Text()->GetEdit()->moveCursor(QTextCursor::End);
    tools.Text()->GetEdit()->insertPlainText(QStringLiteral("!"));
    EXPECT_EQ(tools.TextModel().text, QStringLiteral("typed before!"));
    tools.StartRectangle(ToolWindow::Text, QPoint(kBox.left, kBox.top), 0);
    tools.GrowRectangle(ToolWindow::Text, QPoint(kBox.right, kBox.bottom));
    EXPECT_EQ(tools.Content(ToolWindow::Text).rect, kBox);
    tools.Text()->hide();
    EXPECT_TRUE(tools.HasPendingContent(ToolWindow::Text));
    questions.answer = No;
    ASSERT_TRUE(tools.TakeViewTool(Mode::TOOL_HAND));
    EXPECT_TRUE(tools.TextModel().text.isEmpty());
}
