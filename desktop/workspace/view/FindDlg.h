#pragma once
// "Find": asks for the text to find in the document.
#include "Language.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class CFindDlg : public QDialog {
    Q_OBJECT
public:
    // Its texts are in the language given.
    explicit CFindDlg(const quorvix::Language& language, QWidget* parent = nullptr);

    // Puts the texts of the language on the dialog; English stays built in.
    void OnInitDialog();

    QLineEdit* TextEdit() const { return m_edit; }
    QPushButton* FindButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    QString m_strText;

    // Takes the typed text, as OK does.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    quorvix::Language m_language;
    bool m_bInitialised = false;
};
