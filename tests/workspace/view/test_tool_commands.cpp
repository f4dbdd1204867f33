// The editor tool commands of the document view and the tool controller
// behind them: which tool windows each tool settles, in which order, what
// Yes, No and Cancel do (Yes writes through the document, with the
// recording fake library), Cancel's tear-down, Erase All, the update states
// and the Pen and Eraser retry at 100 %.
#include "ChildView.h"
#include "ChooserAnswerer.h"
#include "ColorLabel.h"
#include "DrawPreview.h"
#include "FakeSigningLibrary.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "PicturePreview.h"
#include "RecordingViewHost.h"
#include "SignaturePreview.h"
#include "SignatureWriter.h"
#include "TestFolder.h"
#include "TextPreview.h"
#include "ViewTestSupport.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QImage>

#include <string>
#include <vector>

namespace {

// What Yes wrote into the document, by window, from the library's calls: a
// signature is ink with its record.
std::vector<std::string> Written(const FakeSigningLibrary& library)
{
    // One entry per insert call, in call order, so a test can compare both what was written and
    // the order in which the windows were applied.
    std::vector<std::string> written;
    for (const FakeCall& call : library.calls) {
        // The fourth argument of InsertInk tells a signature from plain ink: "1" counts as a
        // signature, any other value as ink.
        if (call.name == "InsertInk") written.push_back(call.args[3] == "1" ? "signature" : "ink");
        if (call.name == "InsertText") written.push_back("text");
        if (call.name == "InsertImage") written.push_back("picture");
    }
    return written;
}

// Replaces the signing pause so that nothing waits between signatures; Pause ignores its argument.
struct NoPause final : quorvix::ISigningPause {
    void Pause(int) override {}
};

// Answers the questions in turn and notes which were asked.
class Questions {
public:
    // Maps a question's text to the key of the built-in message it matches, so the tables can name
    // questions briefly; any other text is kept as it stands, which makes an unexpected question
    // readable in the failure output.
    static std::string KeyOf(const QString& text)
    {
        for (const char* key : {"VD19", "VD20", "VD21", "VD22"})
            if (text == quorvix::BuiltInMessage(QString::fromLatin1(key))) return key;
        return text.toStdString();
    }

    // Answers handed out in order, one per question; the test fills this before the command runs.
    std::vector<int> answers;
    // Keys of the questions asked, in the order they came, whether or not an answer was left for
    // them.
    std::vector<std::string> asked;

private:
    // Declared before m_boxes, so the index is already zero when the recorder can first call the
    // lambda.
    std::size_t m_next = 0;
    // The recorder answers each message box through this lambda for as long as this object lives.
    // With no answers set, as in `none` below, any question at all fails the test.
    MessageBoxRecorder m_boxes{[this](const win::MessageBoxRequest& request) {
        // Every settle question must come with this caption and as a Yes/No/Cancel question;
        // anything else is reported but still answered.
        EXPECT_EQ(request.caption, QStringLiteral("Quorvix"));
        EXPECT_EQ(request.flags, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        asked.push_back(KeyOf(request.text));
        // Once the answers run out, the extra question is a failure and gets Cancel, which ends
        // the command rather than applying or discarding anything.
        if (m_next >= answers.size()) {
            ADD_FAILURE() << "unexpected question " << asked.back();
            return win::IDCANCEL;
        }
        return answers[m_next++];
    }};
};

// Short names that keep the answer lists in the case tables readable.
constexpr int Yes = win::IDYES;
constexpr int No = win::IDNO;
constexpr int Cancel = win::IDCANCEL;

void AddStroke(quorvix::CStrokeList& strokes)
{
    // A single stroke of two points, enough to make a window hold content.
    quorvix::AppendNewStroke(strokes, 2, 0)->m_pointArray = {{10, 10}, {20, 20}};
}

class ToolCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A signature is ink with its record alone here: no time server, no
        // lines below it.
        QSettings("Zelvoran", "Quorvix").clear();
        // The window the view sits in found a key file, without which no
        // signature goes in.
        host.keyFile = QStringLiteral("/keys/signer.pvk");
        // Turns off the time server and the time stamp, so Yes writes only the ink and its record.
        ChangeViewSettings(view, {{"UseSntp", 0}, {"InsertTimeStamp", 0}});
        // The recording library is installed on the view's document, so every write that Yes makes
        // turns up in `fake->calls` for Written to read.
        fake = &UseFakeLibrary(view.Document());
        // A fixed size, shown on screen, so that the visibility and geometry checks below have
        // real windows to look at.
        view.resize(800, 600);
        view.show();
        view.OpenDocument(QString::fromStdString(SourceDir() + "/tests/fixtures/pdflatex-outline.pdf"));
        ASSERT_GT(view.GetPageCount(), 0);
        // Drawn once, so the ink frame has the page's size to take.
        ASSERT_TRUE(SettleView(view));
    }
    void TearDown() override { QSettings("Zelvoran", "Quorvix").clear(); }

