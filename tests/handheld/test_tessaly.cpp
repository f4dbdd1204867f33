// The pad's window: strokes synthesized on it arrive at a client on loopback
// as the device link's lines; one client at a time; a client that stops
// reading or is not allowed in cannot hold the pad.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "PadLayout.h"
#include "PadSettings.h"
#include "SingleInstance.h"
#include "SocketTestPeer.h"
#include "TessalyDlg.h"
#include "TestFolder.h"

using namespace sockettest;
using namespace std::chrono_literals;
using quorvix::CStreamSocket;

namespace {

// True once the pad has closed its end; never blocks, so events can be pumped.
bool PeerClosed(int fd)
{
    char byte;
    for (;;) {
        const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return true;
        if (n < 0) return false;
    }
}

PadSettings LoopbackSettings()
{
    PadSettings settings;
    settings.port = 0;  // the system chooses a free port
    settings.listenAddress = "127.0.0.1";
    return settings;
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint p, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(p), widget.mapToGlobal(QPointF(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Pen down at the first point, moves through the middle ones, up at the last.
void Draw(QWidget& widget, const std::vector<QPoint>& points)
{
    SendMouse(widget, QEvent::MouseButtonPress, points.front(), Qt::LeftButton);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) SendMouse(widget, QEvent::MouseMove, points[i], Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
}

std::vector<quorvix::InkPoint> PointsOf(const CTessalyDlg& dlg, int index)
{
    auto position = dlg.Strokes().GetHeadPosition();
    for (int i = 0; i < index; ++i) dlg.Strokes().GetNext(position);
    return dlg.Strokes().GetNext(position)->m_pointArray;
}

struct PadFixture : ::testing::Test {
    CTessalyDlg dlg{LoopbackSettings()};

    void SetUp() override
    {
        dlg.resize(300, 400);
        dlg.show();
        ASSERT_NE(dlg.ListenPort(), 0);
    }

    // A plain client, connected once the pad has taken it on.
    Fd Connect(int rcvbuf = 0)
    {
        Fd client = ConnectLoopback(dlg.ListenPort(), rcvbuf);
        EXPECT_TRUE(WaitWithEvents([&] { return dlg.StatusText() == "Connected: 127.0.0.1"; }));
        return client;
    }
};

// Connects to the pad from a loopback address of the caller's choice: to the
// pad, 127.0.0.2 is another machine than 127.0.0.1.
Fd ConnectFrom(const char* source, uint16_t port)
{
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in from = Loopback(0);
    ::inet_pton(AF_INET, source, &from.sin_addr);
    const sockaddr_in to = Loopback(port);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
        return Fd();
    return fd;
}

// The descriptor on which this process listens on the port.
int ListeningDescriptor(uint16_t port)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const std::string name = entry.path().filename().string();
        int fd = -1;
        std::from_chars(name.data(), name.data() + name.size(), fd);
        int listening = 0;
        socklen_t length = sizeof listening;
        if (fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) == 0 && listening != 0 &&
            PortOf(fd) == port)
            return fd;
    }
    return -1;
}

// A child process that, once told to, opens up to `count` connections to the
// port and holds them until its parent lets go. Between fork and exit it calls
// only async-signal-safe functions, as a child of a threaded process must, and
// every wait in it is bounded.
class HeldConnections {
public:
    HeldConnections(uint16_t port, int count)
    {
        int go[2];
        int ready[2];
        if (::pipe2(go, O_CLOEXEC) != 0 || ::pipe2(ready, O_CLOEXEC) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // Without the parent's ends the child sees the parent let go.
            ::close(go[1]);
            ::close(ready[0]);
            RunChild(port, count, go[0], ready[1]);
        }
        ::close(go[0]);
        ::close(ready[1]);
        m_go = Fd(go[1]);
        m_ready = Fd(ready[0]);
    }
    ~HeldConnections()
    {
        m_go = Fd();  // the child sees its pipe end and exits, closing every connection
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
    }
    HeldConnections(const HeldConnections&) = delete;
    HeldConnections& operator=(const HeldConnections&) = delete;

