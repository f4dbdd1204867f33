#pragma once
// "Connect to PDA": lists the network adapters, proposes the handheld's
// address on the chosen one and takes the address to connect to.
#include "Language.h"
#include "NetAdapterInfo.h"

#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CConnectPdaDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids, kept as the controls' object names.
    static constexpr int IDC_ADAPTERS = 1002;
    static constexpr int IDC_IP_ADDRESS = 1005;
    static constexpr int IDC_PORT = 1020;
    static constexpr int IDC_ADAPTER_LABEL = 1024;
    static constexpr int IDC_ADDRESS_LABEL = 1026;
    static constexpr int IDC_PORT_LABEL = 1027;

    // Its texts are in the language given.
    explicit CConnectPdaDlg(const quorvix::Language& language, QWidget* parent = nullptr);

    // Lists the adapters, proposes an address and puts the language's texts
    // on the controls; the adapters are read anew each time.
    void OnInitDialog();
    // OnInitDialog, then the dialog runs modally (through the dialog seam).
    int DoModal();
    // Proposes the address of the adapter chosen in the list.
    void OnSelChangeAdapter();
    // Connect: the typed address becomes the chosen address.
    void accept() override;

    // The address to connect to once Connect was pressed: a complete dotted
    // address, or empty when the field held none.
    const QString& GetAddress() const { return m_strAddress; }

    QComboBox* AdapterList() const { return m_cmbAdapters; }
    QLineEdit* AddressEdit() const { return m_ipAddress; }
    QLineEdit* PortEdit() const { return m_editPort; }
    QLabel* Label(int id) const;
    QPushButton* ConnectButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void ApplyLanguage();

    QString m_strAddress;
    QLineEdit* m_ipAddress;
    QLineEdit* m_editPort;
    QComboBox* m_cmbAdapters;
    std::vector<CNetAdapterInfo> m_adapters;
    QLabel* m_lblAdapter;
    QLabel* m_lblAddress;
    QLabel* m_lblPort;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    quorvix::Language m_language;
};
