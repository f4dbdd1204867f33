#pragma once
// A time server on loopback for the tests: a UDP socket on 127.0.0.1 at a port
// the system picks, answering each request as the test tells it. Nothing here
// ever sends to any other address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "NtpTime.h"

namespace sntptest {

using Bytes = std::vector<uint8_t>;
// The reply to one request, or nothing to stay silent.
using Answer = std::function<std::optional<Bytes>(const Bytes& request)>;

// The transmit time a request carries.
inline quorvix::CNtpTime RequestTime(const Bytes& request)
{
    return request.size() >= 48 ? quorvix::CNtpTime::FromBytes(request.data() + 40) : quorvix::CNtpTime();
}

// A well-formed server reply: leap 0, version 4, mode 4, stratum 2, the
// request's time echoed, and `serverTime` as receive and transmit time.
inline Bytes GoodReply(const Bytes& request, quorvix::CNtpTime serverTime)
{
    Bytes reply(48, 0);
    reply[0] = 0x24;
    reply[1] = 2;
    RequestTime(request).ToBytes(reply.data() + 24);
    serverTime.ToBytes(reply.data() + 32);
    serverTime.ToBytes(reply.data() + 40);
    return reply;
}

// The reply of a server whose clock was never set: well-formed, but with no
// receive time and a transmit time of one tick past the start of the era.
inline Bytes UnsetClockReply(const Bytes& request)
{
    Bytes reply = GoodReply(request, quorvix::CNtpTime());
    quorvix::CNtpTime(0, 1).ToBytes(reply.data() + 40);
    return reply;
}

class FakeSntpServer {
public:
    explicit FakeSntpServer(Answer answer) : m_answer(std::move(answer))
    {
        m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~FakeSntpServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
    }
    FakeSntpServer(const FakeSntpServer&) = delete;
    FakeSntpServer& operator=(const FakeSntpServer&) = delete;

    uint16_t Port() const { return m_port; }
    int Requests() const { return m_requests.load(); }

private:
    void Serve()
    {
        while (!m_stop) {
            pollfd entry{m_socket, POLLIN, 0};
            if (::poll(&entry, 1, 20) <= 0) continue;
            Bytes request(512);
            sockaddr_in peer{};
            socklen_t length = sizeof peer;
            const ssize_t got =
                ::recvfrom(m_socket, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&peer), &length);
            if (got < 0) continue;
            request.resize(static_cast<size_t>(got));
            ++m_requests;
            if (const std::optional<Bytes> reply = m_answer(request))
                ::sendto(m_socket, reply->data(), reply->size(), 0, reinterpret_cast<sockaddr*>(&peer), length);
        }
    }

    Answer m_answer;
    int m_socket = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

}  // namespace sntptest
