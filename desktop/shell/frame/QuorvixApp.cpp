#include "QuorvixApp.h"

#include "AboutDlg.h"
#include "EndSignals.h"
#include "InterfaceLanguage.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "Modal.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QSessionManager>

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
    for (const QString& arg : args)
        if (!arg.isEmpty() && !arg.startsWith('-')) return arg;
    return {};
}

bool CQuorvixApp::InitInstance(const QStringList& args, CMainFrame::ViewFactory makeView)
{
    m_pMainWnd = std::make_unique<CMainFrame>(std::move(makeView));
    m_pMainWnd->SetApplication(this);
    if (!m_pMainWnd->OnCreate()) {
        m_pMainWnd.reset();
        // No frame to ask for the language: the stored one is it.
        const QString language = quorvix::CSettingsStore::ReadString(QStringLiteral("Language"), quorvix::kEnglish);
        quorvix::QuorvixMessageBox(
            nullptr, quorvix::MessageText(language, quorvix::LanguageFilePath(language), QStringLiteral("FR1")),
            win::MB_OK | win::MB_ICONERROR);
        return false;
    }
    m_pMainWnd->BuildLanguageMenu();
#ifndef QT_NO_SESSIONMANAGER
    // A logout asks as closing does; Cancel calls the logout off.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, m_pMainWnd.get(), [this](QSessionManager& manager) {
            if (!manager.allowsInteraction()) return;
            const bool goOn = m_pMainWnd->OnCommitDataRequest();
            manager.release();
            if (!goOn) manager.cancel();
        });
#endif
    m_pMainWnd->show();

    const QString path = DocumentPathFromCommandLine(args);
    if (!path.isEmpty()) m_pMainWnd->OpenDocumentInView(path);
    return true;
}

void CQuorvixApp::EndOnSignals()
{
    // Heard from the start on: a signal while the window is built, or while
    // start-up shows a box, must still end in order.
    win::WatchEndSignals(QCoreApplication::instance(), [this](int) {
        if (m_pMainWnd)
            m_pMainWnd->CloseWithoutQuestions();
        else
            CMainFrame::EndOpenDialogs();  // the box that says the frame could not be built
    });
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
    CAboutDlg dialog(quorvix::ProgramLanguage(), m_pMainWnd.get());
    quorvix::RunModal(dialog);
}