    // Starts the burst; true once the child has made every attempt.
    bool Open(std::chrono::milliseconds limit)
    {
        const char go = 1;
        if (m_pid <= 0 || ::write(m_go.get(), &go, 1) != 1) return false;
        pollfd p{m_ready.get(), POLLIN, 0};
        char done = 0;
        return ::poll(&p, 1, static_cast<int>(limit.count())) == 1 && ::read(m_ready.get(), &done, 1) == 1;
    }

private:
    [[noreturn]] static void RunChild(uint16_t port, int count, int go, int ready)
    {
        char byte = 0;
        pollfd start{go, POLLIN, 0};
        if (::poll(&start, 1, 20000) != 1 || ::read(go, &byte, 1) != 1) ::_exit(1);
        const sockaddr_in to = Loopback(port);
        const timeval connectLimit{0, 500000};  // a caller the pad never answers gives up
        for (int i = 0, refused = 0; i < count && refused < 8; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (fd < 0) break;
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &connectLimit, sizeof connectLimit);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
                ::close(fd);
                ++refused;
            }
        }
        [[maybe_unused]] const ssize_t written = ::write(ready, &byte, 1);
        pollfd release{go, POLLIN, 0};
        ::poll(&release, 1, 60000);
        ::_exit(0);
    }

    pid_t m_pid = -1;
    Fd m_go;
    Fd m_ready;
};

// True once a plain client, connected after whatever came before, is the
// pad's connection and gets its lines. A caller the pad had no descriptor for
// is closed at once; a well-behaved client then tries again.
bool ServesAWellBehavedClient(CTessalyDlg& dlg)
{
    Fd client;
    std::string got;
    return WaitWithEvents([&] {
        if (client.get() < 0) {
            client = ConnectLoopback(dlg.ListenPort());
            got.clear();
            if (client.get() < 0) return false;
        }
        dlg.OnClear();
        bool closed = false;
        got += ReadUpTo(client.get(), 9, &closed, 20ms);
        if (got.find("<CLEAR>\r\n") != std::string::npos) return true;
        if (closed) client = Fd();
        return false;
    });
}

