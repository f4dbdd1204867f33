// Applying the ink, text and picture of the tool windows to the working copy:
// what each export receives, what the working copy holds afterwards, the
// protection guard, failing exports and Undo. First with the recording fake
// library, then with the real one on a generated two-page document.
#include "ChildView.h"

#include "BrowseDialog.h"
#include "ChooserAnswerer.h"
#include "DrawPreview.h"
#include "FakeSigningLibrary.h"
#include "FileSizeLimit.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "ModalAnswerer.h"
#include "PdfFixtures.h"
#include "PicturePreview.h"
#include "PointerInput.h"
#include "TempFolder.h"
#include "TestFolder.h"
#include "TextPreview.h"
#include "VarnodocLibrary.h"
#include "ViewTestSupport.h"
#include "Wait.h"
#include "ZoomDlg.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QWheelEvent>

#include <functional>

namespace {

using quorvix::MmRect;

QStringList TemporaryPngs()
{
    return QDir(win::TempFolder()).entryList({QStringLiteral("*.png")}, QDir::Files);
}

// A 400 x 100 picture: red left half, blue right half.
QImage TwoColours()
{
    QImage picture(400, 100, QImage::Format_RGB32);
    QPainter p(&picture);
    p.fillRect(0, 0, 200, 100, Qt::red);
    p.fillRect(200, 0, 200, 100, Qt::blue);
    return picture;
}

class ApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).clear();
        m_view = std::make_unique<CChildView>();
        m_view->resize(900, 1300);
        m_view->show();
        UseFake();

        fixtures::FixtureSpec spec;
        spec.pages = std::vector<fixtures::FixturePage>(2);
        const QString document = m_folder.QPath(QStringLiteral("two.pdf"));
        fixtures::WritePdf(document.toStdString(), spec);
        ASSERT_TRUE(m_view->Document().Open(document));
        ASSERT_TRUE(m_view->LoadFile(Working()));
        m_original = ReadFile(Working());
        m_picturePath = m_folder.QPath(QStringLiteral("wide.png"));
        ASSERT_TRUE(TwoColours().save(m_picturePath, "PNG"));
    }

    void TearDown() override
    {
        m_view.reset();
        QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).clear();
    }

    void UseFake() { m_fake = &UseFakeLibrary(m_view->Document()); }

    void UseRealLibrary()
    {
        m_fake = nullptr;
        m_view->Document().SetSigningLibrary(std::make_unique<CVarnodocLibrary>(QString::fromStdString(ProgramDir()) +
                                                                                '/' + CVarnodocLibrary::kFileName));
    }

    QString Working() { return m_view->Document().GetWorkingCopy(); }

    // Text typed into a rectangle drawn on the second page.
    CTextPreview& TypeText(const QString& text, MmRect rc = {20, 30, 150, 60})
    {
        m_view->OnCmdMsg(ID_TOOL_TEXT);
        CTextPreview* overlay = m_view->Tools().Text();
        overlay->SetText(text);
        m_view->Tools().SetRect(ToolWindow::Text, rc);
        m_view->Tools().SetOverlayPage(1);
        return *overlay;
    }

    // The wide picture chosen in a rectangle drawn on the second page.
    CPicturePreview& PlacePicture(QSize size = QSize(230, 150), MmRect rc = {20, 120, 80, 160})
    {
        m_view->OnCmdMsg(ID_TOOL_PICTURE);
        CPicturePreview* overlay = m_view->Tools().Picture();
        overlay->resize(size);
        m_chooser.AnswerWith(m_picturePath);
        overlay->OnOpenPicture();
        // The picture is read beside the window.
        EXPECT_TRUE(WaitWithEvents([overlay] { return overlay->HasPicture(); }));
        m_view->Tools().SetRect(ToolWindow::Picture, rc);
        m_view->Tools().SetOverlayPage(1);
        return *overlay;
    }

    // A stroke drawn with the pen across the current page.
    CDrawPreview& DrawInk(const std::vector<QPoint>& points)
    {
        m_view->OnCmdMsg(ID_TOOL_PEN);
        CDrawPreview& ink = *m_view->Tools().Ink();
        if (!points.empty()) testinput::Stroke(ink, points);
        return ink;
    }

    // A line across the current page at y = 200, as the library draws it
    // (five points or more), and the dark pixels the page image window shows
    // around it, where the page lies now; rc moves that band on the page.
    std::vector<QPoint> InkLine() const
    {
        std::vector<QPoint> line;
        for (int x = 100; x <= 300; x += 20) line.emplace_back(x, 200);
        return line;
    }
    int InkShown(QPoint by = {}) const
    {
        const QRect band = QRect(120, 195, 160, 11).translated(m_view->InkOverlayRect().topLeft() + by);
        const QImage shown = m_view->GetImgHwnd()->grab().toImage();
        int dark = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                dark += shown.rect().contains(x, y) && shown.pixelColor(x, y).lightness() < 100;
        return dark;
    }

    const FakeCall* LastCall(const QString& name) const
    {
        for (auto it = m_fake->calls.rbegin(); it != m_fake->calls.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

    TestFolder m_folder;
    std::unique_ptr<CChildView> m_view;
    FakeSigningLibrary* m_fake = nullptr;
    std::vector<win::MessageBoxRequest> m_boxes;
    // Opening a tool asks about the other tools' pending content: No
    // discards it. Every other box is kept for the test to look at.
    MessageBoxRecorder m_boxRecorder{[this](const win::MessageBoxRequest& request) {
        if ((request.flags & win::MB_TYPEMASK) == win::MB_YESNOCANCEL) return win::IDNO;
        m_boxes.push_back(request);
        return win::IDOK;
    }};
    ChooserAnswerer m_chooser;
    QByteArray m_original;
    QString m_picturePath;
};

TEST_F(ApplyTest, InsertTextReceivesTheRectangleFontColourPageAndLines)
{
    const struct {
        const char* name;
        QString typed;
        const char* spec;  // the stored font: face, height, weight, italic
        const char* face;
        int points;
        bool bold;
        bool italic;
        uint32_t color;
        QString passed;
    } cases[] = {
        {"one line, default font", QStringLiteral("Hello"), "Arial,-13,400,0", "Arial", 10, false, false, 0,
         QStringLiteral("Hello")},
        {"lines joined by CR LF", QStringLiteral("first\nsecond\n\nfourth"), "Times New Roman,-16,700,1",
         "Times New Roman", 13, true, true, 0x0000FF, QStringLiteral("first\r\nsecond\r\n\r\nfourth")},
        {"non-Latin text", QStringLiteral("Grüße ½ €"), "DejaVu Sans,-31,400,1", "DejaVu Sans", 24, false, true,
         0x00FF00, QStringLiteral("Grüße ½ €")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChangeViewSettings(*m_view, {{"Font", QString::fromUtf8(c.spec)}, {"FontColor", c.color}});
        TypeText(c.typed, {20, 30, 150, 60});
        m_view->Tools().Apply(ToolWindow::Text);
        const FakeCall* call = LastCall(QStringLiteral("InsertText"));
        ASSERT_NE(call, nullptr);
        const QStringList expected{m_view->Document().GetWorkingCopy(),
                                   m_view->Document().GetOutputCopy(),
                                   QStringLiteral("20"),
                                   QStringLiteral("30"),
                                   QStringLiteral("150"),
                                   QStringLiteral("60"),
                                   QString::fromLatin1(c.face),
                                   QString::number(c.points),
                                   QString::number(c.bold ? 1 : 0),
                                   QString::number(c.italic ? 1 : 0),
                                   QString::number(c.color),
                                   QStringLiteral("2"),
                                   c.passed,
                                   QStringLiteral("Zelvoran Quorvix")};
        EXPECT_EQ(call->args, expected);
    }
}

TEST_F(ApplyTest, AppliedTextReplacesTheWorkingCopyAndEmptiesTheBox)
{
    CTextPreview& overlay = TypeText(QStringLiteral("Hello"));
    m_view->Document().SetTextExtracted(true);
    const int snapshots = m_view->Document().History().GetSize();
    overlay.OnAccept();
    EXPECT_EQ(ReadFile(Working()), ReadFile(m_view->Document().GetOutputCopy()));
    EXPECT_NE(ReadFile(Working()), m_original);
    EXPECT_TRUE(m_view->Document().IsModified());
    EXPECT_FALSE(m_view->Document().IsTextExtracted());
    EXPECT_EQ(m_view->Document().History().GetSize(), snapshots + 1);
    EXPECT_TRUE(overlay.GetText().isEmpty());
    EXPECT_TRUE(m_view->Tools().Rect(ToolWindow::Text).IsRectEmpty());
    EXPECT_EQ(overlay.geometry(), QRect(0, 0, 1, 1));
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ApplyTest, NothingToApplyCallsNothing)
{
    // An empty or hidden text box, an empty ink overlay, a picture box
    // without a picture.
    TypeText(QString());
    m_view->Tools().Apply(ToolWindow::Text);
    TypeText(QStringLiteral("hidden")).hide();
    m_view->Tools().Apply(ToolWindow::Text);
    EXPECT_EQ(m_view->Tools().Text()->GetText(), QStringLiteral("hidden"));
    DrawInk({});
    m_view->Tools().Apply(ToolWindow::Ink);
    PlacePicture();
    m_view->Tools().Picture()->ClearPicture();
    m_view->Tools().Apply(ToolWindow::Picture);
    for (const FakeCall& call : m_fake->calls)
        EXPECT_FALSE(call.name.startsWith(QStringLiteral("Insert"))) << call.name.toStdString();
    EXPECT_EQ(ReadFile(Working()), m_original);
    EXPECT_FALSE(m_view->Document().IsModified());
    // The ink overlay without strokes still loads the library first.
    EXPECT_GE(m_fake->loadAttempts, 1);
}

TEST_F(ApplyTest, InsertImageReceivesThePngAsWrittenAndItIsGoneAfterwards)
{
    const struct {
        const char* name;
        int fit;
        int ratio;
        QSize overlay;
        QSize png;
    } cases[] = {
        {"fitted", 1, 0, QSize(230, 150), QSize(200, 150)},
        {"fitted, keeping the ratio", 1, 1, QSize(230, 150), QSize(200, 50)},
        {"own size", 0, 0, QSize(100, 60), QSize(400, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).setValue(QStringLiteral("FitPicture"), c.fit);
        QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).setValue(QStringLiteral("KeepRatio"), c.ratio);
        // The view reads the settings and hands them to the picture window.
        m_view->LoadSettings();
        CPicturePreview& overlay = PlacePicture(c.overlay, {20, 120, 80, 160});
        QSize written;
        m_fake->onCall = [&](const FakeCall& call) {
            if (call.name == QStringLiteral("InsertImage")) written = QImageReader(call.args[2]).size();
        };
        overlay.OnAccept();
        m_fake->onCall = nullptr;
        const FakeCall* call = LastCall(QStringLiteral("InsertImage"));
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(written, c.png);
        EXPECT_TRUE(call->args[2].startsWith(win::TempFolder()));
        const QStringList rest = call->args.mid(3);
        EXPECT_EQ(rest, (QStringList{"0", "20", "120", QString::number(c.png.width()), QString::number(c.png.height()),
                                     "2", "Zelvoran Quorvix"}));
        EXPECT_FALSE(overlay.HasPicture());
        EXPECT_FALSE(overlay.isVisible());
        EXPECT_TRUE(m_view->Tools().Rect(ToolWindow::Picture).IsRectEmpty());
        EXPECT_TRUE(TemporaryPngs().isEmpty());
    }
    EXPECT_TRUE(m_view->Document().IsModified());
}

// Hidden with Escape, the picture stays work over its box: what Yes then
// writes goes to that box's corner, at the size the box gave it.
TEST_F(ApplyTest, APictureHiddenByEscapeStaysWorkAndGoesUnderItsBox)
{
    CPicturePreview& overlay = PlacePicture();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&overlay, &escape);
    ASSERT_FALSE(overlay.isVisible());
    EXPECT_TRUE(overlay.HasPicture());
    EXPECT_TRUE(m_view->HasUnsavedWork());
    ASSERT_TRUE(m_view->Tools().Apply(ToolWindow::Picture, true));
    const FakeCall* call = LastCall(QStringLiteral("InsertImage"));
    ASSERT_NE(call, nullptr);
    // The box at 20, 120 mm on the second page; 200 x 150 pixels beside the icons.
    EXPECT_EQ(call->args.mid(4), (QStringList{"20", "120", "200", "150", "2", "Zelvoran Quorvix"}));
    EXPECT_FALSE(overlay.HasPicture());
    EXPECT_FALSE(m_view->HasPendingContent());
}

TEST_F(ApplyTest, InsertInkReceivesTheOverlaysInkTextWithoutARecord)
{
    CDrawPreview& ink = DrawInk({{100, 100}, {200, 140}, {300, 100}});
    const QString inkText = ink.GetInkText();
    ASSERT_FALSE(inkText.isEmpty());
    const int snapshots = m_view->Document().History().GetSize();
    m_view->Tools().Apply(ToolWindow::Ink);
    const FakeCall* call = LastCall(QStringLiteral("InsertInk"));
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->args, (QStringList{m_view->Document().GetWorkingCopy(), m_view->Document().GetOutputCopy(), "1",
                                       "0", inkText, "Zelvoran Quorvix", "", ""}));
    EXPECT_EQ(m_view->Tools().Ink(), nullptr);
    EXPECT_EQ(m_view->Tools().ToolMode(), CToolController::TOOL_HAND);
    EXPECT_TRUE(m_view->Tools().Rect(ToolWindow::Ink).IsRectEmpty());
    EXPECT_TRUE(m_view->Document().IsModified());
    EXPECT_EQ(m_view->Document().History().GetSize(), snapshots + 1);
}