    CToolController& Tools() { return view.Tools(); }

    // Opens every tool window once (nothing pending yet), then gives the ink,
    // text and signature windows content. The picture tool is left in force.
    void OpenAllWithContent()
    {
        // Declared before the commands run, so any question asked while opening the windows is a
        // failure.
        Questions none;
        view.OnCmdMsg(ID_TOOL_PEN);
        view.OnCmdMsg(ID_TOOL_TEXT);
        view.OnCmdMsg(ID_TOOL_SIGNATURE);
        view.OnCmdMsg(ID_TOOL_PICTURE);
        ASSERT_TRUE(none.asked.empty());
        // Each of the three windows gets content, which is what makes a later tool ask about it;
        // the picture window holds none.
        AddStroke(Tools().Ink()->GetStrokes());
        Tools().Text()->SetText(QStringLiteral("hello"));
        AddStroke(Tools().Signature()->GetStrokes());
        // Placed on the page, as their rectangles were dragged.
        Tools().SetOverlayPage(0);
        // Text and signature are placed in millimetres on the first page, since only placed
        // content can be applied.
        Tools().SetRect(ToolWindow::Text, {20, 20, 80, 40});
        Tools().SetRect(ToolWindow::Signature, {20, 60, 80, 90});
    }

    // Asks the view for the command's state and expects it to be handled; the caller reads
    // `m_enabled` and `m_checked`.
    CCmdUI Update(UINT id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(view.OnUpdateCmdUI(ui));
        return ui;
    }

    // Declared ahead of the view so that the pause fake is in place before the view is built and
    // is still in place while it is destroyed.
    NoPause noPause;
    quorvix::ScopedFake<quorvix::ISigningPause> pauseFake{noPause};
    // The host comes before the view, which keeps a pointer to it from construction on.
    RecordingViewHost host;
    CChildView view{nullptr, &host};
    FakeSigningLibrary* fake = nullptr;
};

// One settle scenario: the command and the settings it runs under, the answers given in turn, the
// question keys expected in order, what Yes wrote, and the tool and window contents afterwards.
struct SettleCase {
    const char* name;
    UINT command;
    bool saveInkAuto;
    bool hideSignatureFirst;
    std::vector<int> answers;
    std::vector<std::string> asked;
    std::vector<std::string> applied;
    int toolModeAfter;
    int inkStrokesAfter;
    const char* textAfter;
    int signatureStrokesAfter;
};

