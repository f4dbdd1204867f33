#pragma once
// "Zoom": asks for a zoom in percent, at most three digits.
#include "Language.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

class CZoomDlg : public QDialog {
    Q_OBJECT
public:
    // Its texts are in the language given.
    explicit CZoomDlg(const quorvix::Language& language, QWidget* parent = nullptr);

    // Shows m_strZoom in the box and the texts in the language.
    void OnInitDialog();
    QLineEdit* ZoomEdit() const { return m_edit; }

    QString m_strZoom;

    // Takes the typed text, as OK does.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit;
    QLabel* m_prompt;
    quorvix::Language m_language;
    bool m_bInitialised = false;
};