TEST(TessalyTest, StaysTheDesktopsPadUnderHostileCallers)
{
    // What an attack leaves behind: whatever it must hold until the row
    // ends, and the connection that should now be the pad's, if any.
    struct Attack {
        std::shared_ptr<void> held;
        Fd newPeer;
    };
    struct Row {
        const char* input;
        std::function<Attack(CTessalyDlg& dlg, Fd& desktop)> attack;
        bool desktopDropped;  // the pad closes the first desktop's connection
        QString status;       // what the status line then begins with
        int strokesKept;
        std::string nextLine;  // what the new peer gets for the next stroke
        bool listening;
    };
    const std::string bothStrokes = "x75y75l0x78y81l0x9y30l1x15y33l1c0n2l0c0n2l1\r\n";
    const std::string newStrokeOnly = "x9y30l0x15y33l0c0n2l0\r\n";
    const Row rows[] = {
        {"the desktop reconnecting from its own address",
         [](CTessalyDlg& dlg, Fd&) {
             return Attack{nullptr, ConnectFrom("127.0.0.1", dlg.ListenPort())};
         },
         true, "Connected: 127.0.0.1", 1, bothStrokes, true},
        {"a caller from another address taking over",
         [](CTessalyDlg& dlg, Fd&) {
             return Attack{nullptr, ConnectFrom("127.0.0.2", dlg.ListenPort())};
         },
         true, "Connected: 127.0.0.2", 0, newStrokeOnly, true},
        {"a burst of held connections past the descriptor limit",
         [](CTessalyDlg& dlg, Fd&) {
             // The child is forked before the limit drops, so only the pad's
             // process runs short; events are not pumped during the burst, so
             // accepted connections pile up as they would behind a busy window.
             auto burst = std::make_shared<HeldConnections>(dlg.ListenPort(), 300);
             auto limit = std::make_shared<DescriptorLimit>(rlim_t(OpenDescriptorCount() + 32));
             EXPECT_TRUE(burst->Open(20s));
             return Attack{std::make_shared<std::pair<decltype(burst), decltype(limit)>>(burst, limit), Fd()};
         },
         true, "Connected: 127.0.0.1", 1, "", true},
        {"the listening socket failing while the desktop leaves",
         [](CTessalyDlg& dlg, Fd& desktop) {
             EXPECT_EQ(::shutdown(ListeningDescriptor(dlg.ListenPort()), SHUT_RD), 0);
             desktop = Fd();
             return Attack{};
         },
         false, "Not listening on port", 1, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        CTessalyDlg dlg(LoopbackSettings());
        dlg.resize(300, 400);
        Fd desktop = ConnectLoopback(dlg.ListenPort());
        ASSERT_TRUE(WaitWithEvents([&] { return dlg.StatusText() == "Connected: 127.0.0.1"; }));
        Draw(dlg, {{100, 100}, {104, 108}});
        ASSERT_EQ(ReadUpTo(desktop.get(), 23), "x75y75l0x78y81l0c0n2l0\r\n");

        Attack attack = row.attack(dlg, desktop);
        EXPECT_TRUE(WaitWithEvents([&] {
            return dlg.StatusText().startsWith(row.status) && (!row.desktopDropped || PeerClosed(desktop.get()));
        })) << dlg.StatusText().toStdString();
        EXPECT_EQ(dlg.Strokes().GetCount(), row.strokesKept);
        if (attack.newPeer.get() >= 0) {
            Draw(dlg, {{12, 40}, {20, 44}});
            EXPECT_EQ(ReadUpTo(attack.newPeer.get(), row.nextLine.size()), row.nextLine);
        }
        EXPECT_EQ(dlg.ListenPort() != 0, row.listening);
        if (row.listening) {
            EXPECT_TRUE(ServesAWellBehavedClient(dlg));
        }
    }
}

TEST_F(PadFixture, TakesPenDownsOnlyInsideTheInputArea)
{
    struct Case {
        QPoint p;
        bool starts;
    };
    const Case cases[] = {
        {{50, 32}, false},    // on the painted pad, above the input area
        {{50, 35}, true},     // the top edge belongs to the area
        {{290, 100}, false},  // the right edge (client right - 10) does not
        {{289, 100}, true},  {{9, 100}, false}, {{10, 100}, true}, {{50, 390}, false}, {{50, 389}, true},
    };
    for (const Case& c : cases) {
        dlg.OnClear();
        Draw(dlg, {c.p, c.p + QPoint(1, 1)});
        EXPECT_EQ(dlg.Strokes().GetCount(), c.starts ? 1 : 0) << c.p.x() << "," << c.p.y();
    }
}

TEST_F(PadFixture, KeepsThePenUpPointOutsideButNoMovesOutside)
{
    Draw(dlg, {{50, 100}, {60, 100}, {60, 20}, {200, 500}, {65, 20}});
    ASSERT_EQ(dlg.Strokes().GetCount(), 1);
    const std::vector<quorvix::InkPoint> expected = {{50, 100}, {60, 100}, {65, 20}};
    EXPECT_EQ(PointsOf(dlg, 0), expected);
}

TEST_F(PadFixture, SendsTheWholePadAfterEveryPenUpAndClearLines)
{
    Fd client = Connect();
    Draw(dlg, {{12, 40}, {20, 44}});
    const std::string first = "x9y30l0x15y33l0c0n2l0\r\n";
    EXPECT_EQ(first.size(), 23u);
    EXPECT_EQ(ReadUpTo(client.get(), first.size()), first);

    Draw(dlg, {{100, 100}, {104, 108}, {187, 200}});
    const std::string second = "x9y30l0x15y33l0x75y75l1x78y81l1x140y150l1c0n2l0c0n2l1\r\n";
    EXPECT_EQ(ReadUpTo(client.get(), second.size()), second);

    dlg.OnClear();
    EXPECT_EQ(ReadUpTo(client.get(), 9), "<CLEAR>\r\n");
    dlg.OnClear();  // an empty pad still says so
    EXPECT_EQ(ReadUpTo(client.get(), 9), "<CLEAR>\r\n");

    Draw(dlg, {{12, 40}, {20, 44}});
    EXPECT_EQ(ReadUpTo(client.get(), first.size()), first) << "after a clear strokes count from 0 again";
}

TEST_F(PadFixture, ANewerClientReplacesTheOlder)
{
    Fd first = Connect();
    Fd second = ConnectLoopback(dlg.ListenPort());
    EXPECT_TRUE(WaitWithEvents([&] { return PeerClosed(first.get()); }));
    Draw(dlg, {{12, 40}, {20, 44}});
    EXPECT_EQ(ReadUpTo(second.get(), 23), "x9y30l0x15y33l0c0n2l0\r\n");
}

TEST_F(PadFixture, KeepsFewDescriptorsThroughAConnectionStorm)
{
    // One client connects and closes as fast as it can, every other
    // connection ended by a reset, while the window is too busy to take any:
    // the pad keeps only the newest caller waiting.
    const int before = OpenDescriptorCount();
    std::atomic<bool> stormOver{false};
    std::atomic<int> connections{0};
    std::thread storm([&, port = dlg.ListenPort()] {
        const sockaddr_in to = Loopback(port);
        const auto end = std::chrono::steady_clock::now() + 1500ms;
        for (int i = 0; i < 4000 && std::chrono::steady_clock::now() < end; ++i) {
            Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
            if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) continue;
            if (i % 2 == 1) {
                const linger reset{1, 0};
                ::setsockopt(fd.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            }
            ++connections;
        }
        stormOver = true;
    });
    int most = before;
    while (!stormOver) most = std::max(most, OpenDescriptorCount());
    storm.join();
    // The accept thread may still be taking the last callers in.
    for (const auto end = std::chrono::steady_clock::now() + 300ms; std::chrono::steady_clock::now() < end;)
        most = std::max(most, OpenDescriptorCount());
    EXPECT_GT(connections, 100);
    EXPECT_LE(most, before + 6) << "open descriptors climbed from " << before << " to " << most;

    EXPECT_TRUE(ServesAWellBehavedClient(dlg));
    EXPECT_LE(OpenDescriptorCount(), before + 6);
}

TEST_F(PadFixture, WaitsForTheNextClientWhenOneLeaves)
{
    {
        Fd client = Connect();
        SendAll(client.get(), std::string(100000, 'z'));  // read and dropped, never queued
    }
    // The socket closes on its own thread; the status line follows once the
    // pad has handled the posted socket event.
    const QString waiting = QString("Waiting on 127.0.0.1:%1").arg(dlg.ListenPort());
    ASSERT_TRUE(WaitWithEvents(
        [&] { return dlg.ConnectionSocket().GetState() == CStreamSocket::kClosed && dlg.StatusText() == waiting; }));
    EXPECT_EQ(dlg.ConnectionSocket().GetPendingBytes(), 0);
    Draw(dlg, {{12, 40}, {20, 44}});  // nobody there: the line is lost
    Fd next = Connect();
    dlg.OnClear();
    EXPECT_EQ(ReadUpTo(next.get(), 9), "<CLEAR>\r\n");
}

TEST_F(PadFixture, DropsAClientThatStopsReading)
{
    dlg.SetSendTimeout(300ms);
    Fd sleeper = Connect(4096);
    std::vector<QPoint> longStroke;
    for (int i = 0; i < 4000; ++i) longStroke.push_back(QPoint(20 + i % 250, 50 + (i / 250) * 10));
    for (int round = 0; round < 200 && dlg.ConnectionSocket().GetState() == CStreamSocket::kConnected; ++round)
        Draw(dlg, longStroke);
    EXPECT_EQ(dlg.ConnectionSocket().GetState(), CStreamSocket::kClosed);
    EXPECT_TRUE(dlg.StatusText().startsWith("Waiting on"));

    // The pad goes on at once, and serves the next desktop.
    const auto start = std::chrono::steady_clock::now();
    dlg.OnClear();
    Draw(dlg, {{12, 40}, {20, 44}});
    EXPECT_LT(std::chrono::steady_clock::now() - start, CTessalyDlg::kSendTimeout);
    Fd next = Connect();
    dlg.OnClear();
    Draw(dlg, {{12, 40}, {20, 44}});
    EXPECT_EQ(ReadUpTo(next.get(), 32), "<CLEAR>\r\nx9y30l0x15y33l0c0n2l0\r\n");
}

TEST(TessalyTest, LetsInOnlyAllowedPeers)
{
    struct Case {
        QString allowed;
        bool admitted;
    };
    const Case cases[] = {
        {"", true}, {"127.0.0.1", true}, {"10.1.2.3, 127.0.0.1", true}, {"10.1.2.3", false}, {"pad.example", false},
    };
    for (const Case& c : cases) {
        PadSettings settings = LoopbackSettings();
        settings.bRestrictPeers = !c.allowed.isEmpty();
        settings.allowedPeers = ParseAllowedPeers(c.allowed);
        CTessalyDlg dlg(settings);
        Fd client = ConnectLoopback(dlg.ListenPort());
        if (c.admitted) {
            EXPECT_TRUE(WaitWithEvents([&] { return dlg.ConnectionSocket().GetState() == CStreamSocket::kConnected; }))
                << c.allowed.toStdString();
        } else {
            EXPECT_TRUE(SeesEndOfStream(client.get())) << c.allowed.toStdString();
            QCoreApplication::processEvents();
            EXPECT_EQ(dlg.ConnectionSocket().GetState(), CStreamSocket::kClosed) << c.allowed.toStdString();
        }
    }
}

TEST(TessalyTest, ReadsItsSettingsWithDefaults)
{
    {
        const PadSettings pad = ReadPadSettings();
        EXPECT_EQ(pad.port, std::optional<uint16_t>(3000));
        EXPECT_TRUE(pad.listenAddress.isEmpty());
        EXPECT_FALSE(pad.bRestrictPeers);
    }
    {
        QSettings settings("Zelvoran", "Tessaly");
        settings.setValue("Port", "3100");
        settings.setValue("ListenAddress", "192.168.5.1");
        settings.setValue("AllowedPeers", QStringList{"192.168.5.20", "bogus", "192.168.5.21"});
    }
    const PadSettings pad = ReadPadSettings();
    EXPECT_EQ(pad.port, std::optional<uint16_t>(3100));
    EXPECT_EQ(pad.listenAddress, "192.168.5.1");
    EXPECT_TRUE(pad.bRestrictPeers);
    EXPECT_EQ(pad.allowedPeers.size(), 2u);
    QSettings("Zelvoran", "Tessaly").clear();

    const std::pair<const char*, std::optional<uint16_t>> ports[] = {
        {"3000", 3000},       {" 0 ", 0},
        {"65535", 65535},     {"65536", std::nullopt},
        {"-1", std::nullopt}, {"30x", std::nullopt},
        {"", std::nullopt},   {"99999999999", std::nullopt},
    };
    for (const auto& [text, port] : ports) EXPECT_EQ(ParsePort(text), port) << text;
}

TEST(TessalyTest, SaysWhyItDoesNotListen)
{
    uint16_t taken = 0;
    Fd holder = ListenLoopback(1, &taken);
    PadSettings settings = LoopbackSettings();
    settings.port = taken;
    CTessalyDlg busy(settings);
    EXPECT_EQ(busy.ListenPort(), 0);
    EXPECT_EQ(busy.StatusText(), QString("Not listening on port %1 (error 10048)").arg(taken));
    Draw(busy, {{12, 40}, {20, 44}});  // the pad still draws
    EXPECT_EQ(busy.Strokes().GetCount(), 1);

    settings.port.reset();
    settings.portText = "port";
    CTessalyDlg unset(settings);
    EXPECT_EQ(unset.StatusText(), "Not listening: \"port\" is no port number");
}

// A handheld screen that the test turns.
class TurnedScreen : public IPadScreen {
public:
    QSize size;
    QSize Size(const QWidget&) override { return size; }
};

TEST(TessalyTest, FollowsTheScreenAsTheHandheldTurns)
{
    TurnedScreen screen;
    quorvix::ScopedFake<IPadScreen> fake(screen);
    screen.size = QSize(480, 640);
    CTessalyDlg dlg(LoopbackSettings());
    EXPECT_EQ(dlg.size(), QSize(234, 210)) << "the portrait dialog, 156 x 129 units";
    dlg.show();
    const QPushButton* clear = dlg.findChild<QPushButton*>();
    ASSERT_NE(clear, nullptr);
    const QRect portrait(9, 5, 75, 23);     // (6, 3), 50 x 14 units
    const QRect landscape(11, 11, 75, 23);  // (7, 7), 50 x 14 units
    struct Turn {
        const char* what;
        QSize screen;
        QSize window;
        QRect clear;
    };
    const Turn turns[] = {
        {"portrait", {480, 640}, {300, 400}, portrait},
        {"turned wider than tall", {800, 600}, {500, 300}, landscape},
        {"square", {600, 600}, {420, 320}, landscape},
        {"turned back", {480, 640}, {310, 410}, portrait},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.what);
        screen.size = turn.screen;
        dlg.resize(turn.window);
        ASSERT_TRUE(WaitWithEvents([&] { return dlg.size() == turn.window; }));
        EXPECT_EQ(clear->geometry(), turn.clear);
        const QPoint bottomRight(turn.window.width() - 11, turn.window.height() - 11);
        EXPECT_EQ(dlg.PaintedPadRect(), QRect(QPoint(10, 30), bottomRight));
        EXPECT_EQ(dlg.InputArea(), QRect(QPoint(10, 35), bottomRight));
    }
}

