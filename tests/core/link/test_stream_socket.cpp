// The device link's socket on loopback: lines put together across reads, the
// two ways a connection ends, the bounds on connecting and on line length,
// the pad's server members, and threads that never outlive their socket.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include "DeviceLinkPort.h"
#include "SocketErrors.h"
#include "SocketTestPeer.h"
#include "StreamSocket.h"

using namespace sockettest;
using namespace std::chrono_literals;
namespace se = quorvix::socketerror;
using quorvix::CStreamSocket;
using quorvix::FileDescriptor;

namespace {

// Counts the notifications a host would turn into its data-ready and closed events.
struct Recorder {
    // The counts are atomic because the socket calls its handlers from its own threads while the
    // test reads them. lastReason stays -1 until a close is reported.
    std::atomic<int> received{0};
    std::atomic<int> closed{0};
    std::atomic<int> lastReason{-1};

    void Attach(CStreamSocket& socket)
    {
        socket.SetReceiveHandler([this] { ++received; });
        socket.SetCloseHandler([this](int32_t reason) {
            lastReason = reason;
            ++closed;
        });
    }
};

// A listening socket that hands every accepted connection to the test.
class Listener : public CStreamSocket {
public:
    // Closing here, in the derived destructor, stops accepting before m_mutex and m_accepted are
    // destroyed, so OnAccept cannot reach them afterwards.
    ~Listener() override { Close(); }
    // The next accepted connection; none when none comes in time.
    FileDescriptor Next()
    {
        FileDescriptor s;
        // WaitFor retries the check until it holds or gives up. Accepted descriptors leave in the
        // order they arrived.
        WaitFor([&] {
            std::lock_guard lock(m_mutex);
            if (m_accepted.empty()) return false;
            s = std::move(m_accepted.front());
            m_accepted.erase(m_accepted.begin());
            return true;
        });
        return s;
    }

protected:
    // Takes the descriptor by moving it out and returns true. The base version takes nothing, and
    // the caller is then closed at once, as the test without a taker shows.
    bool OnAccept(FileDescriptor& accepted) override
    {
        std::lock_guard lock(m_mutex);
        m_accepted.push_back(std::move(accepted));
        return true;
    }

private:
    std::mutex m_mutex;
    std::vector<FileDescriptor> m_accepted;
};

// A client socket connected to a plain peer that the test drives.
struct ClientLink {
    Fd listener;
    Fd peer;
    CStreamSocket client;
    Recorder recorder;

    ClientLink()
    {
        uint16_t port = 0;
        // A plain loopback listener with a queue of 4; its port comes back through the pointer.
        listener = ListenLoopback(4, &port);
        recorder.Attach(client);
        EXPECT_TRUE(client.Create(CStreamSocket::kTcp, 0));
        EXPECT_TRUE(client.Connect("127.0.0.1", port));
        // The client's connect completes against that queue, and the test then accepts the peer
        // end it will write to.
        peer = AcceptWithin(listener.get());
        EXPECT_GE(peer.get(), 0);
    }

