// The signing process in the view: a configuration read from the file the
// user picks or from "signatures.xml" beside the program, its slots placed
// one after another, the question when Sign Now meets a process under way,
// and wild slot numbers that must not wrap round.
#include "ChildView.h"
#include "ChooserAnswerer.h"
#include "ColorLabel.h"
#include "DrawPreview.h"
#include "FakeSigningLibrary.h"
#include "FrameWithView.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "PageFixture.h"
#include "ProgramFolder.h"
#include "SignatureConfigXml.h"
#include "SignaturePreview.h"
#include "SignatureWriter.h"
#include "Stroke.h"
#include "TestFolder.h"
#include "ViewTestSupport.h"
#include "Wait.h"
#include "varnodoc/KeyFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QSettings>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

using namespace std::string_view_literals;

const QString kMissingText =
    QStringLiteral("The Signatures.xml file is not found. \nPlease load XML configuration first.");
const QString kVD16 = QStringLiteral("Configuration file does not contain valid information about signatures.");
const QString kVD17 = QStringLiteral("Signature page number is not valid.");

using Place = quorvix::SignatureSlot;

const QString kNextSlot = QLatin1String(CSigningCommands::kNextSlotTimerName);

class SigningProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings("Zelvoran", "Quorvix").clear();
        win::SetProgramFolderOverride(programFolder.QPath());
        // A key file beside the program, which the frame finds: without one
        // no signature goes in. The fake library never reads it.
        WriteFile(programFolder.QPath("signer.pvk"), QByteArray(qsizetype(varnodoc::kKeyFileSize), 'k'));
        documentA = folder.QPath("a.pdf");
        documentB = folder.QPath("b.pdf");
        ASSERT_TRUE(pagefixture::WritePlain(documentA, {"A1", "A2"}));
        ASSERT_TRUE(pagefixture::WritePlain(documentB, {"B1", "B2", "B3", "B4", "B5"}));
        frame = MakeFrameWithView(app, view);
        frame->OpenDocumentInView(documentB);
        Settle();
        ASSERT_EQ(view->GetPageCount(), 5);
        fake = &UseFakeLibrary(view->Document());
        ChangeViewSettings(*view, {{"UseSntp", 0}});
    }
    void TearDown() override
    {
        frame.reset();
        win::SetProgramFolderOverride({});
        QSettings("Zelvoran", "Quorvix").clear();
    }

    void Settle() { ASSERT_TRUE(SettleView(*view)); }
    void WriteSignaturesXml(const std::vector<Place>& places, const QString& name = "signatures.xml")
    {
        WriteFile(programFolder.QPath(name), SignatureConfigXml(places));
    }
    // Starts a process of places as the user does, with a configuration
    // file picked: it takes the place of any process under way.
    void LoadConfiguration(const std::vector<Place>& places)
    {
        const QString config = folder.QPath("picked.xml");
        WriteFile(config, SignatureConfigXml(places));
        chooser.AnswerWith(config);
        view->OnCmdMsg(ID_LOAD_SIGNATURE_CONFIG);
        chooser.AnswerWith(std::nullopt);
    }
    // The next place is shown as the pause after a signature ends.
    void ShowNextSlot()
    {
        ASSERT_TRUE(IsViewTimerArmed(*view, kNextSlot));
        FireViewTimer(*view, kNextSlot);
    }
    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const win::MessageBoxRequest& r : boxes.Asked()) texts.push_back(r.text);
        return texts;
    }
    // Signs the slot shown now, as the user would: a stroke, then Accept.
    void SignShownSlot()
    {
        quorvix::AppendNewStroke(view->Tools().Signature()->GetStrokes(), 2, 0)->m_pointArray = {{10, 10}, {40, 20}};
        view->Tools().Apply(ToolWindow::Signature);
    }
    void ExpectPlaced(int page, const quorvix::MmRect& rc, const char* what)
    {
        Settle();
        EXPECT_EQ(view->GetPageNum(), page) << what;
        EXPECT_EQ(view->Tools().OverlayPage(), page) << what;
        EXPECT_EQ(view->Tools().Rect(ToolWindow::Signature), rc) << what;
        ASSERT_TRUE(view->Tools().Signature()) << what;
        EXPECT_TRUE(view->Tools().Signature()->isVisible()) << what;
        ExpectInSight(what);
    }
    // The signature window lies wholly inside the view, and so does its
    // accept mark, whatever part of the page the slot is on.
    void ExpectInSight(const char* what)
    {
        const QRect room = view->viewport()->rect();
        CSignaturePreview& window = *view->Tools().Signature();
        EXPECT_TRUE(room.contains(window.geometry())) << what << ": window " << window.geometry().y() << "+"
                                                      << window.geometry().height() << " in " << room.height();
        const QWidget& accept = *window.Button(CSignaturePreview::IDC_ACCEPT);
        const QRect mark(accept.mapTo(view->viewport(), QPoint(0, 0)), accept.size());
        EXPECT_TRUE(room.contains(mark)) << what << ": accept mark at " << mark.y();
    }

    TestFolder programFolder;
    TestFolder folder;
    QString documentA;
    QString documentB;
    CQuorvixApp app;
    std::unique_ptr<CMainFrame> frame;
    CChildView* view = nullptr;
    FakeSigningLibrary* fake = nullptr;
    MessageBoxRecorder boxes{win::IDOK};
    ChooserAnswerer chooser;
    struct NoPause final : quorvix::ISigningPause {
        void Pause(int) override {}
    } noPause;
    quorvix::ScopedFake<quorvix::ISigningPause> pauseFake{noPause};
};

