#pragma once
// "About Quorvix": the banner, the program's icon, name and version, and a
// link to the documentation that lies beside the program.
#include "Language.h"

#include <QDialog>
#include <QString>

class CLinkLabel;
class QLabel;
class QPushButton;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // Its texts are in the language given.
    explicit CAboutDlg(const quorvix::Language& language, QWidget* parent = nullptr);

    // Sets up the link and puts the language's texts on the box. Runs once,
    // at the latest when the box is shown.
    void OnInitDialog();

    CLinkLabel* LinkLabel() const { return m_link; }
    QLabel* ProductLine() const { return m_product; }
    QLabel* VersionLine() const { return m_version; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CLinkLabel* m_link;
    QLabel* m_product;
    QLabel* m_version;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    quorvix::Language m_language;
    bool m_bInitialised = false;
};