// While the page is read and rendered again, the page image window still
// shows the rendering from before the edit; the ink stays over it exactly
// until the new rendering is on screen. The fake library writes no ink, so
// the page settled again shows none: whatever ink shows then was kept too long.
TEST_F(ApplyTest, AppliedInkStaysOnItsPageUntilThePageIsShownAgain)
{
    struct Case {
        const char* name;
        std::function<void(FakeSigningLibrary&)> library;
        // Done to the view before the redisplay comes back; the ink must
        // show where the page is then, or not at all.
        std::function<void(CChildView&)> meanwhile;
        bool shownMeanwhile;
    };
    const Case cases[] = {
        {"applied", {}, {}, true},
        {"export missing", [](FakeSigningLibrary& f) { f.missing.insert("InsertInk"); }, {}, false},
        {"page turned", {}, [](CChildView& v) { v.GotoPage(1); }, false},
        {"zoomed",
         {},
         [](CChildView& v) {
             v.SetZoom(2.0);
             v.SetScrollPosition({-10000, -10000});
         },
         false},
        {"undone", {}, [](CChildView& v) { v.OnCmdMsg(ID_EDIT_UNDO); }, false},
        {"document opened", {}, [](CChildView& v) { v.LoadFile(v.Document().GetWorkingCopy()); }, false},
        {"turned and back",
         {},
         [](CChildView& v) {
             v.GotoPage(1);
             v.GotoPage(0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_TRUE(SettleView(*m_view));
        ASSERT_EQ(InkShown(), 0);
        if (c.library) c.library(*m_fake);
        DrawInk(InkLine());
        m_view->Tools().Apply(ToolWindow::Ink);
        if (c.meanwhile) c.meanwhile(*m_view);
        // The worker's answer is not taken before events are processed.
        ASSERT_TRUE(m_view->IsBusy() || !m_view->Document().IsModified());
        ASSERT_EQ(m_view->Tools().Ink(), nullptr);
        EXPECT_EQ(InkShown() > 50, c.shownMeanwhile);
        ASSERT_TRUE(SettleView(*m_view));
        EXPECT_EQ(InkShown(), 0);
        TearDown();
    }
}

// The page scrolls under the kept ink and the ink goes with it; once the page
// is rendered again the ink shows once, from the document, where it was drawn.
TEST_F(ApplyTest, KeptInkScrollsWithThePageAndGivesWayToTheRendering)
{
    UseRealLibrary();
    m_view->resize(500, 420);
    ASSERT_TRUE(SettleView(*m_view));
    DrawInk(InkLine());
    m_view->Tools().Apply(ToolWindow::Ink);
    ASSERT_TRUE(m_view->IsBusy());
    EXPECT_GT(InkShown(), 50);
    m_view->SetScrollPosition({0, 60});
    ASSERT_EQ(m_view->GetScrollPosition().y(), 60);
    EXPECT_GT(InkShown(), 50);
    // Nothing is left where the band lay before the scroll.
    EXPECT_EQ(InkShown({0, 60}), 0);

    ASSERT_TRUE(SettleView(*m_view));
    EXPECT_GT(InkShown(), 50);
    EXPECT_EQ(InkShown({0, 60}), 0);
    m_view->SetScrollPosition({0, -30});
    ASSERT_TRUE(SettleView(*m_view));
    EXPECT_GT(InkShown(), 50);
    EXPECT_EQ(InkShown({0, -30}), 0);
}

TEST_F(ApplyTest, AProtectedWorkingCopyGivesOneMessageAndChangesNothing)
{
    m_fake->results[QStringLiteral("IsDocumentProtected")] = 1;
    const int snapshots = m_view->Document().History().GetSize();
    CTextPreview& text = TypeText(QStringLiteral("kept"));
    text.OnAccept();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text,
              QStringLiteral("The opened document is protected.\nPlease unprotect it before continue."));
    EXPECT_EQ(m_boxes[0].caption, QStringLiteral("Quorvix"));
    EXPECT_EQ(m_boxes[0].flags, win::MB_OK | win::MB_ICONINFORMATION);
    EXPECT_EQ(text.GetText(), QStringLiteral("kept"));

    CPicturePreview& picture = PlacePicture();
    picture.OnAccept();
    EXPECT_TRUE(picture.HasPicture());
    EXPECT_TRUE(TemporaryPngs().isEmpty());

    DrawInk({{100, 100}, {300, 100}});
    m_view->Tools().Apply(ToolWindow::Ink);
    ASSERT_NE(m_view->Tools().Ink(), nullptr);
    EXPECT_EQ(m_view->Tools().Ink()->GetStrokes().GetCount(), 1);

    EXPECT_EQ(m_boxes.size(), 3u);
    for (const FakeCall& call : m_fake->calls)
        EXPECT_FALSE(call.name.startsWith(QStringLiteral("Insert"))) << call.name.toStdString();
    EXPECT_EQ(ReadFile(Working()), m_original);
    EXPECT_FALSE(m_view->Document().IsModified());
    EXPECT_EQ(m_view->Document().History().GetSize(), snapshots);
}

TEST_F(ApplyTest, AFailingExportKeepsTheContentAndTheBytes)
{
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "export throws" : "export returns 0");
        for (const char* name : {"InsertText", "InsertImage", "InsertInk"}) {
            if (throws)
                m_fake->throwing.insert(QString::fromLatin1(name));
            else
                m_fake->results[QString::fromLatin1(name)] = 0;
        }
        const int snapshots = m_view->Document().History().GetSize();
        CTextPreview& text = TypeText(QStringLiteral("try again"));
        text.OnAccept();
        EXPECT_EQ(text.GetText(), QStringLiteral("try again"));
        EXPECT_TRUE(text.isVisible());
        EXPECT_FALSE(m_view->Tools().Rect(ToolWindow::Text).IsRectEmpty());

        CPicturePreview& picture = PlacePicture();
        picture.OnAccept();
        EXPECT_TRUE(picture.HasPicture());
        EXPECT_TRUE(picture.isVisible());
        EXPECT_TRUE(TemporaryPngs().isEmpty());

        DrawInk({{100, 100}, {300, 100}});
        m_view->Tools().Apply(ToolWindow::Ink);
        ASSERT_NE(m_view->Tools().Ink(), nullptr);
        EXPECT_EQ(m_view->Tools().Ink()->GetStrokes().GetCount(), 1);
        EXPECT_EQ(m_view->Tools().ToolMode(), CToolController::TOOL_INK);
        m_view->OnCmdMsg(ID_TOOL_CANCEL);

        EXPECT_EQ(ReadFile(Working()), m_original);
        EXPECT_FALSE(m_view->Document().IsModified());
        EXPECT_EQ(m_view->Document().History().GetSize(), snapshots);
        // Each of the three is told that it did not go in.
        ASSERT_EQ(m_boxes.size(), 3u);
        for (const win::MessageBoxRequest& box : m_boxes) {
            EXPECT_TRUE(box.text.startsWith("The change could not be written into the document"))
                << box.text.toStdString();
            EXPECT_EQ(box.flags, win::MB_OK | win::MB_ICONWARNING);
        }
        m_boxes.clear();
    }
}