TEST_F(PadFixture, PaintsThePadAndItsInk)
{
    Draw(dlg, {{40, 100}, {120, 100}});
    const QImage image = dlg.grab().toImage();
    EXPECT_EQ(image.pixelColor(3, 390), QColor(150, 180, 240)) << "background";
    EXPECT_EQ(image.pixelColor(150, 250), QColor(250, 250, 220)) << "pad";
    EXPECT_EQ(image.pixelColor(150, 30), QColor(220, 0, 0)) << "frame";
    EXPECT_EQ(image.pixelColor(80, 100), QColor(0, 0, 0)) << "ink";
}

TEST_F(PadFixture, ShowsTheProgramIconLargeAndSmall)
{
    const QIcon icon = dlg.windowIcon();
    for (const int size : {16, 32}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // Drawn, not an empty square: the pad's pale face in the middle.
        EXPECT_EQ(image.pixelColor(size / 2, size / 2), QColor(250, 250, 220));
    }
}

TEST_F(PadFixture, ServesARealClient)
{
    const QString socat = QStandardPaths::findExecutable("socat");
    if (socat.isEmpty()) GTEST_SKIP() << "socat is not installed";
    QProcess client;
    client.start(socat, {"-u", QString("TCP:127.0.0.1:%1").arg(dlg.ListenPort()), "STDOUT"});
    ASSERT_TRUE(client.waitForStarted());
    ASSERT_TRUE(WaitWithEvents([&] { return dlg.ConnectionSocket().GetState() == CStreamSocket::kConnected; }));
    Draw(dlg, {{12, 40}, {20, 44}});
    dlg.OnClear();
    QByteArray got;
    WaitWithEvents([&] {
        got += client.readAllStandardOutput();
        return got.size() >= 32;
    });
    EXPECT_EQ(got.toStdString(), "x9y30l0x15y33l0c0n2l0\r\n<CLEAR>\r\n");
    dlg.ConnectionSocket().Close();
    EXPECT_TRUE(client.waitForFinished(10000)) << "the client sees the pad close";
}

