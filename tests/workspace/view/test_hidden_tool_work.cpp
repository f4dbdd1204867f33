// A signature or a picture whose window the user hid (the signature's close
// icon and Esc, the picture's Escape and Enter) is work kept over its box,
// in the main window with the real signing library: every later command
// that would lose or misplace it (another tool, a page move, Save as PDF,
// Open, Exit, E-Mail, View, Protect) asks about it by its own question.
// Yes writes it under its box (the file is rendered and checked), No lets
// it go, Cancel keeps it and ends the command.
#include "BrowseDialog.h"
#include "ChildView.h"
#include "ChooserAnswerer.h"
#include "ColorLabel.h"
#include "FrameWithView.h"
#include "HandOverRecorders.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "ModalAnswerer.h"
#include "PageInk.h"
#include "PdfFixtures.h"
#include "PicturePreview.h"
#include "SignaturePreview.h"
#include "SignatureWriter.h"
#include "SigningProgramFolder.h"
#include "TestFolder.h"
#include "ViewTestSupport.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using quorvix::MmRect;

// The box the work lies in, on the first page.
const MmRect kBox{30, 60, 110, 100};

// Red pixels poppler shows inside the box on the first page.
int RedPixels(const QString& pdf)
{
    const QImage page = fixtures::RenderPage(pdf.toStdString(), 0);
    const double perMm = 72.0 / 25.4;
    int red = 0;
    for (int y = int(kBox.top * perMm); y < int(kBox.bottom * perMm); ++y)
        for (int x = int(kBox.left * perMm); x < int(kBox.right * perMm); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    return red;
}

class HiddenToolWorkTest : public FramedViewTest {
protected:
    void SetUp() override
    {
        FramedViewTest::SetUp();
        document = folder.QPath("contract.pdf");
        fixtures::FixtureSpec spec;
        spec.pages.resize(2);
        fixtures::WritePdf(document.toStdString(), spec);
        other = folder.QPath("other.pdf");
        fixtures::WritePdf(other.toStdString(), {});
        picture = folder.QPath("red.png");
        QImage red(400, 100, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(picture, "PNG"));
    }

    // The document on screen; a signature takes its time from the
    // computer's clock.
    CChildView& Build()
    {
        FramedViewTest::Build(document);
        ChangeViewSettings(*view, {{"UseSntp", 0}});
        view->Document().SetHandOverRoot(folder.QPath("hand-over"));
        return *view;
    }
    // The tool chosen, its box dragged over the first page, and work put in
    // its window: a zigzag written with the mouse, or the red picture chosen.
    void GiveWork(ToolWindow window)
    {
        view->OnCmdMsg(window == ToolWindow::Signature ? ID_TOOL_SIGNATURE : ID_TOOL_PICTURE);
        DragBoxOnPage(*view, kBox);
        ASSERT_TRUE(SettleView(*view));
        if (window == ToolWindow::Signature) {
            WriteZigzag(*view->Tools().Signature());
        } else {
            chooser.AnswerWith(picture);
            QTest::mouseClick(view->Tools().Picture()->GetOpenButton(), Qt::LeftButton);
            ASSERT_TRUE(WaitWithEvents([this] { return view->Tools().Picture()->HasPicture(); }));
        }
        ASSERT_TRUE(view->Tools().HasPendingContent(window));
        ASSERT_TRUE(view->Tools().IsShown(window));
    }
    // Whether the work shows under its box in pdf.
    bool ShowsTheWork(ToolWindow window, const QString& pdf)
    {
        if (window == ToolWindow::Picture) return RedPixels(pdf) > 1000;
        return DarkPixels(pdf, 0, kBox) > DarkPixels(document, 0, kBox) + 20;
    }

    SigningProgramFolder programFolder{52};
    TestFolder folder;
    QString document, other, picture;
    QString saved = folder.QPath("saved.pdf");
    // The answer to the window's own question; the document's question is
    // answered Yes, the protection offer No, the password dialog Cancel.
    int answer = win::IDYES;
    MessageBoxRecorder boxes{[this](const win::MessageBoxRequest& request) {
        for (const char* own : {"VD20", "VD21"})
            if (request.text == quorvix::BuiltInMessage(QString::fromLatin1(own))) return answer;
        for (const char* document : {"MD1", "VD3"})
            if (request.text == quorvix::BuiltInMessage(QString::fromLatin1(document))) return int(win::IDYES);
        return (request.flags & win::MB_TYPEMASK) == win::MB_OK ? win::IDOK : win::IDNO;
    }};
    ChooserAnswerer chooser;
    ModalAnswerer dialogs;
    RecordingMail mailer;
    RecordingViewer viewer;
};

TEST_F(HiddenToolWorkTest, HiddenWorkIsAskedAboutByItsOwnQuestionAtEveryLaterCommand)
{
    struct Hide {
        const char* name;
        ToolWindow window;
        std::function<void(CChildView&)> run;
    };
    const Hide hides[] = {
        {"the signature's close icon", ToolWindow::Signature,
         [](CChildView& v) {
             QTest::mouseClick(v.Tools().Signature()->Button(CSignaturePreview::IDC_CLOSE), Qt::LeftButton);
         }},
        {"Esc in the signature window", ToolWindow::Signature,
         [](CChildView& v) { QTest::keyClick(v.Tools().Signature(), Qt::Key_Escape); }},
        {"Escape in the picture window", ToolWindow::Picture,
         [](CChildView& v) { QTest::keyClick(v.Tools().Picture(), Qt::Key_Escape); }},
        {"Enter in the picture window", ToolWindow::Picture,
         [](CChildView& v) { QTest::keyClick(v.Tools().Picture(), Qt::Key_Return); }},
    };
    const auto chooseFiles = [this] {
        chooser.AnswerWith([this](const quorvix::BrowseRequest& request) -> std::optional<quorvix::BrowseAnswer> {
            if (request.kind == quorvix::BrowseRequest::Kind::Save) return saved;
            return other;
        });
    };
    struct Command {
        const char* name;
        std::function<void()> run;
        // The document's own question that follows what Yes wrote.
        const char* documentQuestion;
        // A signed document is offered protection on its way out.
        bool offersProtection;
        // The file that carries the document after the command; empty when
        // there is none.
        std::function<QString()> result;
        // The command went through (for Cancel: it did not).
        std::function<bool()> done;
    };
    const auto working = [this] { return view->Document().GetWorkingCopy(); };
    std::size_t passwordsAsked = 0;
    const auto savedFile = [this] { return QFile::exists(saved) ? saved : QString(); };
    const auto handedOver = [this](const HandOverRecord& record) {
        if (record.received.empty()) return QString();
        const QString copy = folder.QPath("handed.pdf");
        WriteFile(copy, record.received.back().bytes);
        return copy;
    };
    const Command commands[] = {
        {"Tools > Text", [this] { view->OnCmdMsg(ID_TOOL_TEXT); }, nullptr, false, working,
         [this] { return view->Tools().ToolMode() == CToolController::TOOL_TEXT; }},
        {"Next Page", [this] { view->OnCmdMsg(ID_GOTO_NEXT_PAGE); }, nullptr, false, working,
         [this] { return view->GetPageNum() == 1; }},
        {"Save as PDF",
         [&] {
             chooseFiles();
             view->OnCmdMsg(ID_FILE_SAVE_AS_PDF);
         },
         nullptr, true, savedFile, [&] { return !savedFile().isEmpty(); }},
        {"Open",
         [&] {
             chooseFiles();
             view->OnCmdMsg(ID_FILE_OPEN);
         },
         "MD1", true, savedFile, [this] { return view->Document().GetOriginalPath() == other; }},
        {"Exit",
         [&] {
             chooseFiles();
             frame->close();
         },
         "MD1", true, savedFile, [this] { return !frame->isVisible(); }},
        {"E-Mail", [this] { view->OnCmdMsg(ID_FILE_EMAIL); }, "VD3", true, [&] { return handedOver(mailer); },
         [this] { return !mailer.received.empty(); }},
        {"View", [this] { view->OnCmdMsg(ID_VIEW_IN_ACROBAT); }, "VD3", true, [&] { return handedOver(viewer); },
         [this] { return !viewer.received.empty(); }},
        {"Protect", [this] { view->OnCmdMsg(ID_PROTECT_DOCUMENT); }, "VD3", false, working,
         [&] { return dialogs.Titles().size() > passwordsAsked; }},
    };
    for (const Hide& hide : hides) {
        const QString own = QString::fromLatin1(hide.window == ToolWindow::Signature ? "VD20" : "VD21");
        for (const Command& command : commands) {
            for (int given : {win::IDYES, win::IDNO, win::IDCANCEL}) {
                SCOPED_TRACE(testing::Message() << hide.name << ", " << command.name << ", answer " << given);
                QFile::remove(saved);
                mailer.received.clear();
                viewer.received.clear();
                passwordsAsked = dialogs.Titles().size();
                CChildView& v = Build();
                GiveWork(hide.window);
                const int mode = v.Tools().ToolMode();
                const MmRect box = v.Tools().Rect(hide.window);
                const QByteArray before = ReadFile(v.Document().GetWorkingCopy());
                hide.run(v);
                ASSERT_FALSE(v.Tools().IsShown(hide.window));
                ASSERT_TRUE(v.Tools().HasPendingContent(hide.window));
                boxes.Clear();
                answer = given;

                command.run();
                QStringList expected{quorvix::BuiltInMessage(own)};
                if (given == win::IDYES) {
                    if (command.documentQuestion)
                        expected << quorvix::BuiltInMessage(QString::fromLatin1(command.documentQuestion));
                    if (command.offersProtection && hide.window == ToolWindow::Signature)
                        expected << quorvix::BuiltInMessage(QStringLiteral("VD4"));
                }
                // Asked once, and nothing failed.
                QStringList asked;
                for (const win::MessageBoxRequest& request : boxes.Asked()) asked << request.text;
                EXPECT_EQ(asked.join(" | ").toStdString(), expected.join(" | ").toStdString());
                if (given == win::IDCANCEL) {
                    EXPECT_FALSE(command.done());
                    EXPECT_TRUE(frame->isVisible());
                    EXPECT_TRUE(v.Tools().HasPendingContent(hide.window));
                    EXPECT_FALSE(v.Tools().IsShown(hide.window));
                    EXPECT_EQ(v.Tools().Rect(hide.window), box);
                    EXPECT_EQ(v.Tools().ToolMode(), mode);
                    EXPECT_EQ(v.GetPageNum(), 0);
                    EXPECT_EQ(ReadFile(v.Document().GetWorkingCopy()), before);
                    frame.reset();
                    continue;
                }
                EXPECT_TRUE(command.done());
                EXPECT_FALSE(v.Tools().HasPendingContent());
                EXPECT_FALSE(v.Tools().IsShown(hide.window));
                const QString result = command.result();
                if (given == win::IDYES) {
                    ASSERT_FALSE(result.isEmpty());
                    EXPECT_EQ(fixtures::QpdfCheck(result.toStdString()), "");
                    EXPECT_TRUE(ShowsTheWork(hide.window, result)) << result.toStdString();
                } else if (!result.isEmpty()) {
                    EXPECT_FALSE(ShowsTheWork(hide.window, result)) << result.toStdString();
                }
                frame.reset();
            }
        }
    }
}

}  // namespace