TEST_F(ApplyTest, YesThatCannotApplyKeepsTheContentAndEndsTheCommand)
{
    // Yes applies a hidden text box too; when the export fails the text is
    // kept and the tool command that asked goes no further.
    m_boxRecorder.AnswerWith([this](const win::MessageBoxRequest& request) {
        if ((request.flags & win::MB_TYPEMASK) == win::MB_YESNOCANCEL) return win::IDYES;
        m_boxes.push_back(request);
        return win::IDOK;
    });
    m_fake->results[QStringLiteral("InsertText")] = 0;
    TypeText(QStringLiteral("keep me")).hide();
    m_view->OnCmdMsg(ID_TOOL_SIGNATURE);
    EXPECT_EQ(m_view->Tools().Text()->GetText(), QStringLiteral("keep me"));
    EXPECT_EQ(m_view->Tools().Signature(), nullptr);
    EXPECT_EQ(ReadFile(Working()), m_original);

    m_fake->results[QStringLiteral("InsertText")] = 1;
    m_view->OnCmdMsg(ID_TOOL_SIGNATURE);
    EXPECT_TRUE(m_view->Tools().Text()->GetText().isEmpty());
    EXPECT_NE(m_view->Tools().Signature(), nullptr);
    EXPECT_NE(ReadFile(Working()), m_original);
}