TEST_F(SigningProcessTest, LoadConfigurationPlacesTheFirstSlot)
{
    const QString config = folder.QPath("places.xml");
    WriteFile(config, SignatureConfigXml({{20, 30, 60, 25, 2}, {110, 30, 60, 25, 1}}));
    chooser.AnswerWith(config);
    ASSERT_TRUE(view->OnCmdMsg(ID_LOAD_SIGNATURE_CONFIG));
    ASSERT_EQ(chooser.Asked().size(), 1u);
    const quorvix::BrowseRequest& asked = chooser.Asked().front();
    EXPECT_EQ(asked.kind, quorvix::BrowseRequest::Kind::Open);
    EXPECT_EQ(asked.defaultExtension, "xml");
    EXPECT_EQ(asked.filter, BrowseFilterToQt("XML Configuration files (*.xml)\0*.xml\0All Files (*.*)\0*.*\0\0"sv));
    EXPECT_EQ(asked.flags & (quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST),
              quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST);
    ExpectPlaced(1, {20, 30, 80, 55}, "load");
    EXPECT_TRUE(boxes.Asked().empty());

    // Cancelled, or a file gone by the time it is read (which is said): the
    // process stays as it is, and signing its first place shows its second.
    chooser.AnswerWith(std::nullopt);
    view->OnCmdMsg(ID_LOAD_SIGNATURE_CONFIG);
    EXPECT_TRUE(boxes.Asked().empty());
    chooser.AnswerWith(folder.QPath("gone.xml"));
    view->OnCmdMsg(ID_LOAD_SIGNATURE_CONFIG);
    EXPECT_EQ(chooser.Asked().size(), 3u);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].text,
              QStringLiteral("The configuration file \"%1\" cannot be read.").arg(folder.QPath("gone.xml")));
    boxes.Clear();
    SignShownSlot();
    ShowNextSlot();
    ExpectPlaced(0, {110, 30, 170, 55}, "second");

    // Enabled with a document.
    CCmdUI state(ID_LOAD_SIGNATURE_CONFIG);
    ASSERT_TRUE(view->OnUpdateCmdUI(state));
    EXPECT_TRUE(*state.m_enabled);
}

