#pragma once
// The time stamp from a time server: one SNTP exchange on a worker thread
// while the wait dialog shows, and the question whether to try again when the
// server gave no usable answer. The worker touches no widget: it leaves its
// result behind and clears the pending flag last; the user-interface thread
// ends the wait, reads the result and asks the question.
#include "Seam.h"
#include "SntpClient.h"
#include "TimeStampTexts.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

class CWorldTimeDlg;
class QWidget;

namespace quorvix {

// Where the time service listens: the SNTP port in production; tests move
// it to their server on loopback.
class ITimeServer {
public:
    virtual ~ITimeServer() = default;
    virtual uint16_t Port() = 0;
    static ITimeServer& Production();
};

// The port of the time service, through the seam.
uint16_t TimeServerPort();

struct TimeStampRequest {
    QString m_strTimeServer;
    TimeStampIdentity m_identity;
    uint16_t m_nPort = kSntpPort;
    uint32_t m_nTimeoutMs = kSntpDefaultTimeoutMs;
};

class CTimeStamp {
public:
    static constexpr int kFirstCheckMs = 500;
    static constexpr int kNextCheckMs = 1000;

    CTimeStamp();
    ~CTimeStamp();
    CTimeStamp(const CTimeStamp&) = delete;
    CTimeStamp& operator=(const CTimeStamp&) = delete;

    // The lines to sign with: the server's time, or the computer's clock once
    // the user declines to try the server again.
    TimeStampLines Take(QWidget* owner, const TimeStampRequest& request);

    bool IsRunning() const { return m_bTimeStampRunning.load(std::memory_order_acquire); }

private:
    void StartWorker(const std::string& host, uint16_t port);
    void WaitForWorker(QWidget* owner);
    void TimeStampThreadProc(std::string host, uint16_t port);

    std::atomic<bool> m_bTimeStampRunning{false};
    std::thread m_timeStampThread;
    std::unique_ptr<CWorldTimeDlg> m_pWaitDialog;
    CSntpClient m_sntpClient;
    // Written by the worker before it clears the pending flag.
    SntpResult m_sntpResult;
    bool m_bSucceeded = false;
};

}  // namespace quorvix