TEST_F(ApplyTest, AMissingExportInsertsNothingButStillEmptiesTheWindows)
{
    m_fake->missing = {QStringLiteral("InsertText"), QStringLiteral("InsertImage"), QStringLiteral("InsertInk")};
    const int snapshots = m_view->Document().History().GetSize();
    CTextPreview& text = TypeText(QStringLiteral("lost"));
    m_view->Tools().Apply(ToolWindow::Text);
    EXPECT_TRUE(text.GetText().isEmpty());
    CPicturePreview& picture = PlacePicture();
    m_view->Tools().Apply(ToolWindow::Picture);
    EXPECT_FALSE(picture.HasPicture());
    DrawInk({{100, 100}, {300, 100}});
    m_view->Tools().Apply(ToolWindow::Ink);
    EXPECT_EQ(m_view->Tools().Ink(), nullptr);
    EXPECT_EQ(ReadFile(Working()), m_original);
    EXPECT_FALSE(m_view->Document().IsModified());
    // Only the picture's road takes a snapshot without its export.
    EXPECT_EQ(m_view->Document().History().GetSize(), snapshots + 1);
    EXPECT_TRUE(TemporaryPngs().isEmpty());
}

TEST_F(ApplyTest, WithoutTheLibraryNothingHappensAndNothingIsShown)
{
    m_fake->libraryMissing = true;
    CTextPreview& text = TypeText(QStringLiteral("kept"));
    m_view->Tools().Apply(ToolWindow::Text);
    EXPECT_EQ(text.GetText(), QStringLiteral("kept"));
    CPicturePreview& picture = PlacePicture();
    m_view->Tools().Apply(ToolWindow::Picture);
    EXPECT_TRUE(picture.HasPicture());
    DrawInk({{100, 100}, {300, 100}});
    m_view->Tools().Apply(ToolWindow::Ink);
    EXPECT_NE(m_view->Tools().Ink(), nullptr);
    EXPECT_TRUE(m_fake->calls.empty());
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(TemporaryPngs().isEmpty());
}

