#pragma once
// The dialog that chooses the folder in which the print job handler keeps
// its job copies and outputs, and stores it for the current user.
#include <QDialog>

class QLineEdit;
class QPushButton;

class CDorvelDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDC_PATH = 1000, IDC_BROWSE = 1001, IDC_DEFAULT = 1002, IDM_ABOUTBOX = 16 };

    explicit CDorvelDlg(QWidget* parent = nullptr);

    void OnInitDialog();
    void OnDefault();
    void OnBrowse();
    void OnSysCommand(unsigned nID);
    void accept() override;  // OK

    QLineEdit* PathEdit() const { return m_path; }
    QPushButton* Button(int id) const;

    // The default folder, with trailing blanks cut and a final separator.
    static QString DefaultFolder();

private:
    QLineEdit* m_path = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_default = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
