/*
 * Builds the Zoom dialog: a prompt, a box of up to three digits and a percent label above OK and
 * Cancel. On its first show it sets the language's texts and puts m_strZoom into the box, selected
 * so typing replaces it; OK copies the box back into m_strZoom as text, which may be empty.
 */
#include "ZoomDlg.h"

#include "LanguageTexts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CZoomDlg::CZoomDlg(const quorvix::Language& language, QWidget* parent) : QDialog(parent), m_language(language)
{
    setWindowTitle(quorvix::BuiltInDialogText(QStringLiteral("ZD1")));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1029"));
    m_edit->setMaxLength(3);
    // Only zero to three digits pass, so an empty box or "007" is accepted; turning the text into
    // a number is left to the caller.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_edit));
    auto* row = new QHBoxLayout;
    m_prompt = new QLabel(quorvix::BuiltInDialogText(QStringLiteral("ZD2")), this);
    row->addWidget(m_prompt);
    row->addWidget(m_edit);
    row->addWidget(new QLabel(QStringLiteral("%"), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

void CZoomDlg::OnInitDialog()
{
    m_bInitialised = true;
    setWindowTitle(m_language.Dialog(QStringLiteral("ZD1")));
    m_prompt->setText(m_language.Dialog(QStringLiteral("ZD2")));
    m_edit->setText(m_strZoom);
    m_edit->selectAll();
}

void CZoomDlg::showEvent(QShowEvent* event)
{
    if (!m_bInitialised) OnInitDialog();
    QDialog::showEvent(event);
}

void CZoomDlg::accept()
{
    m_strZoom = m_edit->text();
    QDialog::accept();
}