TEST_F(ApplyTest, UndoAfterAnApplyRestoresThePreviousBytes)
{
    TypeText(QStringLiteral("first edit")).OnAccept();
    const QByteArray afterText = ReadFile(Working());
    PlacePicture().OnAccept();
    ASSERT_NE(ReadFile(Working()), afterText);
    ASSERT_TRUE(m_view->Document().History().CanUndo());
    m_view->OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(ReadFile(Working()), afterText);
    m_view->OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(ReadFile(Working()), m_original);
    m_view->OnCmdMsg(ID_EDIT_REDO);
    EXPECT_EQ(ReadFile(Working()), afterText);
}

// --- the real library ---

QString PageText(const QString& pdf, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                   QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(ApplyTest, TheRealLibraryWritesTextPictureAndInkIntoTheWorkingCopy)
{
    UseRealLibrary();
    ChangeViewSettings(*m_view, {{"Font", QStringLiteral("Arial,-18,400,0")}});
    TypeText(QStringLiteral("Quarterly figures\nsigned off"), {20, 30, 180, 60}).OnAccept();
    EXPECT_TRUE(m_view->Document().IsModified());
    const QString secondPage = PageText(Working(), 2);
    EXPECT_TRUE(secondPage.contains(QStringLiteral("Quarterly figures"))) << secondPage.toStdString();
    EXPECT_TRUE(secondPage.contains(QStringLiteral("signed off"))) << secondPage.toStdString();
    EXPECT_FALSE(PageText(Working(), 1).contains(QStringLiteral("Quarterly")));

    QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).setValue(QStringLiteral("FitPicture"), 0);
    m_view->LoadSettings();
    PlacePicture(QSize(230, 150), {20, 100, 80, 140}).OnAccept();
    EXPECT_TRUE(TemporaryPngs().isEmpty());

    // Ink on the first page, the current one: a line 100 to 300 view pixels
    // across (the library draws strokes of five points or more).
    std::vector<QPoint> line;
    for (int x = 100; x <= 300; x += 20) line.emplace_back(x, 200);
    DrawInk(line);
    m_view->Tools().Apply(ToolWindow::Ink);
    EXPECT_EQ(m_view->Tools().Ink(), nullptr);

    EXPECT_EQ(fixtures::QpdfCheck(Working().toStdString()), "");
    EXPECT_EQ(ReadFile(Working()), ReadFile(m_view->Document().GetOutputCopy()));

    // Rendered at 72 dpi a point is a pixel; 100 mm is about 283 points.
    const QImage second = fixtures::RenderPage(Working().toStdString(), 1);
    const int top = int(100 / 25.4 * 72);
    const int left = int(20 / 25.4 * 72);
    // 400 x 100 pixels at 96 per inch: 300 x 75 points, red then blue.
    const QColor red = second.pixelColor(left + 75, top + 37);
    const QColor blue = second.pixelColor(left + 225, top + 37);
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.blue(), 80);
    EXPECT_GT(blue.blue(), 200);
    EXPECT_LT(blue.red(), 80);

    const QImage first = fixtures::RenderPage(Working().toStdString(), 0);
    int dark = 0;
    for (int y = 140; y < 160; ++y)
        for (int x = 75; x < 225; ++x) dark += first.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 100);

    // And Undo steps back through all three.
    EXPECT_EQ(m_view->Document().History().GetSize(), 4);
    m_view->OnCmdMsg(ID_EDIT_UNDO);
    m_view->OnCmdMsg(ID_EDIT_UNDO);
    m_view->OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(ReadFile(Working()), m_original);
}

