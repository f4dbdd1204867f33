#pragma once
// "Settings": the options of the drawing, signature, picture and time-stamp
// tools on four tabbed pages. OK writes all of them to the settings store at
// once; Cancel writes nothing.
#include "Language.h"

#include <QDialog>
#include <QString>

class CDrawPage;
class CPageTabCtrl;
class CPicturePage;
class CSignaturePage;
class CTimeStampPage;
class QPushButton;

class CSettingsDlg : public QDialog {
    Q_OBJECT
public:
    // Its texts and its pages' are in the language given.
    explicit CSettingsDlg(const quorvix::Language& language, QWidget* parent = nullptr);

    // Makes the pages (each reads the store), puts the language's texts on
    // the dialog and the pages, and shows the first page. Runs once, at the
    // latest when the dialog is shown.
    void OnInitDialog();

    CPageTabCtrl* TabCtrl() const { return m_tabCtrl; }
    CDrawPage* DrawPage() const { return m_drawPage; }
    CSignaturePage* SignaturePage() const { return m_signaturePage; }
    CPicturePage* PicturePage() const { return m_picturePage; }
    CTimeStampPage* TimeStampPage() const { return m_timeStampPage; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    // OK: writes every value the pages show, then ends the dialog.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CPageTabCtrl* m_tabCtrl;
    CTimeStampPage* m_timeStampPage = nullptr;
    CDrawPage* m_drawPage = nullptr;
    CPicturePage* m_picturePage = nullptr;
    CSignaturePage* m_signaturePage = nullptr;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    quorvix::Language m_language;
    bool m_bInitialised = false;
};