TEST_F(ToolCommandsTest, EachToolSettlesTheOtherWindowsInItsOrder)
{
    // For example, in "Pen: Cancel" the first question, about the text, gets Cancel, so the
    // signature is never asked about, nothing is written, the picture tool stays, and the text and
    // the signature stroke remain.
    const SettleCase cases[] = {
        {"Pen: text, then signature, both applied",
         ID_TOOL_PEN,
         false,
         false,
         {Yes, Yes},
         {"VD19", "VD20"},
         {"text", "signature"},
         CToolController::TOOL_INK,
         1,
         "",
         0},
        {"Pen: No discards",
         ID_TOOL_PEN,
         false,
         false,
         {No, No},
         {"VD19", "VD20"},
         {},
         CToolController::TOOL_INK,
         1,
         "",
         0},
        {"Pen: Cancel ends the command, the picture tool stays",
         ID_TOOL_PEN,
         false,
         false,
         {Cancel},
         {"VD19"},
         {},
         CToolController::TOOL_PICTURE,
         1,
         "hello",
         1},
        {"Text: ink, then signature; its own placed text stays",
         ID_TOOL_TEXT,
         false,
         false,
         {Yes, No},
         {"VD22", "VD20"},
         {"ink"},
         CToolController::TOOL_TEXT,
         0,
         "hello",
         0},
        {"Text with Save Ink Automatically: ink applied without a question",
         ID_TOOL_TEXT,
         true,
         false,
         {No},
         {"VD20"},
         {"ink"},
         CToolController::TOOL_TEXT,
         0,
         "hello",
         0},
        {"Signature: No to the ink, Cancel to the text",
         ID_TOOL_SIGNATURE,
         false,
         false,
         {No, Cancel},
         {"VD22", "VD19"},
         {},
         CToolController::TOOL_PICTURE,
         0,
         "hello",
         1},
        {"Picture: ink, text, signature",
         ID_TOOL_PICTURE,
         false,
         false,
         {Yes, Yes, Yes},
         {"VD22", "VD19", "VD20"},
         {"ink", "text", "signature"},
         CToolController::TOOL_PICTURE,
         0,
         "",
         0},
        {"A signature hidden with its close icon is still asked about",
         ID_TOOL_PEN,
         false,
         true,
         {Yes, Yes},
         {"VD19", "VD20"},
         {"text", "signature"},
         CToolController::TOOL_INK,
         1,
         "",
         0},
    };
    // Each case runs on the same view, so the cases depend on the start of each loop resetting it.
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Tears down every window left by the previous case, which Cancel does without asking, so
        // each case begins from no windows.
        view.OnCmdMsg(ID_TOOL_CANCEL);
        // With SaveInkAuto on, the ink is written without its question, which is why that case
        // answers only one question.
        ChangeViewSettings(view, {{"SaveInkAuto", c.saveInkAuto ? 1 : 0}});
        OpenAllWithContent();
        // Hides the signature window through its own close handler, to show that hidden content is
        // still settled.
        if (c.hideSignatureFirst) Tools().Signature()->OnClose();
        // Drops the writes made while the windows were opened, so Written reports only this
        // command.
        fake->calls.clear();

        // Built only after OpenAllWithContent has returned, so its answers go to this command's
        // questions alone.
        Questions questions;
        questions.answers = c.answers;
        view.OnCmdMsg(c.command);
        EXPECT_EQ(questions.asked, c.asked);
        EXPECT_EQ(Written(*fake), c.applied);
        EXPECT_EQ(Tools().ToolMode(), c.toolModeAfter);
        EXPECT_EQ(InkStrokes(view), c.inkStrokesAfter);
        EXPECT_EQ(Tools().Text()->GetText().toStdString(), c.textAfter);
        EXPECT_EQ(SignatureStrokes(view), c.signatureStrokesAfter);
    }
}