TEST_F(ApplyTest, AnEditOnTheShownPageIsShownWhereTheViewWas)
{
    UseRealLibrary();
    QSettings(QStringLiteral("Zelvoran"), QStringLiteral("Quorvix")).setValue(QStringLiteral("FitPicture"), 0);
    m_view->LoadSettings();
    m_view->GotoPage(1);
    m_view->SetZoom(2.0);
    m_view->SetScrollPosition({40, 100});
    ASSERT_TRUE(SettleView(*m_view));
    const QPoint scroll = m_view->GetScrollPosition();
    auto redPixels = [&] {
        const QImage shown = m_view->viewport()->grab().toImage();
        int red = 0;
        for (int y = 0; y < shown.height(); y += 2)
            for (int x = 0; x < shown.width(); x += 2) {
                const QColor c = shown.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return red;
    };
    ASSERT_EQ(redPixels(), 0);

    // The page shown is the one rendered before the edit: only the edited
    // page's new rendering can bring the picture.
    PlacePicture(QSize(230, 150), {20, 100, 80, 140}).OnAccept();
    ASSERT_TRUE(SettleView(*m_view));
    EXPECT_GT(redPixels(), 1000);
    EXPECT_EQ(m_view->GetPageNum(), 1);
    EXPECT_EQ(m_view->GetZoom(), 2.0f);
    EXPECT_EQ(m_view->GetScrollPosition(), scroll);
}

// With no room in the temporary folder for the picture's own PNG, Yes to
// the picture's question at Tools > Text and at Next Page is told as the
// accept icon is: the command stays undone and the picture stays.
TEST_F(ApplyTest, APictureWhoseFileCannotBeMadeIsToldOnEveryYesAsOnAccept)
{
    UseRealLibrary();
    m_boxRecorder.AnswerWith([this](const win::MessageBoxRequest& request) {
        m_boxes.push_back(request);
        return (request.flags & win::MB_TYPEMASK) == win::MB_YESNOCANCEL ? win::IDYES : win::IDOK;
    });
    CPicturePreview& picture = PlacePicture();
    const QString question = quorvix::BuiltInMessage(QStringLiteral("VD21"));
    const QString told = quorvix::BuiltInMessage(QStringLiteral("TW1"));
    const struct {
        const char* name;
        std::function<void()> run;
        QStringList boxes;
    } roads[] = {
        {"the accept icon", [&] { picture.OnAccept(); }, {told}},
        {"Tools > Text", [this] { m_view->OnCmdMsg(ID_TOOL_TEXT); }, {question, told}},
        {"Next Page", [this] { m_view->OnCmdMsg(ID_GOTO_NEXT_PAGE); }, {question, told}},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        m_boxes.clear();
        {
            FileSizeLimit full(16);
            ASSERT_TRUE(full.IsSet());
            road.run();
        }
        QStringList texts;
        for (const win::MessageBoxRequest& box : m_boxes) texts << box.text;
        EXPECT_EQ(texts, road.boxes);
        EXPECT_TRUE(picture.HasPicture());
        EXPECT_TRUE(picture.isVisible());
        EXPECT_EQ(m_view->Tools().ToolMode(), CToolController::TOOL_PICTURE);
        EXPECT_EQ(m_view->GetPageNum(), 0);
        EXPECT_EQ(ReadFile(Working()), m_original);
        EXPECT_TRUE(TemporaryPngs().isEmpty());
    }
}

TEST_F(ApplyTest, TheRealLibrarySeesAProtectedWorkingCopy)
{
    UseRealLibrary();
    fixtures::FixtureSpec spec;
    spec.ownerPassword = "owner";
    fixtures::WritePdf(Working().toStdString(), spec);
    m_original = ReadFile(Working());
    TypeText(QStringLiteral("refused")).OnAccept();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].text.startsWith(QStringLiteral("The opened document is protected.")));
    EXPECT_EQ(ReadFile(Working()), m_original);
    EXPECT_EQ(m_view->Tools().Text()->GetText(), QStringLiteral("refused"));
}

}  // namespace

