// The main frame's end of the device link: the "PDA Input" command and the
// events of the link's receive thread.
#include "ConnectPdaDlg.h"
#include "DeviceSocket.h"
#include "DocumentView.h"
#include "InkText.h"
#include "InterfaceLanguage.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "Modal.h"

#include <QApplication>
#include <QCursor>

#include <string>

namespace {

// The wait cursor while the user-interface thread waits for the handheld.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void CMainFrame::OnPdaInput()
{
    CConnectPdaDlg dlg(quorvix::ProgramLanguage(), this);
    if (dlg.DoModal() != QDialog::Accepted || !m_pDeviceSocket) return;

    // Connect while connected disconnects, without a word.
    if (m_pDeviceSocket->GetState() > quorvix::CStreamSocket::kCreated) {
        m_pDeviceSocket->Close();
        return;
    }
    const QString address = dlg.GetAddress();
    bool connected = false;
    if (!address.isEmpty()) {
        const WaitCursor wait;
        connected = m_pDeviceSocket->Create(quorvix::CStreamSocket::kTcp, 0) &&
                    m_pDeviceSocket->Connect(address.toStdString(), quorvix::PdaPort());
    }
    if (connected) {
        quorvix::QuorvixMessageBox(this, GetMessageText("MD2"), win::MB_OK | win::MB_ICONINFORMATION);
    } else {
        m_pDeviceSocket->Close();
        quorvix::QuorvixMessageBox(this, GetMessageText("MD3"), win::MB_OK | win::MB_ICONINFORMATION);
    }
}

void CMainFrame::OnPdaData()
{
    if (!m_pDeviceSocket) return;
    // An incomplete last line stays queued for the next event. Every line
    // repeats the pad's whole ink, so the last one says all; joining them
    // would run one copy's last stroke into the next copy's first.
    std::string line;
    std::string latest;
    while (m_pDeviceSocket->GetPendingBytes() > 0 && m_pDeviceSocket->ReadLine(line))
        if (!quorvix::TrimInkText(line).empty()) latest = line;
    if (m_pView) m_pView->OnDeviceText(QString::fromLatin1(latest.data(), static_cast<qsizetype>(latest.size())));
}

void CMainFrame::OnPdaClosed()
{
    // After the frame has closed the link nobody is told.
    if (!m_pDeviceSocket) return;
    quorvix::QuorvixMessageBox(this, GetMessageText("MD4"), win::MB_OK | win::MB_ICONINFORMATION);
}