TEST_F(SigningProcessTest, ConfigurationsWithoutValidSlotsOrPagesSayWhy)
{
    struct Case {
        const char* what;
        QByteArray config;
        std::vector<QString> texts;
    };
    const Case cases[] = {
        {"no valid slot", SignatureConfigXml({{20, 30, 0, 25, 1}, {20, 30, 60, -1, 1}}), {kVD16}},
        {"empty file", QByteArray(), {kVD16}},
        {"page 0", SignatureConfigXml({{20, 30, 60, 25, 0}, {20, 30, 60, 25, 1}}), {kVD17}},
        {"page 7 of 5", SignatureConfigXml({{20, 30, 60, 25, 7}, {20, 30, 60, 25, 1}}), {kVD17}},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        WriteFile(programFolder.QPath("signatures.xml"), c.config);
        ASSERT_TRUE(view->OnCmdMsg(ID_SIGN_NOW)) << c.what;
        EXPECT_EQ(Texts(), c.texts) << c.what;
        // No process is left: nothing more is placed, and Sign Now reads
        // the file again.
        FireViewTimer(*view, kNextSlot);
        EXPECT_EQ(boxes.Asked().size(), c.texts.size()) << c.what;
        EXPECT_TRUE(view->Tools().Rect(ToolWindow::Signature).IsRectEmpty()) << c.what;
        view->OnCmdMsg(ID_SIGN_NOW);
        EXPECT_EQ(boxes.Asked().size(), 2 * c.texts.size()) << c.what;
        EXPECT_TRUE(chooser.Asked().empty()) << c.what;
    }
    for (const win::MessageBoxRequest& r : boxes.Asked()) EXPECT_EQ(r.flags, win::MB_OK | win::MB_ICONWARNING);
}

TEST_F(SigningProcessTest, SignNowWithoutSignaturesXmlAsksForAConfiguration)
{
    view->OnCmdMsg(ID_SIGN_NOW);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].text, kMissingText);
    EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONINFORMATION);
    EXPECT_EQ(chooser.Asked().size(), 1u);
    EXPECT_TRUE(view->Tools().Rect(ToolWindow::Signature).IsRectEmpty());

    // Written by another system as "Signatures.xml", it is found all the same.
    WriteSignaturesXml({{20, 30, 60, 25, 3}}, "Signatures.xml");
    boxes.Clear();
    view->OnCmdMsg(ID_SIGN_NOW);
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_EQ(chooser.Asked().size(), 1u);
    ExpectPlaced(2, {20, 30, 80, 55}, "Signatures.xml");
}

TEST_F(SigningProcessTest, SignNowPlacesEachSlotInTurn)
{
    WriteSignaturesXml({{20, 100, 60, 30, 2}, {30, 40, 50, 20, 1}, {40, 50, 60, 25, 3}});
    view->OnCmdMsg(ID_SIGN_NOW);
    ExpectPlaced(1, {20, 100, 80, 130}, "first");
    // Sign Now again while the first place is pending shows it again.
    view->OnCmdMsg(ID_SIGN_NOW);
    ExpectPlaced(1, {20, 100, 80, 130}, "first again");
    EXPECT_TRUE(boxes.Asked().empty());

    const int expectedPages[] = {0, 2};
    const quorvix::MmRect expectedRects[] = {{30, 40, 80, 60}, {40, 50, 100, 75}};
    for (int i = 0; i < 2; ++i) {
        SignShownSlot();
        ShowNextSlot();
        ExpectPlaced(expectedPages[i], expectedRects[i], "next");
    }
    SignShownSlot();
    EXPECT_FALSE(IsViewTimerArmed(*view, kNextSlot));
    QStringList pages;
    for (const FakeCall& call : fake->calls)
        if (call.name == "InsertInk") pages << call.args[2];
    EXPECT_EQ(pages, (QStringList{"2", "1", "3"}));
    // The process finished: Sign Now begins it again, without a question.
    view->OnCmdMsg(ID_SIGN_NOW);
    ExpectPlaced(1, {20, 100, 80, 130}, "begun again");
    EXPECT_TRUE(boxes.Asked().empty());
}

