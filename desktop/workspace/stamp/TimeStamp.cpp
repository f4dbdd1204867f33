/*
 * Asks the time server once per attempt on a worker thread while the modal wait dialog shows. A
 * timer on the user-interface thread ends the dialog once the worker clears the running flag.
 * After the join, Take turns a success into World Time lines. On failure it asks the VD24 question
 * and either tries again or returns the PC-clock lines it built before the first attempt.
 */
#include "TimeStamp.h"

#include "InterfaceLanguage.h"
#include "MessageBox.h"
#include "Modal.h"
#include "WorldTimeDlg.h"

#include <QTimer>

#include <chrono>

namespace quorvix {
namespace {

class SntpTimeServer final : public ITimeServer {
public:
    uint16_t Port() override { return kSntpPort; }
};

}  // namespace

ITimeServer& ITimeServer::Production()
{
    static SntpTimeServer server;
    return server;
}

uint16_t TimeServerPort()
{
    return Seam<ITimeServer>::Get().Port();
}

CTimeStamp::CTimeStamp() = default;

CTimeStamp::~CTimeStamp()
{
    if (m_timeStampThread.joinable()) m_timeStampThread.join();
}

TimeStampLines CTimeStamp::Take(QWidget* owner, const TimeStampRequest& request)
{
    // What stands when the server never answers.
    const TimeStampLines pcClock = PcClockLines(SigningTime(), request.m_identity);
    // One worker at a time: a signature asked for from inside the wait (a
    // timer of the view) keeps the computer's clock.
    if (m_timeStampThread.joinable()) return pcClock;
    m_sntpClient.SetTimeout(request.m_nTimeoutMs);
    const std::string host = request.m_strTimeServer.toStdString();
    for (;;) {
        StartWorker(host, request.m_nPort);
        WaitForWorker(owner);
        // The thread must be joined before the next StartWorker: assigning a new std::thread over
        // a joinable one calls std::terminate. The join also makes the worker's writes visible
        // before they are read.
        if (m_timeStampThread.joinable()) m_timeStampThread.join();
        if (m_bSucceeded) {
            // The offset is a double in seconds, so 0.25 becomes 250 ms in system_clock ticks
            // before it is added to the destination clock reading.
            const auto offset = std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::duration<double>(m_sntpResult.m_dLocalClockOffset));
            return WorldTimeLines(m_sntpResult.m_destinationClock + offset, request.m_identity);
        }
        const QString question = InterfaceMessage(QStringLiteral("VD24"));
        if (QuorvixMessageBox(owner, question, win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) return pcClock;
    }
}

void CTimeStamp::StartWorker(const std::string& host, uint16_t port)
{
    m_bSucceeded = false;
    // The flag is raised before the thread exists, so the first timer check cannot see false
    // before the worker has even begun.
    m_bTimeStampRunning.store(true, std::memory_order_release);
    m_timeStampThread = std::thread(&CTimeStamp::TimeStampThreadProc, this, host, port);
}

void CTimeStamp::TimeStampThreadProc(std::string host, uint16_t port)
{
    SntpResult result;
    const bool succeeded = m_sntpClient.GetServerTime(host, result, port);
    m_sntpResult = result;
    m_bSucceeded = succeeded;
    // Last: the user-interface thread reads the result once it sees this.
    m_bTimeStampRunning.store(false, std::memory_order_release);
}

void CTimeStamp::WaitForWorker(QWidget* owner)
{
    m_pWaitDialog = std::make_unique<CWorldTimeDlg>(ProgramLanguage(), owner);
    QTimer wait;
    wait.setSingleShot(true);
    // The dialog is the connection's context. While the worker runs, the single-shot timer re-arms
    // itself every kNextCheckMs; once the worker is done, it ends the modal wait.
    QObject::connect(&wait, &QTimer::timeout, m_pWaitDialog.get(), [this, &wait] {
        if (IsRunning())
            wait.start(kNextCheckMs);
        else
            m_pWaitDialog->EndWait();
    });
    wait.start(kFirstCheckMs);
    RunModal(*m_pWaitDialog);
    // The modal loop has returned. Stopping the timer here keeps a re-armed check from firing
    // while the dialog is being reset.
    wait.stop();
    m_pWaitDialog.reset();
}

}  // namespace quorvix
