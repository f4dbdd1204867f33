// The frame's device link: "PDA Input" against the pad program listening on a
// loopback port, and the lines the frame hands to the view.
#include "ConnectPdaDlg.h"
#include "DeviceSocket.h"
#include "FakeAdapters.h"
#include "FakeView.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "ModalAnswerer.h"
#include "PadSettings.h"
#include "PdaPortAt.h"
#include "SocketTestPeer.h"
#include "TessalyDlg.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLineEdit>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using quorvix::CStreamSocket;
using namespace std::chrono_literals;

namespace {

// The texts of the boxes the frame shows on connecting, on failing to connect and on losing the
// link.
const QString kConnected = "PDA device has been connected successfully.";
const QString kNotConnected = "System can not connect to PDA device.";
const QString kDisconnected = "PDA device has been disconnected.";

// Settings for a pad listening on loopback; its real port is read back with ListenPort once it is
// shown.
PadSettings LoopbackPad()
{
    PadSettings settings;
    settings.port = 0;  // the system chooses a free port
    settings.listenAddress = "127.0.0.1";
    return settings;
}

// A handheld on the machine itself: its adapter proposes the loopback address.
std::vector<netif::Adapter> LoopbackAdapter()
{
    return {{"usb-mobile0", {{"127.0.0.2", "255.0.0.0"}}, "127.0.0.1"}};
}

class PdaLink : public ::testing::Test {
protected:
    // The pad is shown first, so it listens before the frame is built. padPort then points the
    // frame's connect at the port the system gave the pad.
    void SetUp() override
    {
        pad->resize(300, 400);
        pad->show();
        ASSERT_NE(pad->ListenPort(), 0);
        frame = &f.Build();
        padPort.Set(pad->ListenPort());
    }

    // "PDA Input" as the menu runs it; the dialog is answered with Connect
    // (after typing an address, when one is given) or with Cancel.
    void PdaInput(bool pressConnect = true, std::optional<QString> typed = std::nullopt)
    {
        // Answers the modal dialog that "PDA Input" opens. The title check after Dispatch confirms
        // it was the connect dialog alone, which the cast relies on. A given address replaces the
        // proposal before accept.
        ModalAnswerer answer([&](QDialog& d) {
            auto& dlg = static_cast<CConnectPdaDlg&>(d);
            if (!pressConnect) return int(QDialog::Rejected);
            if (typed) dlg.AddressEdit()->setText(*typed);
            dlg.accept();
            return int(QDialog::Accepted);
        });
        frame->Dispatch(ID_PDA_INPUT);
        ASSERT_EQ(answer.Titles(), std::vector<QString>{"Connect to PDA"});
    }

    std::vector<QString> Said() const
    {
        std::vector<QString> texts;
        for (const win::MessageBoxRequest& r : boxes.Asked()) texts.push_back(r.text);
        return texts;
    }

    int LinkState() const { return frame->GetDeviceSocket()->GetState(); }
    bool PadServes() const { return pad->StatusText() == "Connected: 127.0.0.1"; }
    bool PadWaits() const { return pad->StatusText().startsWith("Waiting on"); }

    // Lets queued events run for a while, so what should not come has had
    // its chance.
    static void Linger()
    {
        // The predicate never holds, so this waits the full 300 ms while events run.
        WaitWithEvents([] { return false; }, 300ms);
    }

    FrameFixture f;
    FakeAdapters adapters{LoopbackAdapter()};
    MessageBoxRecorder boxes;
    std::unique_ptr<CTessalyDlg> pad = std::make_unique<CTessalyDlg>(LoopbackPad());
    CMainFrame* frame = nullptr;
    PdaPortAt padPort;
};

TEST_F(PdaLink, ConnectReachesThePadAndSaysSo)
{
    frame->UpdateCommandStates();
    ASSERT_TRUE(f.MenuItem(ID_PDA_INPUT));
    EXPECT_TRUE(f.MenuItem(ID_PDA_INPUT)->isEnabled());
    EXPECT_FALSE(f.MenuItem(ID_PDA_INPUT)->isCheckable());

    // The link is already connected when Dispatch returns; the pad notices only after events have
    // run.
    PdaInput();
    EXPECT_EQ(Said(), std::vector<QString>{kConnected});
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].caption, "Quorvix");
    EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONINFORMATION);
    EXPECT_EQ(LinkState(), CStreamSocket::kConnected);
    EXPECT_TRUE(WaitWithEvents([&] { return PadServes(); }));
}

