#pragma once
// The one top-level window of the desktop program: the document view as its
// client, the main toolbar, the "Edit Bar", the status bar and the menu. It
// restores and stores its placement and language, finds the key file, offers
// every command to the view first and runs the program's close.
#include "CmdTarget.h"
#include "CommandActions.h"
#include "ViewHost.h"

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CDeviceSocket;
class CMainToolBar;
class CQuorvixApp;
class IDocumentView;
class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;

// A status prompt and tool tip of one command, as a language file gives them:
// the prompt, a '*', the tip.
struct StatusString {
    int m_nID = -1;
    QString m_strText;
};

class CMainFrame : public QMainWindow, public CCmdTarget, public IViewHost {
    Q_OBJECT
public:
    // Makes the view as the frame's child; the frame is the host the view
    // asks for its status bar, page box, key file and closing question.
    using ViewFactory = std::function<IDocumentView*(QWidget* parent, IViewHost& host)>;

    explicit CMainFrame(ViewFactory makeView);
    ~CMainFrame() override;

    // Builds the children, restores the placement and the stored language
    // values and finds the key file; false when a part cannot be built.
    bool OnCreate();
    // Fills the language menu from the language files and arms the
    // deferred-language timer when a language other than English was stored.
    void BuildLanguageMenu();
    void SetApplication(CQuorvixApp* app) { m_pApp = app; }

    void OpenDocumentInView(const QString& path);
    // The closing question about the view's unsaved work, in the interface
    // language; true when the caller may go on (see IDocumentView).
    bool SaveModified() override;
    // Ends the program without a question, as a signal or the end of the
    // session asks: open dialogs are closed, then the frame closes the
    // normal way, so its files go.
    void CloseWithoutQuestions();
    // Cancels every dialog and box open in the program, innermost first.
    static void EndOpenDialogs();
    // The session is about to end (a logout): offers to save as closing
    // does; false when the user cancelled, which calls the logout off.
    bool OnCommitDataRequest();
    void SetStatusPaneText(UINT nPaneID, const QString& text) override;
    void SetPageEditText(const QString& text) override;
    // Sizes the page box for a document of pageCount pages.
    void FitPageEdit(int pageCount) override;

    // Command routing: the view first, then the frame, then the application.
    bool OnCmdMsg(UINT nID) override;
    bool OnUpdateCmdUI(CCmdUI& cmdUI) override;
    bool HasCommandHandler(UINT nID) const override;
    // Runs a command the way a menu item, button or shortcut does: nothing
    // when its item is disabled.
    void Dispatch(UINT nID);
    // Refreshes the state of every menu item, button and shortcut.
    void UpdateCommandStates();

    // Translation.
    void TranslateMenu(UINT nID);
    void LoadStatusStrings(UINT nID);
    QString GetMessageText(const QString& key) const;
    QString GetToolTipText(UINT nID) const;
    void OnSetMessageString(UINT nID);

    int OnGetPageNumber() const;
    QString FindSignatureKeyFile();

    const QString& GetKeyFilePath() const override { return m_strKeyFile; }
    QMenu* LanguageMenu() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Handlers of the frame's command map.
    void OnLanguage(UINT nID);
    void OnUpdateLanguage(CCmdUI& cmdUI);
    void OnEditorBar();
    void OnUpdateEditorBar(CCmdUI& cmdUI);
    void OnViewToolbar();
    void OnUpdateViewToolbar(CCmdUI& cmdUI);
    void OnViewStatusBar();
    void OnUpdateViewStatusBar(CCmdUI& cmdUI);
    void OnAppExit();
    void OnApplyLanguageTimer();

    // The device link to the handheld pad (MainFramePda.cpp).
    // "PDA Input": connects the link to the address chosen in the connect
    // dialog, or disconnects it when it is connected.
    void OnPdaInput();
    // Takes every complete line the pad sent and hands the view the last one
    // that is not blank: each line carries the pad's whole ink.
    void OnPdaData();
    // The pad ended the link.
    void OnPdaClosed();
    // Null before OnCreate and after the frame closed.
    CDeviceSocket* GetDeviceSocket() const { return m_pDeviceSocket.get(); }

private:
    void RestorePlacement();
    void StorePlacement();
    QMenuBar* BuildMenuBar();
    void FillLanguageMenu(QMenu* languageMenu);
    QString LanguageNameOf(UINT nID) const;
    QString LanguageFileOf(UINT nID, const QString& name) const;
    // The idle prompt in the language now applied.
    void ShowIdleText();
    void WatchToolBarButtons(CMainToolBar* bar);
    void FinishEnding();
    // The shortcut action of the key when the key is also the mnemonic of a
    // menu bar title (Alt+V and "&View"); null otherwise.
    QAction* AcceleratorShadowedByMenuBar(const QKeyEvent* key) const;

    CCommandActions m_actions;
    std::vector<QPointer<QAction>> m_accelerators;
    CMainToolBar* m_wndToolBar = nullptr;
    CMainToolBar* m_wndEditBar = nullptr;
    QLabel* m_messagePane = nullptr;
    std::map<UINT, QLabel*> m_panes;
    UINT m_nLangId = ID_LANGUAGE_FIRST;
    IDocumentView* m_pView = nullptr;
    ViewFactory m_makeView;
    QString m_strKeyFile;
    std::vector<StatusString> m_statusStrings;
    // The language files found for the menu, by item id.
    std::map<UINT, QString> m_languageFiles;
    CQuorvixApp* m_pApp = nullptr;
    QTimer m_languageTimer;
    QTimer m_idleTimer;
    UINT m_nLastMessageId = 0;
    // Set once the program must end without questions.
    bool m_bEnding = false;
    // The close went through (a close called while another is still
    // asking does nothing).
    bool m_bClosed = false;
    std::unique_ptr<CDeviceSocket> m_pDeviceSocket;
};
