#pragma once
// What the protection tests answer and read back: the password dialog
// answered with a typed text or Cancel, and which of the protection
// messages were asked, by their English texts.
#include "LanguageTexts.h"
#include "MessageBoxRecorder.h"
#include "ModalAnswerer.h"
#include "PasswordDlg.h"

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

// The password dialog takes typed and OK, or Cancel when none.
inline void AnswerPassword(ModalAnswerer& dialogs, std::optional<QString> typed)
{
    dialogs.AnswerWith([typed](QDialog& dialog) {
        auto& password = dynamic_cast<CPasswordDlg&>(dialog);
        if (!typed) return int(QDialog::Rejected);
        password.PasswordEdit()->setText(*typed);
        password.accept();
        return password.result();
    });
}

// The message keys among keys asked so far, in the order asked.
inline QStringList AskedKeys(const MessageBoxRecorder& boxes, std::initializer_list<const char*> keys)
{
    QStringList asked;
    for (const win::MessageBoxRequest& request : boxes.Asked())
        for (const char* key : keys)
            if (request.text == quorvix::BuiltInMessage(QString::fromLatin1(key))) asked << key;
    return asked;
}
