/*
 * Builds the connect dialog with built-in texts, then fills it anew on each OnInitDialog: the port
 * is fixed and read-only, the adapter list comes from GetNetworkAdapters, and the language's texts
 * replace the built-in ones when that language is active. When the selection changes,
 * OnSelChangeAdapter matches the chosen text against the stored adapters and writes a proposed
 * address into the address field. accept keeps that field's text only when it is a complete
 * address, and GetAddress returns it after the dialog ends.
 */
#include "ConnectPdaDlg.h"

#include "DeviceLinkPort.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "Modal.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// The port the pad listens on, as the dialog shows it; the link uses its own
// constant and never reads the box.
const QString kPortText = QString::number(quorvix::kDeviceLinkPort);
// Key of the message that is shown when the adapters cannot be read.
const QString kNoAdapters = QStringLiteral("FR3");

// Four decimal numbers 0 to 255 joined by dots; the validator lets a partly
// typed address stand while it is typed.
const QRegularExpression kDottedAddress(QStringLiteral(
    "((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])"));

// Widths of the address and port fields, as the dialog has always laid them out.
constexpr int kAddressWidth = 137;
constexpr int kPortWidth = 44;
// Smallest width of the whole dialog.
constexpr int kDialogWidth = 405;

}  // namespace

CConnectPdaDlg::CConnectPdaDlg(const quorvix::Language& language, QWidget* parent)
    : QDialog(parent), m_language(language)
{
    // These built-in texts stand until ApplyLanguage finds the dialog's language active.
    setWindowTitle(quorvix::BuiltInDialogText(QStringLiteral("KD1")));
    m_lblAdapter = new QLabel(quorvix::BuiltInDialogText(QStringLiteral("KD2")), this);
    // Each control's object name is its id, so a control can be found by that number.
    m_lblAdapter->setObjectName(QString::number(IDC_ADAPTER_LABEL));
    m_cmbAdapters = new QComboBox(this);
    m_cmbAdapters->setObjectName(QString::number(IDC_ADAPTERS));
    m_lblAddress = new QLabel(quorvix::BuiltInDialogText(QStringLiteral("KD3")), this);
    m_lblAddress->setObjectName(QString::number(IDC_ADDRESS_LABEL));
    m_ipAddress = new QLineEdit(this);
    m_ipAddress->setObjectName(QString::number(IDC_IP_ADDRESS));
    m_ipAddress->setValidator(new QRegularExpressionValidator(kDottedAddress, m_ipAddress));
    m_ipAddress->setFixedWidth(kAddressWidth);
    m_lblPort = new QLabel(quorvix::BuiltInDialogText(QStringLiteral("KD4")), this);
    m_lblPort->setObjectName(QString::number(IDC_PORT_LABEL));
    m_editPort = new QLineEdit(this);
    m_editPort->setObjectName(QString::number(IDC_PORT));
    // Read-only, because the link takes the port from its own constant. The validator limits the
    // field to 0 to 65535.
    m_editPort->setReadOnly(true);
    m_editPort->setValidator(new QIntValidator(0, 65535, m_editPort));
    m_editPort->setFixedWidth(kPortWidth);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_ok = new QPushButton(quorvix::BuiltInDialogText(QStringLiteral("KD5")), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(quorvix::BuiltInDialogText(QStringLiteral("KD6")), this);

    // The labels sit above their fields. Column 2 takes all spare width, so the fixed-width
    // address and port fields stay together at the left.
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_lblAdapter, 0, 0, 1, 3);
    grid->addWidget(m_cmbAdapters, 1, 0, 1, 3);
    grid->addWidget(m_lblAddress, 2, 0);
    grid->addWidget(m_lblPort, 2, 1);
    grid->addWidget(m_ipAddress, 3, 0);
    grid->addWidget(m_editPort, 3, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(line, 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 5, 0, 1, 3);
    setMinimumWidth(kDialogWidth);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Every change of selection, whether by the user or by code, proposes a new address unless
    // signals are blocked.
    connect(m_cmbAdapters, &QComboBox::currentIndexChanged, this, &CConnectPdaDlg::OnSelChangeAdapter);
}

// Any id other than the three label ids gives null.
QLabel* CConnectPdaDlg::Label(int id) const
{
    switch (id) {
        case IDC_ADAPTER_LABEL:
            return m_lblAdapter;
        case IDC_ADDRESS_LABEL:
            return m_lblAddress;
        case IDC_PORT_LABEL:
            return m_lblPort;
        default:
            return nullptr;
    }
}

void CConnectPdaDlg::OnInitDialog()
{
    m_editPort->setText(kPortText);
    // The previous run's address is cleared, so a cancelled run leaves GetAddress empty.
    m_strAddress.clear();

    {
        // Blocked, so clearing the list does not run OnSelChangeAdapter against the adapters of
        // the previous run.
        const QSignalBlocker quiet(m_cmbAdapters);
        m_cmbAdapters->clear();
    }
    // When the adapters cannot be read, the list stays empty and no address is proposed.
    if (!GetNetworkAdapters(m_adapters)) {
        quorvix::QuorvixMessageBox(this, m_language.Message(kNoAdapters), win::MB_OK | win::MB_ICONERROR);
    } else {
        int chosen = 0;
        {
            const QSignalBlocker quiet(m_cmbAdapters);
            for (const CNetAdapterInfo& adapter : m_adapters) {
                // Adapters without a description are left out, so a list index need not match an
                // index in m_adapters. That is why OnSelChangeAdapter matches by text.
                if (adapter.GetDescription().isEmpty()) continue;
                // A handheld on USB shows up as a "mobile" device; the last one is taken.
                if (adapter.GetDescription().toLower().contains(QLatin1String("mobile")))
                    chosen = m_cmbAdapters->count();
                m_cmbAdapters->addItem(adapter.GetDescription());
            }
            // -1 leaves nothing selected when every adapter lacked a description.
            m_cmbAdapters->setCurrentIndex(m_cmbAdapters->count() > 0 ? chosen : -1);
        }
        // Called directly, because signals were blocked while the list was filled.
        OnSelChangeAdapter();
    }
    ApplyLanguage();
}

void CConnectPdaDlg::ApplyLanguage()
{
    if (!quorvix::IsLanguageActive(m_language.Name())) return;
    // Looks the texts up by the same keys the constructor used for the built-in texts.
    auto text = [this](const char* key) { return m_language.Dialog(QLatin1String(key)); };
    setWindowTitle(text("KD1"));
    m_lblAdapter->setText(text("KD2"));
    m_lblAddress->setText(text("KD3"));
    m_lblPort->setText(text("KD4"));
    m_ok->setText(text("KD5"));
    m_cancel->setText(text("KD6"));
}

int CConnectPdaDlg::DoModal()
{
    // Initialisation runs before every modal run, so the adapters are read anew each time.
    OnInitDialog();
    return quorvix::RunModal(*this);
}

void CConnectPdaDlg::OnSelChangeAdapter()
{
    // Does nothing when no adapters were read.
    if (m_adapters.empty()) return;
    const QString entry = m_cmbAdapters->currentText();
    for (const CNetAdapterInfo& adapter : m_adapters) {
        // The first adapter whose description equals the selected text is used; later duplicates
        // are never reached.
        if (adapter.GetDescription().isEmpty() || adapter.GetDescription() != entry) continue;
        // A broadcast address names no DHCP server: the adapter's own address
        // is the better guess then.
        QString proposed = adapter.GetDhcpServer();
        // Any server address ending in "255" is replaced by the adapter's first address.
        if (proposed.endsWith(QLatin1String("255"))) proposed = adapter.GetIpAddress(0);
        m_ipAddress->setText(proposed);
        return;
    }
}

void CConnectPdaDlg::accept()
{
    // Only a whole address is one to connect to; a partly typed one counts as none.
    m_strAddress = m_ipAddress->hasAcceptableInput() ? m_ipAddress->text() : QString();
    QDialog::accept();
}
