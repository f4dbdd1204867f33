#pragma once
// Asks for a password, masked unless "Display Password" is ticked: "Set
// Password" for the one a document is to be protected with, "Enter Password"
// for the one it is protected with. The field takes no more than the signing
// library keeps of a password. The password lives in the dialog only until
// its caller has read it.
#include "Language.h"

#include <QDialog>
#include <QLineEdit>
#include <QString>

class QCheckBox;
class QPushButton;

class CPasswordDlg : public QDialog {
    Q_OBJECT
public:
    // What the password is for, which the caption says.
    enum class Purpose {
        NewPassword,       // the document is to be protected with it
        ExistingPassword,  // the document is protected with it
    };

    // Its texts are in the language given.
    explicit CPasswordDlg(const quorvix::Language& language, QWidget* parent = nullptr,
                          Purpose purpose = Purpose::NewPassword);

    // Keeps the field's masking and puts the texts of the language on the
    // dialog; English stays built in.
    void OnInitDialog();
    // The tick shows the typed text; removing it masks the text again as the
    // field was masked when the dialog opened.
    void OnDisplayPassword();

    // The typed text as OK took it; "" before OK.
    const QString& GetPassword() const { return m_strPassword; }

    QLineEdit* PasswordEdit() const { return m_editPassword; }
    QCheckBox* DisplayPasswordBox() const { return m_displayPassword; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Takes the typed text, as OK does; nothing while OK is disabled.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // OK is enabled only while the field holds more than blanks.
    void UpdateOkButton();

    // How the field masks its text when the dialog opens.
    QLineEdit::EchoMode m_nPasswordChar = QLineEdit::Password;
    QLineEdit* m_editPassword;
    QCheckBox* m_displayPassword;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_strPassword;
    // The "Dialogs" key of the caption.
    QString m_strCaptionKey;
    quorvix::Language m_language;
    bool m_bInitialised = false;
};