    bool WaitPending(int32_t bytes)
    {
        // Returns true once at least that many bytes are queued in the client, so a test can wait
        // for data to arrive before it reads.
        return WaitFor([&] { return client.GetPendingBytes() >= bytes; });
    }
};

TEST(StreamSocketTest, FreezesTheLinkConstants)
{
    EXPECT_EQ(CStreamSocket::kTcpReceiveSize, 1024);
    EXPECT_EQ(CStreamSocket::kUdpReceiveSize, 2048);
    EXPECT_EQ(CStreamSocket::kMaxHostChars, 256u);
    EXPECT_EQ(CStreamSocket::kMaxLineBytes, 1048576u);
    EXPECT_EQ(CStreamSocket::kConnectTimeout, 10000ms);
    EXPECT_EQ(quorvix::kDeviceLinkPort, 3000);
}

TEST(StreamSocketTest, MapsSystemErrorsToWindowsSocketsNumbers)
{
    // ECONNRESET and EPIPE both give 10054, so a reset and a write to a closed peer report alike.
    const std::pair<int, int32_t> cases[] = {
        {0, 0},
        {ECONNREFUSED, 10061},
        {ECONNRESET, 10054},
        {EPIPE, 10054},
        {ETIMEDOUT, 10060},
        {EADDRINUSE, 10048},
        {ENOTCONN, 10057},
        {EHOSTUNREACH, 10065},
        {EAGAIN, 10035},
        {ENOENT, 10107},
    };
    for (const auto& [error, code] : cases) EXPECT_EQ(se::FromErrno(error), code) << "errno " << error;
}

TEST(StreamSocketTest, RefusesMisuseWithItsErrorNumbers)
{
    struct Case {
        const char* what;
        std::function<bool(CStreamSocket&)> act;
        int32_t error;
    };
    const Case cases[] = {
        {"create twice", [](CStreamSocket& s) { return s.Create(1, 0) && s.Create(1, 0); }, 10013},
        {"unknown type", [](CStreamSocket& s) { return s.Create(3, 0); }, 10022},
        {"connect without socket", [](CStreamSocket& s) { return s.Connect("127.0.0.1", 3000); }, 10038},
        {"port above 65535", [](CStreamSocket& s) { return s.Create(1, 0) && s.Connect("127.0.0.1", 65536); }, 10022},
        {"any-address peer", [](CStreamSocket& s) { return s.Create(1, 0) && s.Connect("0.0.0.0", 3000); }, 10049},
        {"any-address short form", [](CStreamSocket& s) { return s.Create(1, 0) && s.Connect("0", 3000); }, 10049},
        {"listen without socket", [](CStreamSocket& s) { return s.Listen(0, 5); }, 10038},
        {"listen on port 70000", [](CStreamSocket& s) { return s.Create(1, 0) && s.Listen(70000, 5); }, 10022},
        {"listen on a bad address", [](CStreamSocket& s) { return s.Create(1, 0) && s.Listen(0, 5, "pad"); }, 10022},
        {"listen twice",
         [](CStreamSocket& s) { return s.Create(1, 0) && s.Listen(0, 5, "127.0.0.1") && s.Listen(0, 5); }, 10056},
        {"send before a connection", [](CStreamSocket& s) { return s.Create(1, 0) && s.Send("a", 1) >= 0; }, 10057},
        {"send on the listener",
         [](CStreamSocket& s) { return s.Create(1, 0) && s.Listen(0, 5, "127.0.0.1") && s.SendString("a") >= 0; },
         10057},
    };
    // Each case gets a fresh socket, so each failure's error number is its own.
    for (const Case& c : cases) {
        CStreamSocket socket;
        EXPECT_FALSE(c.act(socket)) << c.what;
        EXPECT_EQ(socket.GetLastError(), c.error) << c.what;
    }
}

TEST(StreamSocketTest, KeepsItsSocketWhenCreatedTwiceAndClosesQuietly)
{
    CStreamSocket socket;
    socket.Close();  // nothing to close: no error, no state change
    EXPECT_EQ(socket.GetState(), CStreamSocket::kClosed);
    ASSERT_TRUE(socket.Create(CStreamSocket::kTcp, 0));
    ASSERT_TRUE(socket.Listen(0, 5, "127.0.0.1"));
    // The second Create fails but keeps the listening socket, which still accepts the caller
    // below.
    EXPECT_FALSE(socket.Create(CStreamSocket::kTcp, 0));
    EXPECT_EQ(socket.GetState(), CStreamSocket::kListening);
    Fd caller = ConnectLoopback(socket.GetLocalPort());
    EXPECT_GE(caller.get(), 0) << "the first socket still listens";
    socket.Close();
    EXPECT_EQ(socket.GetLastError(), 0);
    EXPECT_FALSE(socket.IsAccepting());
    EXPECT_TRUE(socket.Create(CStreamSocket::kTcp, 0)) << "a closed socket can be used again";
}

TEST(StreamSocketTest, PutsLinesTogetherAcrossReads)
{
    ClientLink link;
    std::string line;
    const std::string pieces[] = {"x9y30", "l0x15y33l0", "c0n2l0\r"};
    int32_t sent = 0;
    for (const std::string& piece : pieces) {
        SendAll(link.peer.get(), piece);
        sent += static_cast<int32_t>(piece.size());
        ASSERT_TRUE(link.WaitPending(sent));
        // With no line end yet, ReadLine returns false, leaves line empty and keeps every byte
        // queued.
        EXPECT_FALSE(link.client.ReadLine(line));
        EXPECT_EQ(line, "");
        EXPECT_EQ(link.client.GetPendingBytes(), sent) << "an incomplete line stays queued";
    }
    // These 13 bytes hold three pieces: the '\n' completes the first line, '<CLEAR>\r\n' is a
    // second line, and 'x1y' starts a third that stays pending.
    SendAll(link.peer.get(), "\n<CLEAR>\r\nx1y");
    ASSERT_TRUE(link.WaitPending(sent + 13));
    EXPECT_TRUE(link.client.ReadLine(line));
    EXPECT_EQ(line, "x9y30l0x15y33l0c0n2l0\r\n");
    EXPECT_TRUE(link.client.ReadLine(line));
    EXPECT_EQ(line, "<CLEAR>\r\n");
    EXPECT_FALSE(link.client.ReadLine(line));
    EXPECT_EQ(link.client.GetPendingBytes(), 3);
    SendAll(link.peer.get(), "1l0\n");
    ASSERT_TRUE(link.WaitPending(7));
    EXPECT_TRUE(link.client.ReadLine(line));
    EXPECT_EQ(line, "x1y1l0\n");
    // The 4 new bytes complete 'x1y' into a 7-byte line, and reading that line empties the queue.
    EXPECT_EQ(link.client.GetPendingBytes(), 0) << "a read ending with its line end is released whole";
}

TEST(StreamSocketTest, CutsALineAtAZeroByte)
{
    ClientLink link;
    SendAll(link.peer.get(), std::string("ab\0cd\r\n", 7));
    ASSERT_TRUE(link.WaitPending(7));
    std::string line;
    EXPECT_TRUE(link.client.ReadLine(line));
    // Everything from the zero byte through the line end is dropped, so nothing is left pending.
    EXPECT_EQ(line, "ab");
    EXPECT_EQ(link.client.GetPendingBytes(), 0);
}

TEST(StreamSocketTest, CoalescesDataNotificationsUntilTheOwnerReads)
{
    ClientLink link;
    for (int i = 0; i < 5; ++i) {
        SendAll(link.peer.get(), "x1y1l0\r\n");
        ASSERT_TRUE(link.WaitPending(8 * (i + 1)));
    }
    // Five arrivals give one notification, because the socket notifies again only after the owner
    // has read.
    EXPECT_EQ(link.recorder.received, 1);
    std::string line;
    int lines = 0;
    while (link.client.ReadLine(line)) ++lines;
    EXPECT_EQ(lines, 5);
    SendAll(link.peer.get(), "<CLEAR>\r\n");
    // Once everything has been read, new data notifies again.
    ASSERT_TRUE(WaitFor([&] { return link.recorder.received == 2; }));
}

TEST(StreamSocketTest, ReportsThePeersCloseOnceAndItsOwnCloseNever)
{
    {
        ClientLink link;
        SendAll(link.peer.get(), "<CLEAR>\r\n");
        // Destroying the peer's descriptor closes its end, and the client sees that as the
        // connection ending.
        link.peer = Fd();
        ASSERT_TRUE(WaitFor([&] { return link.client.GetState() == CStreamSocket::kClosed; }));
        ASSERT_TRUE(WaitFor([&] { return !link.client.IsReceiving(); }));
        EXPECT_EQ(link.recorder.closed, 1);
        EXPECT_EQ(link.recorder.lastReason, CStreamSocket::kConnectionEnded);
        std::string line;
        EXPECT_TRUE(link.client.ReadLine(line)) << "what came before the end stays readable";
        EXPECT_EQ(line, "<CLEAR>\r\n");
        EXPECT_TRUE(link.client.Create(CStreamSocket::kTcp, 0)) << "ready for the next connection";
    }
    {
        ClientLink link;
        // This is the owner's own Close: the peer sees end of stream, but no close handler runs.
        link.client.Close();
        EXPECT_FALSE(link.client.IsReceiving()) << "Close joins the receive thread";
        EXPECT_TRUE(SeesEndOfStream(link.peer.get()));
        EXPECT_EQ(link.recorder.closed, 0);
    }
}

TEST(StreamSocketTest, DropsAPeerThatSendsAnEndlessLine)
{
    ClientLink link;
    SendAll(link.peer.get(), "<CLEAR>\r\n");
    const std::string block(64 * 1024, 'x');
    // Sends 64 KiB blocks with no line end until more than kMaxLineBytes has gone out, and stops
    // early once the client has closed.
    for (std::size_t sent = 0; sent <= CStreamSocket::kMaxLineBytes + block.size(); sent += block.size()) {
        SendAll(link.peer.get(), block);
        if (link.client.GetState() == CStreamSocket::kClosed) break;
    }
    ASSERT_TRUE(WaitFor([&] { return link.recorder.closed == 1; }));
    EXPECT_EQ(link.client.GetState(), CStreamSocket::kClosed);
    // 10040 marks the too-long line. The complete line sent first stays readable, so the queue
    // holds at most the limit plus that line's 9 bytes.
    EXPECT_EQ(link.client.GetLastError(), 10040);
    EXPECT_LE(static_cast<std::size_t>(link.client.GetPendingBytes()), CStreamSocket::kMaxLineBytes + 9);
    std::string line;
    EXPECT_TRUE(link.client.ReadLine(line));
    EXPECT_EQ(line, "<CLEAR>\r\n");
}

TEST(StreamSocketTest, ReportsARefusedConnection)
{
    uint16_t port = 0;
    {
        // The listener closes at the end of this scope, so connecting to its port is refused.
        Fd closedPort = ListenLoopback(1, &port);
    }
    CStreamSocket socket;
    ASSERT_TRUE(socket.Create(CStreamSocket::kTcp, 0));
    EXPECT_FALSE(socket.Connect("127.0.0.1", port));
    EXPECT_EQ(socket.GetLastError(), 10061);
    // A failed connect starts no receive thread.
    EXPECT_FALSE(socket.IsReceiving());
}

TEST(StreamSocketTest, GivesUpConnectingAfterItsTimeOut)
{
    // A listener whose queue of waiting callers is full drops every further
    // connection request unanswered, like a handheld that is not there.
    uint16_t port = 0;
    Fd listener = ListenLoopback(0, &port);
    // The filler takes up the queue of a listener that was asked to hold 0 waiting callers.
    Fd filler = ConnectLoopback(port);
    ASSERT_GE(filler.get(), 0);
    ASSERT_TRUE(WaitFor([&] {  // the filler's handshake completes on the listener's side
        // The listener becomes readable once the filler's connection is queued, so the queue is
        // full before the timed connect starts.
        pollfd p{listener.get(), POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }));
    CStreamSocket socket;
    socket.SetConnectTimeout(500ms);
    ASSERT_TRUE(socket.Create(CStreamSocket::kTcp, 0));
    const auto start = std::chrono::steady_clock::now();
    const bool connected = socket.Connect("127.0.0.1", port);
    const auto took = std::chrono::steady_clock::now() - start;
    if (connected) GTEST_SKIP() << "this system answered a caller beyond the listener's queue";
    EXPECT_EQ(socket.GetLastError(), 10060);
    // Checks the 500 ms timeout with some slack below it and well under the 10 s default above it.
    EXPECT_GE(took, 450ms);
    EXPECT_LT(took, 8s);
}

TEST(StreamSocketTest, ServesOneConnectionAtATimeNewestFirst)
{
    Listener listener;
    ASSERT_TRUE(listener.Create(CStreamSocket::kTcp, 0));
    // The largest int is accepted as a queue length.
    ASSERT_TRUE(listener.Listen(0, 2147483647, "127.0.0.1"));
    CStreamSocket connection;
    Recorder recorder;
    recorder.Attach(connection);

    Fd first = ConnectLoopback(listener.GetLocalPort());
    // AcceptConnection takes over the accepted descriptor and makes this socket the connected end.
    connection.AcceptConnection(listener.Next());
    ASSERT_EQ(connection.GetState(), CStreamSocket::kConnected);
    EXPECT_EQ(connection.GetPeerAddress(), "127.0.0.1");
    EXPECT_EQ(connection.SendString("<CLEAR>\r\n"), 9);
    EXPECT_EQ(ReadUpTo(first.get(), 9), "<CLEAR>\r\n");

    Fd second = ConnectLoopback(listener.GetLocalPort());
    // Taking a second connection closes the first one from this side.
    connection.AcceptConnection(listener.Next());
    EXPECT_TRUE(SeesEndOfStream(first.get())) << "the newer connection replaces the older";
    EXPECT_EQ(connection.SendString("x1y1l0c0n2l0\r\n"), 14);
    EXPECT_EQ(ReadUpTo(second.get(), 14), "x1y1l0c0n2l0\r\n");
    EXPECT_EQ(recorder.closed, 0) << "replacing is the owner's own close";

    connection.AcceptConnection(FileDescriptor());
    EXPECT_EQ(connection.GetState(), CStreamSocket::kConnected) << "no socket changes nothing";
    connection.AcceptConnection(FileDescriptor(::socket(AF_INET, SOCK_STREAM, 0)));
    EXPECT_EQ(connection.GetState(), CStreamSocket::kConnected) << "a socket without a peer is refused";

    // An empty string is refused with 10014 rather than sent as zero bytes.
    EXPECT_EQ(connection.SendString(""), -1);
    EXPECT_EQ(connection.GetLastError(), 10014);

    second = Fd();
    // The peer closing the current connection is reported once, and sending then fails as not
    // connected.
    ASSERT_TRUE(WaitFor([&] { return recorder.closed == 1; }));
    EXPECT_EQ(connection.GetState(), CStreamSocket::kClosed);
    EXPECT_EQ(connection.Send("a", 1), -1);
    EXPECT_EQ(connection.GetLastError(), 10057);
}

TEST(StreamSocketTest, ListenerWithoutTakerClosesCallersAtOnce)
{
    CStreamSocket listener;  // the base OnAccept takes nothing
    ASSERT_TRUE(listener.Create(CStreamSocket::kTcp, 0));
    ASSERT_TRUE(listener.Listen(0, 5, "127.0.0.1"));
    Fd caller = ConnectLoopback(listener.GetLocalPort());
    ASSERT_GE(caller.get(), 0);
    // The base OnAccept leaves the descriptor untaken, so the caller sees end of stream at once.
    EXPECT_TRUE(SeesEndOfStream(caller.get()));
}

TEST(StreamSocketTest, TurnsAwayCallersItHasNoDescriptorForAndGoesOnListening)
{
    Listener listener;  // holds every connection it takes
    ASSERT_TRUE(listener.Create(CStreamSocket::kTcp, 0));
    ASSERT_TRUE(listener.Listen(0, 2147483647, "127.0.0.1"));
    {
        // Once one caller has been taken, the accept loop is sure to be running.
        Fd warmUp = ConnectLoopback(listener.GetLocalPort());
        ASSERT_TRUE(listener.Next().IsOpen());
    }
    std::vector<Fd> callers;
    // The callers' sockets are made before the limit is set, so they need no new descriptors once
    // it is in force.
    for (int i = 0; i < 6; ++i) callers.emplace_back(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    FileDescriptor taken;
    {
        // Room for exactly one accepted connection: the process is filled up
        // to its limit, then one descriptor is given back.
        DescriptorLimit limit(rlim_t(OpenDescriptorCount() + 8));
        std::vector<Fd> filler;
        while (filler.size() < 64) {
            Fd fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
            if (fd.get() < 0) break;
            filler.push_back(std::move(fd));
        }
        ASSERT_LT(filler.size(), 64u);
        filler.pop_back();
        const sockaddr_in to = Loopback(listener.GetLocalPort());
        // Each connect completes in the listener's queue without waiting for an accept.
        for (const Fd& caller : callers)
            ASSERT_EQ(::connect(caller.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
        taken = listener.Next();
        ASSERT_TRUE(taken.IsOpen());
        // Only the first caller gets the free descriptor. Each other caller must see end of stream
        // rather than wait in the queue.
        for (std::size_t i = 1; i < callers.size(); ++i)
            EXPECT_TRUE(SeesEndOfStream(callers[i].get())) << "caller " << i << " is told at once, not left waiting";
        EXPECT_EQ(listener.GetState(), CStreamSocket::kListening);
    }
    // By now the limit's scope has ended and the filler descriptors are closed, so accepting works
    // again.
    Fd later = ConnectLoopback(listener.GetLocalPort());
    EXPECT_TRUE(listener.Next().IsOpen()) << "listening goes on once descriptors are back";
    EXPECT_TRUE(listener.IsAccepting());
}

TEST(StreamSocketTest, DropsAPeerThatStopsReadingAfterTheSendTimeOut)
{
    Listener listener;
    ASSERT_TRUE(listener.Create(CStreamSocket::kTcp, 0));
    ASSERT_TRUE(listener.Listen(0, 5, "127.0.0.1"));
    CStreamSocket connection;
    connection.SetSendTimeout(300ms);
    // The sleeper never reads, so the connection's sends fill up and block.
    Fd sleeper = ConnectLoopback(listener.GetLocalPort(), 4096);
    connection.AcceptConnection(listener.Next());
    const std::string line(256 * 1024, 'x');
    int32_t result = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 400 && result >= 0; ++i)
        result = connection.Send(line.data(), static_cast<int32_t>(line.size()));
    // A blocked send gives up after 300 ms with 10060. The loop stops at the first failure, after
    // at most 400 sends.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(connection.GetLastError(), 10060);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

TEST(StreamSocketTest, SendsDatagramsBackToTheLastSender)
{
    CStreamSocket server;
    ASSERT_TRUE(server.Create(CStreamSocket::kUdp, 0));
    // A datagram socket with no bind or connect has nowhere to send.
    EXPECT_EQ(server.Send("a", 1), -1) << "no destination before a bind or connect";
    // On a datagram socket, Listen binds to the address and starts receiving; its queue argument
    // is 0.
    ASSERT_TRUE(server.Listen(0, 0, "127.0.0.1"));
    EXPECT_TRUE(server.IsReceiving());
    // The socket is bound, but no sender has been heard yet, so Send returns 0 without sending.
    EXPECT_EQ(server.Send("a", 1), 0) << "no sender known yet";

    Fd peer(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    const sockaddr_in to = Loopback(server.GetLocalPort());
    ASSERT_EQ(::sendto(peer.get(), "hello\n", 6, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to), 6);
    ASSERT_TRUE(WaitFor([&] { return server.GetPendingBytes() == 6; }));
    std::string line;
    EXPECT_TRUE(server.ReadLine(line));
    EXPECT_EQ(line, "hello\n");
    // The reply goes to the address of the last datagram received.
    EXPECT_EQ(server.Send("back", 4), 4);
    EXPECT_EQ(ReadUpTo(peer.get(), 4), "back");

    CStreamSocket client;
    ASSERT_TRUE(client.Create(CStreamSocket::kUdp, 0));
    ASSERT_TRUE(client.Connect("127.0.0.1", server.GetLocalPort()));
    // Connect alone starts no receiver for a datagram socket.
    EXPECT_FALSE(client.IsReceiving());
    EXPECT_EQ(client.SendString("again\n"), 6);
    EXPECT_TRUE(client.IsReceiving()) << "the first datagram sent starts the receiver";
    ASSERT_TRUE(WaitFor([&] { return server.GetPendingBytes() == 6; }));
}

TEST(StreamSocketTest, NoThreadOutlivesItsSocket)
{
    // Destroyed while its receive and accept threads wait: the destructor
    // wakes and joins them, which ThreadSanitizer and ASan runs hold to.
    for (int round = 0; round < 20; ++round) {
        auto listener = std::make_unique<Listener>();
        ASSERT_TRUE(listener->Create(CStreamSocket::kTcp, 0));
        ASSERT_TRUE(listener->Listen(0, 5, "127.0.0.1"));
        auto connection = std::make_unique<CStreamSocket>();
        Recorder recorder;
        recorder.Attach(*connection);
        Fd caller = ConnectLoopback(listener->GetLocalPort());
        connection->AcceptConnection(listener->Next());
        SendAll(caller.get(), "x1y1l0\r\n");
        // On even rounds the peer closes just before destruction, so the close report races the
        // destructor.
        if (round % 2 == 0) caller = Fd();  // race the peer's close against the destruction
        connection.reset();
        listener.reset();
        // Whichever side wins the race, the close handler runs at most once.
        EXPECT_LE(recorder.closed, 1);
    }
}

}  // namespace
