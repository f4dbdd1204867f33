#include "FindDlg.h"

#include "IniReader.h"
#include "LanguageTexts.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CFindDlg::CFindDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1003"));
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("Find"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

void CFindDlg::OnInitDialog()
{
    m_bInitialised = true;
    m_edit->setText(m_strText);
    if (!quorvix::IsLanguageActive(m_strLanguage)) return;
    CIniReader file(quorvix::LanguageFilePath(m_strLanguage));
    if (!file.Load()) return;
    // A key the file lacks gives an empty text, as for every dialog.
    const QString section = QStringLiteral("Dialogs");
    setWindowTitle(file.GetValue(section, QStringLiteral("FD1"), QString()));
    m_ok->setText(file.GetValue(section, QStringLiteral("FD2"), QString()));
    m_cancel->setText(file.GetValue(section, QStringLiteral("FD3"), QString()));
}

void CFindDlg::showEvent(QShowEvent* event)
{
    if (!m_bInitialised) OnInitDialog();
    QDialog::showEvent(event);
}

void CFindDlg::accept()
{
    m_strText = m_edit->text();
    QDialog::accept();
}
