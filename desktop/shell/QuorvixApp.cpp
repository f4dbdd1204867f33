/*
 * Owns the main frame for the application's lifetime. The constructor binds the About command.
 * InitInstance builds and shows the frame, then opens any document named on the command line.
 * ExitInstance tears the frame down before deleting the working copy.
 */
#include "QuorvixApp.h"

#include "AboutDlg.h"
#include "MessageBox.h"
#include "Modal.h"

#include <QFile>

namespace {

constexpr CmdMapEntry<CQuorvixApp> kMessageMap[] = {
    ON_COMMAND(ID_APP_ABOUT, &CQuorvixApp::OnAppAbout),
};

}  // namespace

CQuorvixApp::CQuorvixApp()
{
    SetCommandMap<CQuorvixApp>(this, kMessageMap);
}

CQuorvixApp::~CQuorvixApp() = default;

QString CQuorvixApp::DocumentPathFromCommandLine(const QStringList& args)
{
    // The first non-empty argument that does not start with a dash wins, so "-x a.pdf b.pdf" gives
    // "a.pdf"; with none, the result is an empty string and nothing is opened.
    for (const QString& arg : args)
        if (!arg.isEmpty() && !arg.startsWith('-')) return arg;
    return {};
}

bool CQuorvixApp::InitInstance(const QStringList& args, CMainFrame::ViewFactory makeView)
{
    m_pMainWnd = std::make_unique<CMainFrame>(std::move(makeView));
    m_pMainWnd->SetApplication(this);
    if (!m_pMainWnd->OnCreate()) {
        // The failed frame is dropped before the error box appears, so the box has no parent
        // window.
        m_pMainWnd.reset();
        quorvix::QuorvixMessageBox(nullptr, QStringLiteral("The main window could not be created."),
                                   win::MB_OK | win::MB_ICONERROR);
        return false;
    }
    m_pMainWnd->BuildLanguageMenu();
    m_pMainWnd->show();

    const QString path = DocumentPathFromCommandLine(args);
    if (!path.isEmpty()) m_pMainWnd->OpenDocumentInView(path);
    return true;
}

int CQuorvixApp::ExitInstance()
{
    // The frame and its view go first: the view may still hold the file.
    m_pMainWnd.reset();
    if (!m_strWorkingCopy.isEmpty()) QFile::remove(m_strWorkingCopy);
    return 0;
}

void CQuorvixApp::OnAppAbout()
{
    CAboutDlg dialog(m_pMainWnd.get());
    if (m_pMainWnd) dialog.SetLanguage(m_pMainWnd->GetLanguage());
    quorvix::RunModal(dialog);
}
