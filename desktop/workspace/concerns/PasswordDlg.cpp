/*
 * Builds a password dialog: a masked field held to a UTF-8 byte limit, a tick box that unmasks it,
 * and OK and Cancel. The texts start as built-in English and switch to the given language on first
 * show, through OnInitDialog. Each text change recomputes whether OK is enabled, and accept copies
 * the field into m_strPassword only while OK is enabled.
 */
#include "PasswordDlg.h"

#include "LanguageTexts.h"
#include "SigningLibrary.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QValidator>

#include <algorithm>

namespace {

// Cuts a text to the whole characters that fit in a number of UTF-8 bytes:
// typing stops there, and a longer paste keeps its beginning, as a field's
// length limit does with characters.
class Utf8LengthLimit : public QValidator {
public:
    Utf8LengthLimit(int maxBytes, QObject* parent) : QValidator(parent), m_nMaxBytes(maxBytes) {}

    // Counts the UTF-8 bytes of each UTF-16 unit and cuts before the first character that would
    // pass the limit. With a limit of 5, "aé€" costs 1+2+3=6 bytes, so it is cut to "aé" at i=2.
    // The result is always Acceptable because the text is shortened, never refused.
    State validate(QString& input, int& pos) const override
    {
        int bytes = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const char16_t unit = input.at(i).unicode();
            // A high surrogate followed by a low one is one 4-byte character; an unpaired
            // surrogate costs 3 bytes.
            const bool pair = QChar::isHighSurrogate(unit) && i + 1 < input.size() && input.at(i + 1).isLowSurrogate();
            const int size = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
            if (bytes + size > m_nMaxBytes) {
                input.truncate(i);
                // Keeps the cursor inside the shortened text.
                pos = std::min<int>(pos, int(i));
                break;
            }
            bytes += size;
            // Skips the low half of a pair that has already been counted.
            if (pair) ++i;
        }
        return Acceptable;
    }

private:
    int m_nMaxBytes;
};

}  // namespace

CPasswordDlg::CPasswordDlg(const quorvix::Language& language, QWidget* parent, Purpose purpose)
    : QDialog(parent),
      m_strCaptionKey(purpose == Purpose::NewPassword ? QStringLiteral("PD1") : QStringLiteral("PD5")),
      m_language(language)
{
    setWindowTitle(quorvix::BuiltInDialogText(m_strCaptionKey));
    m_editPassword = new QLineEdit(this);
    m_editPassword->setObjectName(QStringLiteral("1006"));
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_editPassword->setMinimumWidth(180);
    m_editPassword->setValidator(new Utf8LengthLimit(CSigningLibrary::kMaxPasswordBytes, m_editPassword));
    m_displayPassword = new QCheckBox(quorvix::BuiltInDialogText(QStringLiteral("PD2")), this);
    m_displayPassword->setObjectName(QStringLiteral("1007"));
    m_ok = new QPushButton(quorvix::BuiltInDialogText(QStringLiteral("PD3")), this);
    m_cancel = new QPushButton(quorvix::BuiltInDialogText(QStringLiteral("PD4")), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_displayPassword, &QCheckBox::clicked, this, &CPasswordDlg::OnDisplayPassword);
    // Every caller trims the password and ends quietly on an empty one, so
    // OK waits for a password that survives the trim.
    connect(m_editPassword, &QLineEdit::textChanged, this, &CPasswordDlg::UpdateOkButton);
    // Sets the starting state: the field is empty, so OK starts disabled.
    UpdateOkButton();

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
    // Records the masking so that unticking Display Password restores it.
    m_nPasswordChar = m_editPassword->echoMode();
    setWindowTitle(m_language.Dialog(m_strCaptionKey));
    m_displayPassword->setText(m_language.Dialog(QStringLiteral("PD2")));
    m_ok->setText(m_language.Dialog(QStringLiteral("PD3")));
    m_cancel->setText(m_language.Dialog(QStringLiteral("PD4")));
}

void CPasswordDlg::OnDisplayPassword()
{
    m_editPassword->setEchoMode(m_displayPassword->isChecked() ? QLineEdit::Normal : m_nPasswordChar);
    m_editPassword->update();
}

void CPasswordDlg::showEvent(QShowEvent* event)
{
    // Runs only on the first show, so the texts are set once.
    if (!m_bInitialised) OnInitDialog();
    QDialog::showEvent(event);
}

void CPasswordDlg::UpdateOkButton()
{
    m_ok->setEnabled(!m_editPassword->text().trimmed().isEmpty());
}

void CPasswordDlg::accept()
{
    // Enter, or any other way to OK, takes no empty password either.
    if (!m_ok->isEnabled()) return;
    // Stores the text untrimmed; AskPassword trims it.
    m_strPassword = m_editPassword->text();
    QDialog::accept();
}
