// The pad's lines in the signature window: what the frame hands over reaches
// the window only while it is shown, and strokes written on the pad program
// (offscreen, on a loopback port) go through the window into the working copy.
#include "ChildView.h"
#include "ConnectPdaDlg.h"
#include "DeviceSocket.h"
#include "FakeAdapters.h"
#include "FrameWithView.h"
#include "InkText.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "ModalAnswerer.h"
#include "PadSettings.h"
#include "PageFixture.h"
#include "PdaPortAt.h"
#include "PointerInput.h"
#include "ProgramFolder.h"
#include "QuorvixApp.h"
#include "SignaturePreview.h"
#include "SignatureWriter.h"
#include "SigningProgramFolder.h"
#include "TessalyDlg.h"
#include "TestFolder.h"
#include "TimeStamp.h"
#include "ViewTestSupport.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <memory>
#include <string>
#include <vector>

using quorvix::InkPoint;

namespace {

std::vector<std::vector<InkPoint>> StrokesOf(const quorvix::CStrokeList& list)
{
    std::vector<std::vector<InkPoint>> strokes;
    for (auto pos = list.GetHeadPosition(); pos;) strokes.push_back(list.GetNext(pos)->m_pointArray);
    return strokes;
}

class PdaSignature : public FramedViewTest {
protected:
    void SetUp() override
    {
        FramedViewTest::SetUp();
        document = folder.QPath("one.pdf");
        ASSERT_TRUE(pagefixture::WritePlain(document, {"Please sign here"}));
        Build(document);
        ChangeViewSettings(*view, {{"UseSntp", 0}});
    }

    // The Signature tool over a rectangle of the page: the window shows.
    CSignaturePreview& OpenSignatureWindow()
    {
        view->OnCmdMsg(ID_TOOL_SIGNATURE);
        view->Tools().SetOverlayPage(0);
        view->Tools().SetRect(ToolWindow::Signature, {30, 60, 110, 100});
        EXPECT_TRUE(SettleView(*view));
        CSignaturePreview* window = view->Tools().Signature();
        EXPECT_TRUE(window && window->isVisible());
        return *window;
    }

    // Bytes as the link's receive thread queues them, then its data event.
    void Receive(const std::string& bytes)
    {
        ASSERT_TRUE(frame->GetDeviceSocket()->QueueReceived(bytes));
        QCoreApplication::sendPostedEvents(frame.get(), WM_PDA_DATA);
    }

