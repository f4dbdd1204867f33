// The editor tool commands of the document view: which tool windows each tool
// settles, in which order, what Yes, No and Cancel do, Cancel's tear-down,
// Erase All, the update states and the Pen and Eraser retry at 100 %.
#include "ChildView.h"
#include "ChooserAnswerer.h"
#include "ColorLabel.h"
#include "DrawPreview.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "PicturePreview.h"
#include "SignaturePreview.h"
#include "TestFolder.h"
#include "TextPreview.h"
#include "ViewSeams.h"

#include <gtest/gtest.h>
#include <QImage>

#include <string>
#include <vector>

namespace {

using ToolWindow = CChildView::ToolWindow;

// Records what Yes applies instead of writing into a document.
class RecordingApply : public quorvix::IToolWindowApply {
public:
    bool Apply(CChildView&, ToolWindow window) override
    {
        static const char* const names[] = {"ink", "text", "signature", "picture"};
        applied.push_back(names[int(window)]);
        return true;
    }
    std::vector<std::string> applied;
};

// Answers the questions in turn and notes which were asked.
class Questions {
public:
    static std::string KeyOf(const QString& text)
    {
        for (const char* key : {"VD19", "VD20", "VD21", "VD22"})
            if (text == quorvix::BuiltInMessage(QString::fromLatin1(key))) return key;
        return text.toStdString();
    }

    std::vector<int> answers;
    std::vector<std::string> asked;

private:
    std::size_t m_next = 0;
    MessageBoxRecorder m_boxes{[this](const win::MessageBoxRequest& request) {
        EXPECT_EQ(request.caption, QStringLiteral("Quorvix"));
        EXPECT_EQ(request.flags, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        asked.push_back(KeyOf(request.text));
        if (m_next >= answers.size()) {
            ADD_FAILURE() << "unexpected question " << asked.back();
            return win::IDCANCEL;
        }
        return answers[m_next++];
    }};
};

constexpr int Yes = win::IDYES;
constexpr int No = win::IDNO;
constexpr int Cancel = win::IDCANCEL;

void AddStroke(quorvix::CStrokeList& strokes)
{
    quorvix::AppendNewStroke(strokes, 2, 0)->m_pointArray = {{10, 10}, {20, 20}};
}

class ToolCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(800, 600);
        view.show();
        view.OpenDocument(QString::fromStdString(SourceDir() + "/tests/fixtures/pdflatex-outline.pdf"));
        ASSERT_GT(view.GetPageCount(), 0);
    }

    // Opens every tool window once (nothing pending yet), then gives the ink,
    // text and signature windows content. The picture tool is left in force.
    void OpenAllWithContent()
    {
        Questions none;
        view.OnPen();
        view.OnText();
        view.OnSignature();
        view.OnPicture();
        ASSERT_TRUE(none.asked.empty());
        AddStroke(view.InkOverlay()->GetStrokes());
        view.TextOverlay()->SetText(QStringLiteral("hello"));
        AddStroke(view.SignatureOverlay()->GetStrokes());
    }

    CCmdUI Update(UINT id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(view.OnUpdateCmdUI(ui));
        return ui;
    }

    RecordingApply applies;
    quorvix::ScopedFake<quorvix::IToolWindowApply> fakeApply{applies};
    CChildView view;
};

struct SettleCase {
    const char* name;
    void (CChildView::*command)();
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
    const SettleCase cases[] = {
        {"Pen: text, then signature, both applied",
         &CChildView::OnPen,
         false,
         false,
         {Yes, Yes},
         {"VD19", "VD20"},
         {"text", "signature"},
         CChildView::TOOL_INK,
         1,
         "",
         0},
        {"Pen: No discards",
         &CChildView::OnPen,
         false,
         false,
         {No, No},
         {"VD19", "VD20"},
         {},
         CChildView::TOOL_INK,
         1,
         "",
         0},
        {"Pen: Cancel ends the command, the picture tool stays",
         &CChildView::OnPen,
         false,
         false,
         {Cancel},
         {"VD19"},
         {},
         CChildView::TOOL_PICTURE,
         1,
         "hello",
         1},
        {"Text: ink, then signature",
         &CChildView::OnText,
         false,
         false,
         {Yes, No},
         {"VD22", "VD20"},
         {"ink"},
         CChildView::TOOL_TEXT,
         1,
         "hello",
         0},
        {"Text with Save Ink Automatically: ink applied without a question",
         &CChildView::OnText,
         true,
         false,
         {No},
         {"VD20"},
         {"ink"},
         CChildView::TOOL_TEXT,
         1,
         "hello",
         0},
        {"Signature: No to the ink, Cancel to the text",
         &CChildView::OnSignature,
         false,
         false,
         {No, Cancel},
         {"VD22", "VD19"},
         {},
         CChildView::TOOL_PICTURE,
         0,
         "hello",
         1},
        {"Picture: ink, text, signature",
         &CChildView::OnPicture,
         false,
         false,
         {Yes, Yes, Yes},
         {"VD22", "VD19", "VD20"},
         {"ink", "text", "signature"},
         CChildView::TOOL_PICTURE,
         1,
         "",
         0},
        {"Yes applies a signature closed with Esc",
         &CChildView::OnText,
         false,
         true,
         {No, Yes},
         {"VD22", "VD20"},
         {"signature"},
         CChildView::TOOL_TEXT,
         0,
         "hello",
         0},
    };
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(c.name);
        view.OnCancelTool();
        applies.applied.clear();
        quorvix::ViewSettings settings = view.Settings();
        settings.m_bSaveInkAuto = c.saveInkAuto;
        view.SetSettings(settings);
        OpenAllWithContent();
        if (c.hideSignatureFirst) view.SignatureOverlay()->OnClose();