TEST_F(ToolCommandsTest, HandLoupeAndSelectAskAboutEveryWindow)
{
    // Only the text window holds content here, so each of these tools asks exactly one question
    // about it.
    struct Case {
        const char* name;
        UINT command;
        int answer;
        std::vector<std::string> applied;
        int toolModeAfter;
        bool textKept;
    };
    const Case cases[] = {
        {"Hand, Yes applies the text", ID_TOOL_HAND, Yes, {"text"}, CToolController::TOOL_HAND, false},
        {"Hand, No lets it go", ID_TOOL_HAND, No, {}, CToolController::TOOL_HAND, false},
        {"Hand, Cancel keeps the text and its tool", ID_TOOL_HAND, Cancel, {}, CToolController::TOOL_TEXT, true},
        {"Loupe asks too", ID_TOOL_LOUPE, No, {}, CToolController::TOOL_LOUPE, false},
        {"Select asks too", ID_TOOL_SELECT, Yes, {"text"}, CToolController::TOOL_SELECT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.OnCmdMsg(ID_TOOL_CANCEL);
        fake->calls.clear();
        view.OnCmdMsg(ID_TOOL_TEXT);
        Tools().Text()->SetText(QStringLiteral("hello"));
        Tools().SetOverlayPage(0);
        Tools().SetRect(ToolWindow::Text, {20, 20, 80, 40});

        Questions questions;
        questions.answers = {c.answer};
        view.OnCmdMsg(c.command);
        EXPECT_EQ(questions.asked, std::vector<std::string>{"VD19"});
        EXPECT_EQ(Written(*fake), c.applied);
        EXPECT_EQ(Tools().ToolMode(), c.toolModeAfter);
        // After Cancel the text window and its words must still be there; after Yes or No the
        // window is either gone or empty.
        if (c.textKept) {
            ASSERT_NE(Tools().Text(), nullptr);
            EXPECT_EQ(Tools().Text()->GetText(), QStringLiteral("hello"));
        } else {
            EXPECT_TRUE(!Tools().Text() || Tools().Text()->GetText().isEmpty());
        }
    }

    // A chosen picture is asked about the same way; No lets it go.
    TestFolder folder;
    // A small red image written to disk, so that the picture window has a real file to load.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.QPath("red.png")));
    view.OnCmdMsg(ID_TOOL_CANCEL);
    view.OnCmdMsg(ID_TOOL_PICTURE);
    // The chooser answers the picture window's open dialog with the file just saved.
    ChooserAnswerer chooser(folder.QPath("red.png"));
    Tools().Picture()->OnOpenPicture();
    // The picture is read beside the window.
    ASSERT_TRUE(WaitWithEvents([&] { return Tools().Picture()->HasPicture(); }));
    Tools().SetOverlayPage(0);
    Tools().SetRect(ToolWindow::Picture, {20, 20, 80, 40});
    Questions questions;
    questions.answers = {No};
    view.OnCmdMsg(ID_TOOL_HAND);
    // The picture window brings its own question, and No clears the picture before the Hand tool
    // takes over.
    EXPECT_EQ(questions.asked, std::vector<std::string>{"VD21"});
    EXPECT_FALSE(Tools().Picture()->HasPicture());
    EXPECT_EQ(Tools().ToolMode(), CToolController::TOOL_HAND);
}

TEST_F(ToolCommandsTest, SettledWindowsAreHiddenEmptiedAndParked)
{
    OpenAllWithContent();
    // Two No answers, one for the text and one for the signature; in this test the ink belongs to
    // the Pen tool itself, so nothing asks about it.
    Questions questions;
    questions.answers = {No, No};
    view.OnCmdMsg(ID_TOOL_PEN);
    for (QWidget* window : {static_cast<QWidget*>(Tools().Text()), static_cast<QWidget*>(Tools().Signature()),
                            static_cast<QWidget*>(Tools().Picture())}) {
        EXPECT_FALSE(window->isVisible());
        // A settled window is not destroyed: it is hidden and parked at a one-pixel rectangle in
        // the corner.
        EXPECT_EQ(window->geometry(), QRect(0, 0, 1, 1));
    }
    // Back to Pen: the ink kept through the other tools, the overlay over the
    // page in draw mode with the frame around the page.
    EXPECT_TRUE(Tools().Ink()->isVisible());
    EXPECT_EQ(Tools().Ink()->GetMode(), CDrawPreview::kDrawMode);
    EXPECT_EQ(Tools().Ink()->geometry(), view.InkOverlayRect());
    // The ink rectangle starts at the origin and takes the overlay's pixel size, so it covers the
    // whole page.
    EXPECT_EQ(Tools().Rect(ToolWindow::Ink),
              (quorvix::MmRect{0, 0, view.InkOverlayRect().width(), view.InkOverlayRect().height()}));

    // Eraser keeps the strokes and only switches the mode.
    view.OnCmdMsg(ID_TOOL_ERASER);
    EXPECT_EQ(Tools().Ink()->GetMode(), CDrawPreview::kEraseMode);
    EXPECT_EQ(InkStrokes(view), 1);

    // An empty ink overlay is only hidden when another tool comes.
    Tools().Ink()->GetStrokes().RemoveAll();
    view.OnCmdMsg(ID_TOOL_SIGNATURE);
    EXPECT_FALSE(Tools().Ink()->isVisible());
    // Hidden but not moved: the overlay keeps its page-sized geometry, while its rectangle is
    // cleared.
    EXPECT_EQ(Tools().Ink()->geometry(), view.InkOverlayRect());
    EXPECT_TRUE(Tools().Signature()->isVisible());
    EXPECT_TRUE(Tools().Rect(ToolWindow::Ink).IsRectEmpty());
}

TEST_F(ToolCommandsTest, CancelTearsDownEveryWindowInOrderWithoutAsking)
{
    OpenAllWithContent();
    std::vector<std::string> destroyed;
    // Listed in the reverse of the expected order, so the test depends only on the order in which
    // Cancel destroys the windows.
    const std::pair<QWidget*, const char*> windows[] = {{Tools().Picture(), "picture"},
                                                        {Tools().Signature(), "signature"},
                                                        {Tools().Text(), "text"},
                                                        {Tools().Ink(), "ink"}};
    for (const auto& [window, name] : windows)
        QObject::connect(window, &QObject::destroyed, [&destroyed, name = name] { destroyed.push_back(name); });

    Questions none;
    view.OnCmdMsg(ID_TOOL_CANCEL);
    EXPECT_TRUE(none.asked.empty());
    // Cancel destroys the windows in a fixed order, ink first and picture last, whatever order
    // they were opened in.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"ink", "text", "signature", "picture"}));
    EXPECT_EQ(Tools().Ink(), nullptr);
    EXPECT_EQ(Tools().Text(), nullptr);
    EXPECT_EQ(Tools().Signature(), nullptr);
    EXPECT_EQ(Tools().Picture(), nullptr);
    EXPECT_EQ(Tools().ToolMode(), CToolController::TOOL_HAND);
    EXPECT_TRUE(Tools().Rect(ToolWindow::Ink).IsRectEmpty());
    EXPECT_TRUE(Written(*fake).empty());

    // With no window left, Cancel leaves the tool in force.
    view.OnCmdMsg(ID_TOOL_LOUPE);
    view.OnCmdMsg(ID_TOOL_CANCEL);
    EXPECT_EQ(Tools().ToolMode(), CToolController::TOOL_LOUPE);
}

TEST_F(ToolCommandsTest, EraseAllClearsTheInkAndIsEnabledOnlyForVisibleInk)
{
    // Erase All needs an ink overlay that is shown and holds strokes; each check below takes away
    // one of these.
    EXPECT_FALSE(*Update(ID_ERASE_ALL).m_enabled) << "no ink overlay";
    view.OnCmdMsg(ID_TOOL_PEN);
    EXPECT_FALSE(*Update(ID_ERASE_ALL).m_enabled) << "empty";
    AddStroke(Tools().Ink()->GetStrokes());
    AddStroke(Tools().Ink()->GetStrokes());
    EXPECT_TRUE(*Update(ID_ERASE_ALL).m_enabled);
    Tools().Ink()->hide();
    EXPECT_FALSE(*Update(ID_ERASE_ALL).m_enabled) << "hidden";
    // Pen shows the hidden overlay again, which Erase All needs.
    view.OnCmdMsg(ID_TOOL_PEN);
    view.OnCmdMsg(ID_ERASE_ALL);
    EXPECT_EQ(InkStrokes(view), 0);
    // Erasing removes the strokes but keeps the overlay shown and the Pen tool in force.
    EXPECT_TRUE(Tools().Ink()->isVisible());
    EXPECT_EQ(Tools().ToolMode(), CToolController::TOOL_INK);
}

TEST_F(ToolCommandsTest, UpdateStatesFollowTheVisibleWindows)
{
    struct Expect {
        UINT id;
        bool enabled;
        bool checked;
    };
    // `m_enabled` is dereferenced, so every handled update must set it; `m_checked` may be left
    // unset, which counts as unchecked.
    auto check = [&](const char* when, std::initializer_list<Expect> expected) {
        SCOPED_TRACE(when);
        for (const Expect& e : expected) {
            const CCmdUI ui = Update(e.id);
            EXPECT_EQ(*ui.m_enabled, e.enabled) << e.id;
            EXPECT_EQ(ui.m_checked.value_or(false), e.checked) << e.id;
        }
    };
    check("no window yet", {{ID_TOOL_PEN, true, false}, {ID_TOOL_CANCEL, false, false}, {ID_SIGN_NOW, true, false}});
    view.OnCmdMsg(ID_TOOL_ERASER);
    check("eraser", {{ID_TOOL_PEN, true, false}, {ID_TOOL_ERASER, true, true}, {ID_TOOL_CANCEL, true, false}});
    view.OnCmdMsg(ID_TOOL_PEN);
    check("pen", {{ID_TOOL_PEN, true, true}, {ID_TOOL_ERASER, true, false}});
    view.OnCmdMsg(ID_TOOL_PICTURE);
    check("only the picture window shows", {{ID_TOOL_PEN, true, false},
                                            {ID_TOOL_PICTURE, true, true},
                                            {ID_TOOL_TEXT, true, false},
                                            {ID_TOOL_CANCEL, true, false}});
    view.OnCmdMsg(ID_TOOL_SIGNATURE);
    check("signature", {{ID_TOOL_SIGNATURE, true, true}, {ID_TOOL_PICTURE, true, false}});
    // Once the close icon has hidden the only window, nothing is shown, so Cancel is disabled and
    // no tool is checked.
    Tools().Signature()->OnClose();
    check("signature hidden with its close icon",
          {{ID_TOOL_SIGNATURE, true, false}, {ID_TOOL_HAND, true, false}, {ID_TOOL_CANCEL, false, false}});
    view.OnCmdMsg(ID_TOOL_TEXT);
    check("text", {{ID_TOOL_TEXT, true, true}, {ID_TOOL_CANCEL, true, false}});

    // A view that holds no document: every tool command is disabled, and each must still set
    // `m_checked`, which is dereferenced here.
    CChildView empty;
    for (UINT id : {ID_TOOL_PEN, ID_TOOL_ERASER, ID_TOOL_TEXT, ID_TOOL_SIGNATURE, ID_TOOL_PICTURE, ID_SIGN_NOW,
                    ID_ERASE_ALL, ID_TOOL_CANCEL}) {
        CCmdUI state(id);
        ASSERT_TRUE(empty.OnUpdateCmdUI(state));
        EXPECT_FALSE(*state.m_enabled) << "without pages: " << id;
        EXPECT_FALSE(*state.m_checked) << "without pages: " << id;
    }
}

TEST_F(ToolCommandsTest, PenAwayFrom100PercentRetriesOnceTheZoomIsThere)
{
    // At 150 % Pen first sets the zoom to 100 % and arms a timer, instead of opening the ink
    // overlay at once.
    view.SetZoom(1.5);
    view.OnCmdMsg(ID_TOOL_PEN);
    EXPECT_EQ(view.GetZoom(), 1.0f);
    EXPECT_TRUE(IsViewTimerArmed(view, CChildView::IDT_PEN_RETRY));
    EXPECT_EQ(Tools().Ink(), nullptr);

    // Once the timer fires at 100 %, the ink overlay opens in draw mode and the timer disarms
    // itself.
    FireViewTimer(view, CChildView::IDT_PEN_RETRY);
    EXPECT_FALSE(IsViewTimerArmed(view, CChildView::IDT_PEN_RETRY));
    ASSERT_NE(Tools().Ink(), nullptr);
    EXPECT_EQ(Tools().Ink()->GetMode(), CDrawPreview::kDrawMode);
    EXPECT_EQ(Tools().ToolMode(), CToolController::TOOL_INK);
    EXPECT_EQ(Tools().Rect(ToolWindow::Ink),
              (quorvix::MmRect{0, 0, view.InkOverlayRect().width(), view.InkOverlayRect().height()}));
}

TEST_F(ToolCommandsTest, EveryOtherToolCancelZoomAndOpenStopTheRetry)
{
    const QString document = QString::fromStdString(SourceDir() + "/tests/fixtures/pdflatex-outline.pdf");
    struct Stopper {
        const char* name;
        std::function<void()> run;
    };
    const Stopper stoppers[] = {
        {"Text", [&] { view.OnCmdMsg(ID_TOOL_TEXT); }},       {"Signature", [&] { view.OnCmdMsg(ID_TOOL_SIGNATURE); }},
        {"Picture", [&] { view.OnCmdMsg(ID_TOOL_PICTURE); }}, {"Cancel", [&] { view.OnCmdMsg(ID_TOOL_CANCEL); }},
        {"Hand", [&] { view.OnCmdMsg(ID_TOOL_HAND); }},       {"zoom in", [&] { view.OnCmdMsg(ID_ZOOM_IN); }},
        {"zoom out", [&] { view.OnCmdMsg(ID_ZOOM_OUT); }},    {"open", [&] { view.OpenDocument(document); }},
    };
    // Each stopper is tried once after a Pen retry and once after an Eraser retry.
    for (const auto timer : {CChildView::IDT_PEN_RETRY, CChildView::IDT_ERASER_RETRY}) {
        for (const Stopper& stopper : stoppers) {
            SCOPED_TRACE(std::string(stopper.name) +
                         (timer == CChildView::IDT_PEN_RETRY ? " after Pen" : " after Eraser"));
            // Cancel, then a 200 % zoom, so that the tool command has to arm its retry anew in
            // each round.
            view.OnCmdMsg(ID_TOOL_CANCEL);
            view.SetZoom(2.0);
            timer == CChildView::IDT_PEN_RETRY ? view.OnCmdMsg(ID_TOOL_PEN) : view.OnCmdMsg(ID_TOOL_ERASER);
            ASSERT_TRUE(IsViewTimerArmed(view, timer));
            stopper.run();
            // Whichever timer was armed, a stopper must leave neither retry pending.
            EXPECT_FALSE(IsViewTimerArmed(view, CChildView::IDT_PEN_RETRY));
            EXPECT_FALSE(IsViewTimerArmed(view, CChildView::IDT_ERASER_RETRY));
        }
    }
    // Pen at 100 % ends a pending Eraser retry, which would reopen ink later.
    view.SetZoom(2.0);
    view.OnCmdMsg(ID_TOOL_ERASER);
    view.OnCmdMsg(ID_TOOL_PEN);
    EXPECT_FALSE(IsViewTimerArmed(view, CChildView::IDT_ERASER_RETRY));
    EXPECT_EQ(Tools().Ink()->GetMode(), CDrawPreview::kDrawMode);
}

TEST_F(ToolCommandsTest, SignatureWindowAcceptAppliesThroughTheView)
{
    view.OnCmdMsg(ID_TOOL_SIGNATURE);
    AddStroke(Tools().Signature()->GetStrokes());
    Tools().SetOverlayPage(0);
    Tools().SetRect(ToolWindow::Signature, {20, 60, 80, 90});
    // Clicking Accept writes the signature through the view, just as the tool commands do, and
    // then hides the window.
    Tools().Signature()->Button(CSignaturePreview::IDC_ACCEPT)->clicked();
    EXPECT_EQ(Written(*fake), std::vector<std::string>{"signature"});
    EXPECT_FALSE(Tools().Signature()->isVisible());
    // Created once per view, then reused.
    CSignaturePreview* first = Tools().Signature();
    // A second Signature command shows the same window again inside the view's image widget,
    // rather than creating a new one.
    view.OnCmdMsg(ID_TOOL_SIGNATURE);
    EXPECT_EQ(Tools().Signature(), first);
    EXPECT_EQ(Tools().Signature()->parentWidget(), view.GetImgHwnd());
    EXPECT_TRUE(Tools().Signature()->isVisible());
    EXPECT_EQ(Tools().ToolMode(), CToolController::TOOL_SIGNATURE);
}

}  // namespace
