/*
 * Builds a password dialog whose box hides what is typed, with a check box that shows it in clear;
 * on the first show it loads the texts of m_strLanguage from that language's file, and OK copies
 * the typed password into m_strPassword. The grid puts the box and OK on the first row and the
 * check box and Cancel on the second, and the fixed size constraint keeps the dialog at its
 * layout's size.
 */
#include "PasswordDlg.h"

#include "LanguageTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

CPasswordDlg::CPasswordDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(quorvix::BuiltInDialogText(QStringLiteral("PD1")));
    m_editPassword = new QLineEdit(this);
    m_editPassword->setObjectName(QStringLiteral("1006"));
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_editPassword->setMinimumWidth(180);
    m_displayPassword = new QCheckBox(quorvix::BuiltInDialogText(QStringLiteral("PD2")), this);
    m_displayPassword->setObjectName(QStringLiteral("1007"));
    m_ok = new QPushButton(quorvix::BuiltInDialogText(QStringLiteral("PD3")), this);
    m_cancel = new QPushButton(quorvix::BuiltInDialogText(QStringLiteral("PD4")), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_displayPassword, &QCheckBox::clicked, this, &CPasswordDlg::OnDisplayPassword);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_editPassword, 0, 0);
    layout->addWidget(m_ok, 0, 1);
    layout->addWidget(m_displayPassword, 1, 0);
    layout->addWidget(m_cancel, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CPasswordDlg::OnInitDialog()
{
    m_bInitialised = true;
    // The echo mode is saved while the box still hides its text, so unchecking the box restores it
    // rather than leaving the password readable.
    m_nPasswordChar = m_editPassword->echoMode();
    const QString file = quorvix::LanguageFilePath(m_strLanguage);
    setWindowTitle(quorvix::DialogText(m_strLanguage, file, QStringLiteral("PD1")));
    m_displayPassword->setText(quorvix::DialogText(m_strLanguage, file, QStringLiteral("PD2")));
    m_ok->setText(quorvix::DialogText(m_strLanguage, file, QStringLiteral("PD3")));
    m_cancel->setText(quorvix::DialogText(m_strLanguage, file, QStringLiteral("PD4")));
}

void CPasswordDlg::OnDisplayPassword()
{
    m_editPassword->setEchoMode(m_displayPassword->isChecked() ? QLineEdit::Normal : m_nPasswordChar);
    m_editPassword->update();
}

void CPasswordDlg::showEvent(QShowEvent* event)
{
    if (!m_bInitialised) OnInitDialog();
    QDialog::showEvent(event);
}

void CPasswordDlg::accept()
{
    m_strPassword = m_editPassword->text();
    QDialog::accept();
}
