#pragma once
// CWorldTimeDlg: the wait shown while the time server is asked. The user
// cannot close it; whoever waits for the server ends it.
#include "Language.h"

#include <QDialog>
#include <QTimer>

class CGradientProgressCtrl;
class QLabel;

class CWorldTimeDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 301, IDC_PROGRESS = 1033 };
    static constexpr int IDT_PROGRESS_STEP = 1;
    static constexpr int kStepMs = 100;

    // Its texts are in the interface language given.
    explicit CWorldTimeDlg(const quorvix::Language& language, QWidget* parent = nullptr);

    CGradientProgressCtrl& Progress() { return *m_pProgress; }
    QLabel& Prompt() { return *m_pPrompt; }

    // Ends the wait; the only way the dialog closes.
    void EndWait(int result = 0);

public slots:
    void reject() override {}
    void accept() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog(const quorvix::Language& language);

    CGradientProgressCtrl* m_pProgress = nullptr;
    QLabel* m_pPrompt = nullptr;
    QTimer m_stepTimer;
    bool m_bEnding = false;
};