        Questions questions;
        questions.answers = c.answers;
        (view.*c.command)();
        EXPECT_EQ(questions.asked, c.asked);
        EXPECT_EQ(applies.applied, c.applied);
        EXPECT_EQ(view.ToolMode(), c.toolModeAfter);
        EXPECT_EQ(view.InkStrokeCount(), c.inkStrokesAfter);
        EXPECT_EQ(view.TextOverlay()->GetText().toStdString(), c.textAfter);
        EXPECT_EQ(view.SignatureStrokeCount(), c.signatureStrokesAfter);
    }
}

TEST_F(ToolCommandsTest, HandLoupeAndSelectAskAboutTypedTextAndAChosenPicture)
{
    struct Case {
        const char* name;
        void (CChildView::*command)();
        int answer;
        std::vector<std::string> applied;
        int toolModeAfter;
        bool textKept;
    };
    const Case cases[] = {
        {"Hand, Yes applies the text", &CChildView::OnHandTool, Yes, {"text"}, CChildView::TOOL_HAND, false},
        {"Hand, No lets it go", &CChildView::OnHandTool, No, {}, CChildView::TOOL_HAND, false},
        {"Hand, Cancel keeps the text and its tool", &CChildView::OnHandTool, Cancel, {}, CChildView::TOOL_TEXT, true},
        {"Loupe asks too", &CChildView::OnLoupe, No, {}, CChildView::TOOL_LOUPE, false},
        {"Select asks too", &CChildView::OnSelectTool, Yes, {"text"}, CChildView::TOOL_SELECT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.OnCancelTool();
        applies.applied.clear();
        view.OnText();
        view.TextOverlay()->SetText(QStringLiteral("hello"));

        Questions questions;
        questions.answers = {c.answer};
        (view.*c.command)();
        EXPECT_EQ(questions.asked, std::vector<std::string>{"VD19"});
        EXPECT_EQ(applies.applied, c.applied);
        EXPECT_EQ(view.ToolMode(), c.toolModeAfter);
        if (c.textKept) {
            ASSERT_NE(view.TextOverlay(), nullptr);
            EXPECT_EQ(view.TextOverlay()->GetText(), QStringLiteral("hello"));
        } else {
            EXPECT_TRUE(!view.TextOverlay() || view.TextOverlay()->GetText().isEmpty());
        }
    }

    // A chosen picture is asked about the same way; No lets it go.
    TestFolder folder;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.QPath("red.png")));
    view.OnCancelTool();
    view.OnPicture();
    ChooserAnswerer chooser(folder.QPath("red.png"));
    view.PictureOverlay()->OnOpenPicture();
    ASSERT_TRUE(view.PictureOverlay()->HasPicture());
    Questions questions;
    questions.answers = {No};
    view.OnHandTool();
    EXPECT_EQ(questions.asked, std::vector<std::string>{"VD21"});
    EXPECT_FALSE(view.PictureOverlay()->HasPicture());
    EXPECT_EQ(view.ToolMode(), CChildView::TOOL_HAND);
}

