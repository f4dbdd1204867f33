// The tool controller's one rule for pending work, without a page view: a
// host that only records, a document with the recording fake library, and
// each tool window holding work. One table goes over window, event and
// answer and says what each leaves in the document and on screen.
#include "ChooserAnswerer.h"
#include "ColorLabel.h"
#include "DrawPreview.h"
#include "FakeSigningLibrary.h"
#include "FileSizeLimit.h"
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
#include <optional>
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
    explicit RecordingHost(Questions& questions) : m_questions(questions) {}

    QWidget& ToolWindowParent() override { return page; }
    int ShownPage() const override { return shownPage; }
    float ShownZoom() const override { return 1.0f; }
    const quorvix::ViewSettings& Settings() const override { return settings; }
    void ShowEditedPage(ToolWindow window, int) override { shown.push_back(window); }
    quorvix::SignatureSigning Signing() override
    {
        quorvix::SignatureSigning signing;
        // A signature is sealed only with a key file.
        signing.m_strKeyFile = keyFile;
        // What the signing road tells the user, among the questions and
        // messages in the order told.
        signing.m_warn = [this](const QString&) { m_questions.asked.push_back("signing warning"); };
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
    QString keyFile = QStringLiteral("/keys/signer.pvk");
    // The windows whose edit the view was asked to show, in turn.
    std::vector<ToolWindow> shown;

private:
    Questions& m_questions;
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
    RecordingHost host{questions};
    CToolController tools{host, document, questions};

    // What a command on the whole document asks (File Open, Exit, Save as
    // PDF, E-Mail, View, Protect), as those commands ask it: a signature or
    // picture with its own question, then the document's question ("Save
    // changes?") while edits are pending, the one just written on Yes among
    // them. Yes writes the work, No lets it go with the document, Cancel
    // leaves everything. True when the document went.
    bool LeaveTheDocument()
    {
        if (!tools.SettleBeforeDocumentCommand()) return false;
        if (document.IsModified() || tools.HasPendingContent()) {
            questions.asked.push_back("MD1");
            if (questions.answer == Cancel) return false;
            if (questions.answer == Yes && !tools.WritePending()) return false;
        }
        tools.LeaveDocument();
        return true;
    }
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

// What a command on the whole document asks about a window's work: a
// signature or picture by its own question, then the document's question
// for what Yes wrote; ink and text by the document's question alone.
std::vector<std::string> DocumentCommandQuestions(ToolWindow window, int answer)
{
    if (window != ToolWindow::Signature && window != ToolWindow::Picture) return {"MD1"};
    if (answer == Yes) return {QuestionOf(window), "MD1"};
    return {QuestionOf(window)};
}

struct Event {
    const char* name;
    std::function<void(ToolWindow)> run;
    // The questions asked for the window, by the answer given to each.
    std::function<std::vector<std::string>(ToolWindow, int)> questions;
    // The tool after Yes and No.
    std::function<int(ToolWindow)> modeAfter;
};

TEST_F(ToolControllerTest, EveryWindowAsksOnEveryEventAndDoesWhatTheAnswerSays)
{
    const auto own = [](ToolWindow window, int) { return std::vector<std::string>{QuestionOf(window)}; };
    const Event events[] = {
        {"another tool",
         [this](ToolWindow w) {
             if (w == ToolWindow::Ink)
                 tools.OpenRectangleTool(ToolWindow::Text);
             else
                 tools.OpenInk(CToolController::InkMode::Draw, QSize(600, 800));
         },
         own, [](ToolWindow w) { return w == ToolWindow::Ink ? Mode::TOOL_TEXT : Mode::TOOL_INK; }},
        {"Hand", [this](ToolWindow) { tools.TakeViewTool(Mode::TOOL_HAND); }, own,
         [](ToolWindow) { return Mode::TOOL_HAND; }},
        {"Loupe", [this](ToolWindow) { tools.TakeViewTool(Mode::TOOL_LOUPE); }, own,
         [](ToolWindow) { return Mode::TOOL_LOUPE; }},
        {"Select", [this](ToolWindow) { tools.TakeViewTool(Mode::TOOL_SELECT); }, own,
         [](ToolWindow) { return Mode::TOOL_SELECT; }},
        {"page move",
         [this](ToolWindow) {
             if (tools.SettleAll(PendingOccasion::PageMove)) tools.LeavePage();
         },
         [](ToolWindow w, int) { return std::vector<std::string>{w == ToolWindow::Ink ? "VD18" : QuestionOf(w)}; },
         [](ToolWindow) { return Mode::TOOL_HAND; }},
        {"open or exit", [this](ToolWindow) { LeaveTheDocument(); }, DocumentCommandQuestions,
         [](ToolWindow) { return Mode::TOOL_HAND; }},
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
                document.SetModified(false);

                event.run(window);
                EXPECT_EQ(questions.asked, event.questions(window, answer));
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
// that makes a box moves it there. Shown or hidden (the signature's close
// icon and Esc, the picture's Escape and Enter), it stays work that the next
// tool, page move or command on the document asks about by its own
// question: Yes writes it under the box it lies in, No lets it go, Cancel
// keeps it as it was.
TEST_F(ToolControllerTest, AWindowKeepsItsWorkUntilItIsAskedAbout)
{
    const quorvix::MmRect moved{40, 80, 120, 110};
    const std::vector<ToolWindow> boxed{ToolWindow::Text, ToolWindow::Signature, ToolWindow::Picture};
    struct Case {
        const char* name;
        std::vector<ToolWindow> windows;
        std::function<void(CToolController&, ToolWindow)> run;
        bool shown;
        quorvix::MmRect rect;
    };
    const Case cases[] = {
        {"its own tool again", boxed, [](CToolController& t, ToolWindow w) { t.OpenRectangleTool(w); }, true, kBox},
        {"its own tool again, then a drag", boxed,
         [&](CToolController& t, ToolWindow w) {
             t.OpenRectangleTool(w);
             t.StartRectangle(w, QPoint(moved.left, moved.top), 0);
             t.GrowRectangle(w, QPoint(moved.right, moved.bottom));
         },
         true, moved},
        {"a click beside the box", boxed,
         [](CToolController& t, ToolWindow w) { t.StartRectangle(w, QPoint(150, 200), 0); }, true, kBox},
        {"a drag that makes no box", boxed,
         [](CToolController& t, ToolWindow w) {
             t.StartRectangle(w, QPoint(150, 200), 0);
             t.GrowRectangle(w, QPoint(140, 190));
         },
         true, kBox},
        {"the signature's close icon",
         {ToolWindow::Signature},
         [](CToolController& t, ToolWindow) { t.Signature()->Button(CSignaturePreview::IDC_CLOSE)->clicked(); },
         false,
         kBox},
        {"Esc in the signature window",
         {ToolWindow::Signature},
         [](CToolController& t, ToolWindow) { TypeKey(*t.Signature(), Qt::Key_Escape); },
         false,
         kBox},
        {"Escape in the picture window",
         {ToolWindow::Picture},
         [](CToolController& t, ToolWindow) { TypeKey(*t.Picture(), Qt::Key_Escape); },
         false,
         kBox},
        {"Enter in the picture window",
         {ToolWindow::Picture},
         [](CToolController& t, ToolWindow) { TypeKey(*t.Picture(), Qt::Key_Return); },
         false,
         kBox},
        // Hidden, then its tool again: it shows over its box, and a drag
        // moves it.
        {"Esc, then Signature again",
         {ToolWindow::Signature},
         [](CToolController& t, ToolWindow w) {
             TypeKey(*t.Signature(), Qt::Key_Escape);
             t.OpenRectangleTool(w);
         },
         true,
         kBox},
        {"Escape, then Picture again, then a drag",
         {ToolWindow::Picture},
         [&](CToolController& t, ToolWindow w) {
             TypeKey(*t.Picture(), Qt::Key_Escape);
             t.OpenRectangleTool(w);
             t.StartRectangle(w, QPoint(moved.left, moved.top), 0);
             t.GrowRectangle(w, QPoint(moved.right, moved.bottom));
         },
         true,
         moved},
    };
    struct Later {
        const char* name;
        std::function<void()> run;
        std::function<std::vector<std::string>(ToolWindow, int)> questions;
    };
    const auto own = [](ToolWindow window, int) { return std::vector<std::string>{QuestionOf(window)}; };
    const Later laters[] = {
        {"a tool change", [this] { tools.TakeViewTool(Mode::TOOL_HAND); }, own},
        {"a page move",
         [this] {
             if (tools.SettleAll(PendingOccasion::PageMove)) tools.LeavePage();
         },
         own},
        {"a command on the document", [this] { LeaveTheDocument(); }, DocumentCommandQuestions},
    };
    for (const Case& c : cases) {
        for (ToolWindow window : c.windows) {
            for (const Later& later : laters) {
                for (int answer : {Yes, No, Cancel}) {
                    SCOPED_TRACE(testing::Message()
                                 << NameOf(window) << ", " << c.name << ", " << later.name << ", answer " << answer);
                    tools.CloseAll();
                    document.SetModified(false);
                    GiveWork(window);
                    const int mode = tools.ToolMode();
                    fake.calls.clear();
                    questions.asked.clear();
                    questions.answer = answer;

                    c.run(tools, window);
                    EXPECT_TRUE(questions.asked.empty());
                    EXPECT_TRUE(Written().empty());
                    EXPECT_TRUE(tools.HasPendingContent(window));
                    EXPECT_EQ(tools.IsShown(window), c.shown);
                    EXPECT_EQ(tools.ToolMode(), mode);
                    EXPECT_EQ(tools.Rect(window), c.rect);

                    later.run();
                    EXPECT_EQ(questions.asked, later.questions(window, answer));
                    if (answer == Cancel) {
                        EXPECT_TRUE(Written().empty());
                        EXPECT_TRUE(tools.HasPendingContent(window));
                        EXPECT_EQ(tools.IsShown(window), c.shown);
                        EXPECT_EQ(tools.Rect(window), c.rect);
                        EXPECT_EQ(tools.ToolMode(), mode);
                        continue;
                    }
                    if (answer == Yes) {
                        EXPECT_EQ(Written(), WrittenBy(window));
                        for (const std::string& page : WrittenPages()) EXPECT_EQ(page, "1");
                    } else {
                        EXPECT_TRUE(Written().empty());
                    }
                    EXPECT_FALSE(tools.HasPendingContent());
                    EXPECT_FALSE(tools.IsShown(window));
                }
            }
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

// Every road by which the user says to keep work (the document's Yes, Yes
// at a tool change, a page move, a zoom or a command on the document, and
// the window's accept icon) writes it through one path: when it cannot be
// written the user is told once, the work stays and the command ends.
TEST_F(ToolControllerTest, WorkThatCannotBeWrittenStaysAndTheUserIsTold)
{
    struct Case {
        const char* name;
        std::function<void(FakeSigningLibrary&)> arrange;
        std::vector<std::string> told;
        std::vector<ToolWindow> windows;
        // The temporary folder takes no file: the picture's own PNG cannot
        // be made.
        bool fullTemporaryFolder = false;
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
        {"no room for the picture's file", [](FakeSigningLibrary&) {}, {"TW1"}, {ToolWindow::Picture}, true},
        // The refusal itself says that nothing was written and the strokes
        // are kept: no second box.
        {"no key file",
         [this](FakeSigningLibrary&) { host.keyFile.clear(); },
         {"signing warning"},
         {ToolWindow::Signature}},
    };
    struct Road {
        const char* name;
        std::function<bool(ToolWindow)> run;
        // The question asked before; none for the accept icon and the
        // document's Yes, which were answered already.
        std::function<std::string(ToolWindow)> question;
        // The windows it reaches.
        std::function<bool(ToolWindow)> reaches;
    };
    const auto all = [](ToolWindow) { return true; };
    const auto own = [](ToolWindow w) { return QuestionOf(w); };
    const auto pageMove = [](ToolWindow w) { return w == ToolWindow::Ink ? std::string("VD18") : QuestionOf(w); };
    const Road roads[] = {
        {"the document's Yes", [this](ToolWindow) { return tools.WritePending(); },
         [](ToolWindow) { return std::string(); }, all},
        {"Yes at a tool change", [this](ToolWindow) { return tools.TakeViewTool(Mode::TOOL_HAND); }, own, all},
        {"Yes at a page move", [this](ToolWindow) { return tools.SettleAll(PendingOccasion::PageMove); }, pageMove,
         all},
        {"Yes at a zoom", [this](ToolWindow) { return tools.LeaveZoom(); }, pageMove,
         [](ToolWindow w) { return w == ToolWindow::Ink; }},
        {"Yes before a command on the document", [this](ToolWindow) { return tools.SettleBeforeDocumentCommand(); },
         own, [](ToolWindow w) { return w == ToolWindow::Signature || w == ToolWindow::Picture; }},
        {"the accept icon",
         [this](ToolWindow w) {
             if (w == ToolWindow::Text) tools.Text()->OnAccept();
             if (w == ToolWindow::Signature) tools.Signature()->OnAccept();
             if (w == ToolWindow::Picture) tools.Picture()->OnAccept();
             return false;
         },
         [](ToolWindow) { return std::string(); }, [](ToolWindow w) { return w != ToolWindow::Ink; }},
    };
    for (const Case& c : cases) {
        for (ToolWindow window : c.windows) {
            for (const Road& road : roads) {
                if (!road.reaches(window)) continue;
                SCOPED_TRACE(testing::Message() << c.name << ", " << NameOf(window) << ", " << road.name);
                FakeSigningLibrary& library = UseFakeLibrary(document);
                host.keyFile = QStringLiteral("/keys/signer.pvk");
                tools.CloseAll();
                GiveWork(window);
                c.arrange(library);
                const int mode = tools.ToolMode();
                const bool shown = tools.IsShown(window);
                questions.asked.clear();
                questions.answer = Yes;
                std::optional<FileSizeLimit> full;
                if (c.fullTemporaryFolder) {
                    full.emplace(16);
                    ASSERT_TRUE(full->IsSet());
                }

                EXPECT_FALSE(road.run(window));
                full.reset();
                std::vector<std::string> asked;
                if (!road.question(window).empty()) asked.push_back(road.question(window));
                asked.insert(asked.end(), c.told.begin(), c.told.end());
                EXPECT_EQ(questions.asked, asked);
                // Nothing went in: the library's work for this case was at most refused.
                EXPECT_FALSE(library.CallNames().contains("InsertImage"));
                EXPECT_FALSE(library.CallNames().contains("InsertText"));
                EXPECT_TRUE(tools.HasPendingContent(window));
                EXPECT_EQ(tools.IsShown(window), shown);
                EXPECT_EQ(tools.ToolMode(), mode);
            }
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