TEST_F(SigningProcessTest, EverySlotIsScrolledWhollyIntoSight)
{
    // A4 pages, 297 mm high: a slot at 250 mm lies below what the view shows
    // of the page's top.
    ASSERT_LT(view->viewport()->height(), quorvix::MmToPixels(280, view->GetZoom()));
    struct Case {
        const char* what;
        std::vector<Place> places;
        int signedBefore;  // slots signed before the one looked at
    };
    const Case cases[] = {
        {"low on a later page", {{20, 250, 60, 30, 2}}, 0},
        {"near the top of the page", {{20, 10, 60, 30, 1}}, 0},
        {"the next slot, low on a later page", {{20, 30, 60, 25, 1}, {120, 250, 60, 30, 3}}, 1},
        {"the next slot, at the top after a low one", {{20, 250, 60, 30, 1}, {20, 5, 60, 30, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadConfiguration(c.places);
        for (int i = 0; i < c.signedBefore; ++i) {
            Settle();
            SignShownSlot();
            ShowNextSlot();
        }
        const Place& p = c.places[size_t(c.signedBefore)];
        ExpectPlaced(p.Page - 1, {p.LeftMargin, p.TopMargin, p.LeftMargin + p.Width, p.TopMargin + p.Height}, c.what);
    }
    EXPECT_TRUE(boxes.Asked().empty());
}

// A slot wider than the view, as at a high zoom: its marks, at its top
// right, are what must show, with its top, whichever way the view stood.
TEST_F(SigningProcessTest, ASlotWiderThanTheViewShowsItsMarks)
{
    view->SetZoom(2.5);
    Settle();
    const Place wide{10, 120, 190, 40, 2};
    ASSERT_GT(quorvix::MmToPixels(wide.Width, view->GetZoom()), view->viewport()->width());
    for (const int scrolledX : {0, INT_MAX}) {
        SCOPED_TRACE(scrolledX);
        view->SetScrollPosition(QPoint(scrolledX, 0));
        LoadConfiguration({wide});
        Settle();
        ASSERT_TRUE(view->Tools().Signature() && view->Tools().Signature()->isVisible());
        const QRect room = view->viewport()->rect();
        CSignaturePreview& window = *view->Tools().Signature();
        EXPECT_GE(window.geometry().top(), room.top());
        EXPECT_GE(window.geometry().right(), room.right() - 20) << "the right edge stays near the view's";
        for (const int id :
             {CSignaturePreview::IDC_ACCEPT, CSignaturePreview::IDC_CLOSE, CSignaturePreview::IDC_CLEAR}) {
            const QWidget& button = *window.Button(id);
            const QRect mark(button.mapTo(view->viewport(), QPoint(0, 0)), button.size());
            EXPECT_TRUE(room.contains(mark)) << id << " at " << mark.x() << " in " << room.width();
        }
    }
}

TEST_F(SigningProcessTest, SignNowDuringAProcessAsksHowToGoOn)
{
    // Document A opened and edited, then B opened and edited twice by the
    // first two signatures of four.
    frame->OpenDocumentInView(documentA);
    Settle();
    fake = &UseFakeLibrary(view->Document());
    LoadConfiguration({{10, 10, 40, 20, 1}});
    SignShownSlot();
    ASSERT_TRUE(view->Document().IsSigned());
    frame->OpenDocumentInView(documentB);
    Settle();
    const QByteArray openedB = ReadFile(view->Document().GetWorkingCopy());

    const std::vector<quorvix::SignatureSlot> four = {
        {10, 10, 40, 20, 1}, {10, 50, 40, 20, 2}, {10, 90, 40, 20, 3}, {10, 130, 40, 20, 4}};
    struct Case {
        const char* what;
        int answer;
        int slot;  // the index afterwards, -1 when the process ended
        int page;
    };
    const Case cases[] = {
        {"Cancel", win::IDCANCEL, -1, -1},
        {"Yes", win::IDYES, 2, 2},
        {"No", win::IDNO, 0, 0},
    };
    for (const Case& c : cases) {
        LoadConfiguration(four);
        SignShownSlot();
        ShowNextSlot();
        SignShownSlot();
        ShowNextSlot();
        ExpectPlaced(2, {10, 90, 50, 110}, c.what);
        const QByteArray edited = ReadFile(view->Document().GetWorkingCopy());
        ASSERT_NE(edited, openedB) << c.what;

        boxes.Clear();
        boxes.AnswerWith(c.answer);
        view->OnCmdMsg(ID_SIGN_NOW);
        ASSERT_EQ(boxes.Asked().size(), 1u) << c.what;
        EXPECT_EQ(boxes.Asked()[0].text,
                  "The Signing process is started but not finished.\nPlease make your choice:\n\nYES - continue "
                  "process\nNO - start from the begining, clean document\nCANCEL - exit process, clean "
                  "configuration");
        EXPECT_EQ(boxes.Asked()[0].flags, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        const QByteArray now = ReadFile(view->Document().GetWorkingCopy());
        if (c.slot < 0) {
            EXPECT_EQ(now, edited) << c.what;
            // Its configuration went with it: Sign Now looks for one.
            boxes.Clear();
            view->OnCmdMsg(ID_SIGN_NOW);
            ASSERT_EQ(boxes.Asked().size(), 1u) << c.what;
            EXPECT_EQ(boxes.Asked()[0].text, kMissingText) << c.what;
        } else {
            const quorvix::SignatureSlot& s = four[size_t(c.slot)];
            ExpectPlaced(c.page, {s.LeftMargin, s.TopMargin, s.LeftMargin + s.Width, s.TopMargin + s.Height}, c.what);
            EXPECT_EQ(now, c.answer == win::IDNO ? openedB : edited) << c.what;
        }
    }
    // The history walked back to B as opened, never to A.
    EXPECT_FALSE(view->Document().History().CanUndo());
}

TEST_F(SigningProcessTest, WildMarginsPlaceTheWindowOffThePage)
{
    WriteSignaturesXml({{2147483000, 2147483000, 2147483000, 2147483000, 1}});
    view->OnCmdMsg(ID_SIGN_NOW);
    Settle();
    EXPECT_EQ(view->Tools().Rect(ToolWindow::Signature), (quorvix::MmRect{2147483000, 2147483000, INT_MAX, INT_MAX}));
    EXPECT_EQ(view->GetPageNum(), 0);
    // Scrolled as far as the page goes, and the window is nowhere on it.
    EXPECT_GT(view->GetScrollPosition().y(), 0);
    const QRect at = view->Tools().Signature()->geometry();
    EXPECT_FALSE(at.intersects(view->viewport()->rect())) << at.x() << "," << at.y();
    EXPECT_TRUE(boxes.Asked().empty());
}

TEST_F(SigningProcessTest, ASlotOnAnotherPageOffersTheInkOfThePageLeft)
{
    const QString vd18 =
        QStringLiteral("Current page has been modified.\nDo you want to save changes before continue?");
    struct Case {
        const char* what;
        int slotPage;
        int answer;  // to the page question; the Signature tool's own is cancelled
        int insertResult;
        int pageAfter;
        bool inkKept;
    };
    const Case cases[] = {
        {"Yes", 3, win::IDYES, 1, 2, false},
        {"No", 3, win::IDNO, 1, 2, false},
        {"Yes, but the export fails", 3, win::IDYES, 0, 0, true},
        {"slot on the ink's own page", 1, win::IDYES, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->GotoPage(0);
        Settle();
        view->OnCmdMsg(ID_TOOL_SIGNATURE);  // the signature window of an earlier signature
        view->OnCmdMsg(ID_TOOL_PEN);
        quorvix::AppendNewStroke(view->Tools().Ink()->GetStrokes(), 2, 0)->m_pointArray = {{10, 10}, {60, 40}};
        fake->calls.clear();
        fake->results["InsertInk"] = c.insertResult;
        std::vector<int> pagesAtInsert;
        fake->onCall = [&](const FakeCall& call) {
            if (call.name == "InsertInk") pagesAtInsert.push_back(view->GetPageNum());
        };
        boxes.Clear();
        boxes.AnswerWith([&](const win::MessageBoxRequest& r) { return r.text == vd18 ? c.answer : win::IDCANCEL; });

        LoadConfiguration({{10, 10, 40, 20, c.slotPage}});
        Settle();

        const bool moves = c.slotPage != 1;
        const std::vector<QString> asked = Texts();
        EXPECT_EQ(std::count(asked.begin(), asked.end(), vd18), moves ? 1 : 0);
        // Ink is written only on the page it was drawn on.
        const bool applied = moves && c.answer == win::IDYES;
        EXPECT_EQ(pagesAtInsert, applied ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(view->GetPageNum(), c.pageAfter);
        EXPECT_EQ(InkStrokes(*view), c.inkKept ? 1 : 0);
        // The slot waits for another try when the page was kept.
        EXPECT_EQ(view->Tools().Rect(ToolWindow::Signature).IsRectEmpty(), c.pageAfter + 1 != c.slotPage);
        fake->onCall = nullptr;
        view->OnCmdMsg(ID_TOOL_CANCEL);
    }
}

}  // namespace