TEST_F(ToolCommandsTest, SettledWindowsAreHiddenEmptiedAndParked)
{
    OpenAllWithContent();
    Questions questions;
    questions.answers = {No, No};
    view.OnPen();
    for (QWidget* window : {static_cast<QWidget*>(view.TextOverlay()), static_cast<QWidget*>(view.SignatureOverlay()),
                            static_cast<QWidget*>(view.PictureOverlay())}) {
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->geometry(), QRect(0, 0, 1, 1));
    }
    // Back to Pen: the ink kept through the other tools, the overlay over the
    // page in draw mode with the frame around the page.
    EXPECT_TRUE(view.InkOverlay()->isVisible());
    EXPECT_EQ(view.InkOverlay()->GetMode(), CDrawPreview::kDrawMode);
    EXPECT_EQ(view.InkOverlay()->geometry(), view.InkOverlayRect());
    EXPECT_EQ(view.ToolRect(ToolWindow::Ink),
              (quorvix::MmRect{0, 0, view.PageSize().width(), view.PageSize().height()}));

    // Eraser keeps the strokes and only switches the mode.
    view.OnEraser();
    EXPECT_EQ(view.InkOverlay()->GetMode(), CDrawPreview::kEraseMode);
    EXPECT_EQ(view.InkStrokeCount(), 1);

    // An empty ink overlay is only hidden when another tool comes.
    view.InkOverlay()->GetStrokes().RemoveAll();
    view.OnSignature();
    EXPECT_FALSE(view.InkOverlay()->isVisible());
    EXPECT_EQ(view.InkOverlay()->geometry(), view.InkOverlayRect());
    EXPECT_TRUE(view.SignatureOverlay()->isVisible());
    EXPECT_TRUE(view.ToolRect(ToolWindow::Ink).IsRectEmpty());
}

TEST_F(ToolCommandsTest, CancelTearsDownEveryWindowInOrderWithoutAsking)
{
    OpenAllWithContent();
    std::vector<std::string> destroyed;
    const std::pair<QWidget*, const char*> windows[] = {{view.PictureOverlay(), "picture"},
                                                        {view.SignatureOverlay(), "signature"},
                                                        {view.TextOverlay(), "text"},
                                                        {view.InkOverlay(), "ink"}};
    for (const auto& [window, name] : windows)
        QObject::connect(window, &QObject::destroyed, [&destroyed, name = name] { destroyed.push_back(name); });

    Questions none;
    view.OnCancelTool();
    EXPECT_TRUE(none.asked.empty());
    EXPECT_EQ(destroyed, (std::vector<std::string>{"ink", "text", "signature", "picture"}));
    EXPECT_EQ(view.InkOverlay(), nullptr);
    EXPECT_EQ(view.TextOverlay(), nullptr);
    EXPECT_EQ(view.SignatureOverlay(), nullptr);
    EXPECT_EQ(view.PictureOverlay(), nullptr);
    EXPECT_EQ(view.ToolMode(), CChildView::TOOL_HAND);
    EXPECT_TRUE(view.ToolRect(ToolWindow::Ink).IsRectEmpty());
    EXPECT_TRUE(applies.applied.empty());

    // With no window left, Cancel leaves the tool in force.
    view.OnLoupe();
    view.OnCancelTool();
    EXPECT_EQ(view.ToolMode(), CChildView::TOOL_LOUPE);
}

TEST_F(ToolCommandsTest, EraseAllClearsTheInkAndIsEnabledOnlyForVisibleInk)
{
    EXPECT_FALSE(*Update(ID_ERASE_ALL).m_enabled) << "no ink overlay";
    view.OnPen();
    EXPECT_FALSE(*Update(ID_ERASE_ALL).m_enabled) << "empty";
    AddStroke(view.InkOverlay()->GetStrokes());
    AddStroke(view.InkOverlay()->GetStrokes());
    EXPECT_TRUE(*Update(ID_ERASE_ALL).m_enabled);
    view.InkOverlay()->hide();
    EXPECT_FALSE(*Update(ID_ERASE_ALL).m_enabled) << "hidden";
    view.OnPen();
    view.OnEraseAll();
    EXPECT_EQ(view.InkStrokeCount(), 0);
    EXPECT_TRUE(view.InkOverlay()->isVisible());
    EXPECT_EQ(view.ToolMode(), CChildView::TOOL_INK);
}

