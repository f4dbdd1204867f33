#pragma once
// The application object: starts the program (main frame, menu, window, the
// document named on the command line), runs About, and at exit deletes the
// working copy the frame handed over while it closed.
#include "CmdTarget.h"
#include "MainFrame.h"

#include <QString>
#include <QStringList>

#include <memory>

class CQuorvixApp : public CCmdTarget {
public:
    CQuorvixApp();
    ~CQuorvixApp() override;

    // Start-up; false when the main frame cannot be built (a "Quorvix" error
    // box has then been shown). args are the arguments after the program name.
    bool InitInstance(const QStringList& args, CMainFrame::ViewFactory makeView);
    // From now on a signal to end (SIGTERM, SIGINT, SIGHUP) ends the program
    // in order, without questions, so its private folder goes. Called before
    // InitInstance, so start-up is covered too; needs the application object.
    void EndOnSignals();
    // Deletes the working copy; returns the exit code.
    int ExitInstance();

    void OnAppAbout();

    void SetWorkingCopyToDelete(const QString& path) { m_strWorkingCopy = path; }
    const QString& GetWorkingCopyToDelete() const { return m_strWorkingCopy; }
    CMainFrame* GetMainWnd() const { return m_pMainWnd.get(); }

    // The document named on the command line: the first argument that does
    // not begin with '-' (on Linux '/' starts every absolute path, so it is
    // no flag here); empty when there is none.
    static QString DocumentPathFromCommandLine(const QStringList& args);

private:
    std::unique_ptr<CMainFrame> m_pMainWnd;
    QString m_strWorkingCopy;
};
