/*
 * Builds the Find dialog with built-in texts, puts the language's texts and m_strText into it on
 * its first show, and copies the typed text back into m_strText when accepted, so m_strText set
 * before showing prefills the box and holds the search text afterwards.
 */
#include "FindDlg.h"

#include "LanguageTexts.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CFindDlg::CFindDlg(const quorvix::Language& language, QWidget* parent) : QDialog(parent), m_language(language)
{
    setWindowTitle(quorvix::BuiltInDialogText(QStringLiteral("FD1")));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1003"));
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(quorvix::BuiltInDialogText(QStringLiteral("FD2")), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(quorvix::BuiltInDialogText(QStringLiteral("FD3")), QDialogButtonBox::RejectRole);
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
    setWindowTitle(m_language.Dialog(QStringLiteral("FD1")));
    m_ok->setText(m_language.Dialog(QStringLiteral("FD2")));
    m_cancel->setText(m_language.Dialog(QStringLiteral("FD3")));
}

void CFindDlg::showEvent(QShowEvent* event)
{
    // Only the first show fills the box from m_strText and sets the language texts; later shows
    // keep whatever the controls already hold.
    if (!m_bInitialised) OnInitDialog();
    QDialog::showEvent(event);
}

void CFindDlg::accept()
{
    m_strText = m_edit->text();
    QDialog::accept();
}