TEST(TessalyTest, RunsOneCopyAtATime)
{
    TestFolder folder;
    {
        SingleInstance first("pad", folder.QPath());
        ASSERT_TRUE(first.IsFirst());
        int knocks = 0;
        QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++knocks; });
        SingleInstance second("pad", folder.QPath());
        EXPECT_FALSE(second.IsFirst());
        EXPECT_TRUE(WaitWithEvents([&] { return knocks == 1; })) << "the running copy is asked to come forward";
    }
    SingleInstance again("pad", folder.QPath());
    EXPECT_TRUE(again.IsFirst()) << "the lock goes with the copy that held it";
}

TEST(TessalyTest, TheProgramStaysAloneAndServes)
{
    TestFolder folder;
    uint16_t port = 0;
    {
        Fd probe = ListenLoopback(1, &port);
    }  // a free port, given back at once
    QDir().mkpath(folder.QPath("config/Zelvoran"));
    {
        QSettings settings(folder.QPath("config/Zelvoran/Tessaly.conf"), QSettings::IniFormat);
        settings.setValue("Port", port);
        settings.setValue("ListenAddress", "127.0.0.1");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder.QPath("config"));
    environment.insert("XDG_RUNTIME_DIR", folder.QPath());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const QString program = QString::fromStdString(ProgramDir()) + "/tessaly";

    QProcess pad;
    pad.setProcessEnvironment(environment);
    pad.start(program, {});
    ASSERT_TRUE(pad.waitForStarted());
    Fd client;
    ASSERT_TRUE(WaitFor([&] { return (client = ConnectLoopback(port)).get() >= 0; }));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {});
    EXPECT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(pad.state(), QProcess::Running);

    pad.terminate();
    EXPECT_TRUE(pad.waitForFinished(20000));
}

}  // namespace