TEST_F(PdaLink, CancelKeepsTheLinkAndConnectAgainDisconnectsSilently)
{
    PdaInput();
    ASSERT_TRUE(WaitWithEvents([&] { return PadServes(); }));
    boxes.Clear();

    PdaInput(false);
    EXPECT_EQ(LinkState(), CStreamSocket::kConnected);

    // A Connect while connected closes the link and says nothing; the Cancel before it left the
    // link as it was.
    PdaInput();
    EXPECT_EQ(LinkState(), CStreamSocket::kClosed);
    EXPECT_TRUE(WaitWithEvents([&] { return PadWaits(); }));
    Linger();
    EXPECT_TRUE(Said().empty());

    // And the next Connect connects again.
    PdaInput();
    EXPECT_EQ(Said(), std::vector<QString>{kConnected});
    EXPECT_TRUE(WaitWithEvents([&] { return PadServes(); }));
}

TEST_F(PdaLink, PadClosingTheLinkIsToldOnce)
{
    PdaInput();
    ASSERT_TRUE(WaitWithEvents([&] { return PadServes(); }));
    boxes.Clear();
    // Destroying the pad closes its end. The frame reports this once, and Linger gives a second
    // report time to appear.
    pad.reset();
    ASSERT_TRUE(WaitWithEvents([&] { return !Said().empty(); }));
    Linger();
    EXPECT_EQ(Said(), std::vector<QString>{kDisconnected});
    EXPECT_EQ(LinkState(), CStreamSocket::kClosed);
}

TEST_F(PdaLink, UnreachableOrMissingAddressFailsAndLeavesTheLinkClosed)
{
    uint16_t refusing = 0;
    {
        // The listening socket closes at the end of this block, so its port refuses connections.
        const sockettest::Fd gone = sockettest::ListenLoopback(1, &refusing);
    }
    struct Case {
        const char* what;
        std::optional<QString> typed;
        uint32_t port;
    };
    const Case cases[] = {
        {"refused port", std::nullopt, refusing},
        {"no address", QString("0.0.0.0"), pad->ListenPort()},
        {"empty field", QString(""), pad->ListenPort()},
        {"partly typed", QString("127.0"), pad->ListenPort()},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        padPort.Set(c.port);
        PdaInput(true, c.typed);
        EXPECT_EQ(Said(), std::vector<QString>{kNotConnected}) << c.what;
        EXPECT_EQ(LinkState(), CStreamSocket::kClosed) << c.what;
    }
    // The pad saw no one.
    EXPECT_TRUE(PadWaits());
}

TEST_F(PdaLink, ClosingTheFrameEndsTheLinkWithoutAWord)
{
    PdaInput();
    ASSERT_TRUE(WaitWithEvents([&] { return PadServes(); }));
    boxes.Clear();
    ASSERT_TRUE(frame->close());
    // Closing the frame drops its device socket, and the pad returns to waiting.
    EXPECT_EQ(frame->GetDeviceSocket(), nullptr);
    EXPECT_TRUE(WaitWithEvents([&] { return PadWaits(); }));
    Linger();
    EXPECT_TRUE(Said().empty());
}

// The lines reach the frame through the link's queue; the view is a fake that
// records each text it is handed.
TEST(PdaData, HandsTheViewTheLastLineThatIsNotBlank)
{
    // Each chunk is queued on the link and its data event delivered at once. The view gets the
    // last non-blank complete line, CRLF included, or an empty text while no line is complete, as
    // the first case shows. What follows the last line break stays pending: "x2y2" leaves 4 bytes.
    struct Case {
        const char* what;
        std::vector<std::string> chunks;  // each followed by the link's data event
        std::vector<QString> handed;
        int32_t leftPending;
    };
    const Case cases[] = {
        {"a line in two chunks", {"x9y30l0x15", "y33l0c0n2l0\r\n"}, {"", "x9y30l0x15y33l0c0n2l0\r\n"}, 0},
        {"two ink lines at once",
         {"x1y1l0c0n2l0\r\nx1y1l0x5y5l1c0n2l0c0n2l1\r\n"},
         {"x1y1l0x5y5l1c0n2l0c0n2l1\r\n"},
         0},
        {"ink then clear", {"x1y1l0c0n2l0\r\n<CLEAR>\r\n"}, {"<CLEAR>\r\n"}, 0},
        {"blank lines after ink", {"x1y1l0c0n2l0\r\n\r\n \t\r\n"}, {"x1y1l0c0n2l0\r\n"}, 0},
        {"an unfinished line waits", {"x1y1l0c0n2l0\r\nx2y2"}, {"x1y1l0c0n2l0\r\n"}, 4},
    };
    for (const Case& c : cases) {
        FrameFixture f;
        CMainFrame& frame = f.Build();
        for (const std::string& chunk : c.chunks) {
            // QueueReceived reports whether the chunk was taken; sendPostedEvents runs the frame's
            // posted WM_PDA_DATA event now.
            ASSERT_TRUE(frame.GetDeviceSocket()->QueueReceived(chunk));
            QCoreApplication::sendPostedEvents(&frame, WM_PDA_DATA);
        }
        EXPECT_EQ(f.view->m_deviceTexts, c.handed) << c.what;
        EXPECT_EQ(frame.GetDeviceSocket()->GetPendingBytes(), c.leftPending) << c.what;
    }
}

}  // namespace