// The ink window's points are page points only at the zoom they were drawn
// at: every way of zooming asks about its ink first, as leaving the page
// does. Yes writes it where it was drawn and No drops it, and both close the
// ink window; Cancel keeps the zoom and the ink.
TEST_F(ApplyTest, EveryZoomSettlesTheInkFirstAndYesWritesItWhereItWasDrawn)
{
    UseRealLibrary();
    ASSERT_TRUE(SettleView(*m_view));
    QWidget& page = *m_view->viewport();
    const auto wheel = [&page] {
        const QPointF at(400, 300);
        QWheelEvent event(at, page.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&page, &event);
    };
    const auto loupeClick = [&page] {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const QPointF at(400, 300);
            QMouseEvent event(type, at, page.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&page, &event);
        }
    };
    const auto customZoom = [this] {
        ModalAnswerer typed([](QDialog& dialog) {
            auto& zoom = dynamic_cast<CZoomDlg&>(dialog);
            zoom.OnInitDialog();
            zoom.ZoomEdit()->setText(QStringLiteral("150"));
            zoom.accept();
            return zoom.result();
        });
        m_view->OnCmdMsg(ID_CUSTOM_ZOOM);
    };
    struct Zoom {
        const char* name;
        int tool;  // in force while the ink window holds the stroke
        std::function<void()> run;
        float zoom;
    };
    const Zoom zooms[] = {
        {"Zoom In", CToolController::TOOL_INK, [this] { m_view->OnCmdMsg(ID_ZOOM_IN); }, 1.25f},
        {"Zoom Out", CToolController::TOOL_INK, [this] { m_view->OnCmdMsg(ID_ZOOM_OUT); }, 0.75f},
        {"Custom Zoom", CToolController::TOOL_INK, customZoom, 1.5f},
        {"Ctrl+wheel", CToolController::TOOL_HAND, wheel, 1.25f},
        {"Loupe", CToolController::TOOL_LOUPE, loupeClick, 1.25f},
    };
    // Each zoom draws on a line of its own: 100 to 300 page pixels across at
    // y, which the library writes at 75 to 225 points across at 0.75 y.
    int y = 40;
    for (const Zoom& zoom : zooms) {
        y += 60;
        std::vector<QPoint> line;
        for (int x = 100; x <= 300; x += 20) line.emplace_back(x, y);
        for (int answer : {win::IDYES, win::IDNO, win::IDCANCEL}) {
            SCOPED_TRACE(testing::Message() << zoom.name << ", answer " << answer);
            m_view->OnCmdMsg(ID_TOOL_CANCEL);
            m_view->SetZoom(1.0);
            ASSERT_TRUE(SettleView(*m_view));
            const QByteArray before = ReadFile(Working());
            if (zoom.tool == CToolController::TOOL_INK) {
                DrawInk(line);
            } else {
                // A stroke left in the ink window under a view tool.
                ChooseTool(*m_view, zoom.tool);
                quorvix::CStroke* stroke = quorvix::AppendNewStroke(m_view->Tools().InkModel().strokes, 2, 0);
                for (const QPoint& p : line) stroke->m_pointArray.push_back({p.x(), p.y()});
            }
            ASSERT_EQ(m_view->Tools().ToolMode(), zoom.tool);
            MessageBoxRecorder boxes(answer);

            zoom.run();
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].text,
                      "Current page has been modified.\nDo you want to save changes before continue?");
            if (answer == win::IDCANCEL) {
                EXPECT_FLOAT_EQ(m_view->GetZoom(), 1.0f);
                EXPECT_TRUE(m_view->Tools().HasPendingContent(ToolWindow::Ink));
                EXPECT_EQ(m_view->Tools().ToolMode(), zoom.tool);
                EXPECT_EQ(ReadFile(Working()), before);
                continue;
            }
            EXPECT_FLOAT_EQ(m_view->GetZoom(), zoom.zoom);
            // No ink window is left to take strokes at the new zoom.
            EXPECT_EQ(m_view->Tools().Ink(), nullptr);
            EXPECT_FALSE(m_view->Tools().HasPendingContent());
            EXPECT_EQ(m_view->Tools().ToolMode(),
                      zoom.tool == CToolController::TOOL_INK ? CToolController::TOOL_HAND : zoom.tool);
            if (answer == win::IDNO) {
                EXPECT_EQ(ReadFile(Working()), before);
                continue;
            }
            const QImage first = fixtures::RenderPage(Working().toStdString(), 0);
            const int at = y * 3 / 4;
            int dark = 0;
            for (int py = at - 10; py < at + 10; ++py)
                for (int px = 75; px < 225; ++px) dark += first.pixelColor(px, py).lightness() < 100;
            EXPECT_GT(dark, 100);
        }
    }
}