    SigningProgramFolder programFolder{7};
    TestFolder folder;
    QString document;
    MessageBoxRecorder boxes{win::IDNO};
    struct NoPause final : quorvix::ISigningPause {
        void Pause(int) override {}
    } noPause;
    quorvix::ScopedFake<quorvix::ISigningPause> pauseFake{noPause};
};

TEST_F(PdaSignature, ShownWindowTakesTheLatestInkAndClears)
{
    CSignaturePreview& window = OpenSignatureWindow();
    const std::string one = "x10y10l0x20y20l0c0n2l0\r\n";
    const std::string two = "x10y10l0x20y20l0x30y5l1x40y8l1c0n2l0c0n2l1\r\n";

    // Two copies at once: the strokes of the later one, and no more.
    Receive(one + two);
    EXPECT_EQ(StrokesOf(window.GetStrokes()),
              (std::vector<std::vector<InkPoint>>{{{10, 10}, {20, 20}}, {{30, 5}, {40, 8}}}));

    // Ink, then the pad cleared, in one read: the window is empty.
    Receive(one + "<CLEAR>\r\n");
    EXPECT_EQ(window.GetStrokes().GetCount(), 0);

    // A line in two reads arrives once it is whole.
    Receive("x10y10l0x2");
    EXPECT_EQ(window.GetStrokes().GetCount(), 0);
    Receive("0y20l0c0n2l0\r\n");
    EXPECT_EQ(StrokesOf(window.GetStrokes()), (std::vector<std::vector<InkPoint>>{{{10, 10}, {20, 20}}}));
}

TEST_F(PdaSignature, ClosedWindowDropsTheLines)
{
    CSignaturePreview& window = OpenSignatureWindow();
    Receive("x10y10l0x20y20l0c0n2l0\r\n");
    window.OnClose();
    ASSERT_FALSE(window.isVisible());
    EXPECT_EQ(window.GetStrokes().GetCount(), 1);

    // Hidden, the window keeps its strokes: the pad neither clears nor
    // replaces them.
    Receive("<CLEAR>\r\nx1y1l0x2y2l0x3y3l1c0n2l0c0n2l1\r\n");
    EXPECT_EQ(frame->GetDeviceSocket()->GetPendingBytes(), 0);
    EXPECT_EQ(window.GetStrokes().GetCount(), 1);
}

TEST_F(PdaSignature, StrokesWrittenOnThePadGoIntoTheWorkingCopy)
{
    PadSettings settings;
    settings.port = 0;
    settings.listenAddress = "127.0.0.1";
    CTessalyDlg pad(settings);
    pad.resize(300, 400);
    pad.show();
    ASSERT_NE(pad.ListenPort(), 0);
    PdaPortAt padPort(pad.ListenPort());
    FakeAdapters adapters(std::vector<netif::Adapter>{{"usb-mobile0", {{"127.0.0.2", "255.0.0.0"}}, "127.0.0.1"}});
    {
        ModalAnswerer connect([](QDialog& dlg) {
            dlg.accept();
            return int(QDialog::Accepted);
        });
        frame->Dispatch(ID_PDA_INPUT);
    }
    ASSERT_EQ(frame->GetDeviceSocket()->GetState(), quorvix::CStreamSocket::kConnected);
    ASSERT_TRUE(WaitWithEvents([&] { return pad.StatusText() == "Connected: 127.0.0.1"; }));

    CSignaturePreview& window = OpenSignatureWindow();
    const QPoint origin = pad.InputArea().topLeft();
    testinput::Stroke(pad, {origin + QPoint(20, 40), origin + QPoint(60, 80), origin + QPoint(100, 40)});
    testinput::Stroke(pad, {origin + QPoint(30, 100), origin + QPoint(120, 110)});
    ASSERT_TRUE(WaitWithEvents([&] { return window.GetStrokes().GetCount() == 2; }));
    // The pad sends its pixels as points; the window takes them as they come.
    auto padStrokes = StrokesOf(pad.Strokes());
    for (auto& stroke : padStrokes)
        for (InkPoint& p : stroke) p = {quorvix::PixelToPoint(p.x), quorvix::PixelToPoint(p.y)};
    EXPECT_EQ(StrokesOf(window.GetStrokes()), padStrokes);

    // The pad cleared, then written on again.
    pad.OnClear();
    ASSERT_TRUE(WaitWithEvents([&] { return window.GetStrokes().GetCount() == 0; }));
    testinput::Stroke(pad, {origin + QPoint(20, 60), origin + QPoint(90, 30), origin + QPoint(160, 70)});
    ASSERT_TRUE(WaitWithEvents([&] { return window.GetStrokes().GetCount() == 1; }));

    // Nothing reaches the document before Accept.
    EXPECT_FALSE(view->Document().IsSigned());
    EXPECT_FALSE(view->Document().IsModified());
    window.OnAccept();
    EXPECT_TRUE(view->Document().IsSigned());
    const QString working = view->Document().GetWorkingCopy();
    CSigningLibrary& library = view->Document().SigningLibrary();
    EXPECT_EQ(library.GetSignaturesCount(working, ""), 1);
    EXPECT_EQ(library.IsSignatureValid(working, 1, "", programFolder.KeyFile()), 1);
    EXPECT_EQ(window.GetStrokes().GetCount(), 0);
    EXPECT_TRUE(boxes.Asked().size() == 1 && boxes.Asked()[0].text == "PDA device has been connected successfully.");
}

}  // namespace