TEST_F(ToolCommandsTest, UpdateStatesFollowTheVisibleWindows)
{
    struct Expect {
        UINT id;
        bool enabled;
        bool checked;
    };
    auto check = [&](const char* when, std::initializer_list<Expect> expected) {
        SCOPED_TRACE(when);
        for (const Expect& e : expected) {
            const CCmdUI ui = Update(e.id);
            EXPECT_EQ(*ui.m_enabled, e.enabled) << e.id;
            EXPECT_EQ(ui.m_checked.value_or(false), e.checked) << e.id;
        }
    };
    check("no window yet", {{ID_TOOL_PEN, true, false}, {ID_TOOL_CANCEL, false, false}, {ID_SIGN_NOW, true, false}});
    view.OnEraser();
    check("eraser", {{ID_TOOL_PEN, true, false}, {ID_TOOL_ERASER, true, true}, {ID_TOOL_CANCEL, true, false}});
    view.OnPen();
    check("pen", {{ID_TOOL_PEN, true, true}, {ID_TOOL_ERASER, true, false}});
    view.OnPicture();
    check("only the picture window shows", {{ID_TOOL_PEN, true, false},
                                            {ID_TOOL_PICTURE, true, true},
                                            {ID_TOOL_TEXT, true, false},
                                            {ID_TOOL_CANCEL, true, false}});
    view.OnSignature();
    check("signature", {{ID_TOOL_SIGNATURE, true, true}, {ID_TOOL_PICTURE, true, false}});
    view.SignatureOverlay()->OnClose();
    check("signature closed with Esc", {{ID_TOOL_SIGNATURE, true, false}, {ID_TOOL_CANCEL, false, false}});
    view.OnText();
    check("text", {{ID_TOOL_TEXT, true, true}, {ID_TOOL_CANCEL, true, false}});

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
    view.SetZoom(1.5);
    view.OnPen();
    EXPECT_EQ(view.GetZoom(), 1.0f);
    EXPECT_TRUE(view.IsTimerArmed(CChildView::IDT_PEN_RETRY));
    EXPECT_EQ(view.InkOverlay(), nullptr);

    view.OnTimer(CChildView::IDT_PEN_RETRY);
    EXPECT_FALSE(view.IsTimerArmed(CChildView::IDT_PEN_RETRY));
    ASSERT_NE(view.InkOverlay(), nullptr);
    EXPECT_EQ(view.InkOverlay()->GetMode(), CDrawPreview::kDrawMode);
    EXPECT_EQ(view.ToolMode(), CChildView::TOOL_INK);
    EXPECT_EQ(view.ToolRect(ToolWindow::Ink),
              (quorvix::MmRect{0, 0, view.PageSize().width(), view.PageSize().height()}));
}

TEST_F(ToolCommandsTest, EveryOtherToolCancelZoomAndOpenStopTheRetry)
{
    const QString document = QString::fromStdString(SourceDir() + "/tests/fixtures/pdflatex-outline.pdf");
    struct Stopper {
        const char* name;
        std::function<void()> run;
    };
    const Stopper stoppers[] = {
        {"Text", [&] { view.OnText(); }},        {"Signature", [&] { view.OnSignature(); }},
        {"Picture", [&] { view.OnPicture(); }},  {"Cancel", [&] { view.OnCancelTool(); }},
        {"Hand", [&] { view.OnHandTool(); }},    {"zoom in", [&] { view.OnZoomIn(); }},
        {"zoom out", [&] { view.OnZoomOut(); }}, {"open", [&] { view.OpenDocument(document); }},
    };
    for (const auto timer : {CChildView::IDT_PEN_RETRY, CChildView::IDT_ERASER_RETRY}) {
        for (const Stopper& stopper : stoppers) {
            SCOPED_TRACE(std::string(stopper.name) +
                         (timer == CChildView::IDT_PEN_RETRY ? " after Pen" : " after Eraser"));
            view.OnCancelTool();
            view.SetZoom(2.0);
            timer == CChildView::IDT_PEN_RETRY ? view.OnPen() : view.OnEraser();
            ASSERT_TRUE(view.IsTimerArmed(timer));
            stopper.run();
            EXPECT_FALSE(view.IsTimerArmed(CChildView::IDT_PEN_RETRY));
            EXPECT_FALSE(view.IsTimerArmed(CChildView::IDT_ERASER_RETRY));
        }
    }
    // Pen at 100 % ends a pending Eraser retry, which would reopen ink later.
    view.SetZoom(2.0);
    view.OnEraser();
    view.OnPen();
    EXPECT_FALSE(view.IsTimerArmed(CChildView::IDT_ERASER_RETRY));
    EXPECT_EQ(view.InkOverlay()->GetMode(), CDrawPreview::kDrawMode);
}

TEST_F(ToolCommandsTest, SignatureWindowAcceptAppliesThroughTheView)
{
    view.OnSignature();
    AddStroke(view.SignatureOverlay()->GetStrokes());
    view.SignatureOverlay()->Button(CSignaturePreview::IDC_ACCEPT)->clicked();
    EXPECT_EQ(applies.applied, std::vector<std::string>{"signature"});
    EXPECT_FALSE(view.SignatureOverlay()->isVisible());
    // Created once per view, then reused.
    CSignaturePreview* first = view.SignatureOverlay();
    view.OnSignature();
    EXPECT_EQ(view.SignatureOverlay(), first);
    EXPECT_EQ(view.SignatureOverlay()->parentWidget(), view.GetImgHwnd());
    EXPECT_TRUE(view.SignatureOverlay()->isVisible());
    EXPECT_EQ(view.ToolMode(), CChildView::TOOL_SIGNATURE);
}

}  // namespace
