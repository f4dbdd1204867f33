/*
 * Provides test doubles for the main frame. FakeView is a QWidget that also acts as IDocumentView:
 * it records each document call in public fields and handles a few commands through its static
 * command map. Tests set the same fields beforehand to choose its answers. FrameFixture clears the
 * application's settings store and points the program folder at a fresh TestFolder. Build then
 * creates a CMainFrame whose view factory hands back a FakeView and keeps a pointer to it in view.
 * Tests read the frame's menus through MenuItem and MenuTitles.
 */
#pragma once
// A document view for the frame's tests: records what the frame asks of it
// and handles the few commands a test gives it.
#include "DocumentView.h"
#include "FrameParts.h"

#include <gtest/gtest.h>
#include <QWidget>

#include <vector>

class FakeView : public QWidget, public IDocumentView {
public:
    // Registers kMap for this object, so the frame's routing can reach the handlers below by
    // command ID.
    explicit FakeView(QWidget* parent) : QWidget(parent) { SetCommandMap<FakeView>(this, kMap); }

    QWidget* GetWidget() override { return this; }
    void OpenDocument(const QString& path) override { m_opened.push_back(path); }
    bool SaveOnClose() override
    {
        // Counts each call and answers with m_saveResult, so a test can make closing fail.
        ++m_saves;
        return m_saveResult;
    }
    bool IsModified() const override { return m_modified; }
    // Either kind of stroke is enough to count as pending content.
    bool HasPendingContent() const override { return m_inkStrokes > 0 || m_signatureStrokes > 0; }
    QString GetWorkingCopyPath() const override { return m_workingCopy; }
    void DeleteOutputCopy() override { ++m_outputDeletes; }
    void OnDeviceText(const QString& text) override { m_deviceTexts.push_back(text); }

    void OnZoomIn() { m_commands.push_back(ID_ZOOM_IN); }
    void OnUndo() { m_commands.push_back(ID_EDIT_UNDO); }
    // Undo is enabled only while m_canUndo is set; no other update handler reads it.
    void OnUpdateUndo(CCmdUI& ui) { ui.Enable(m_canUndo); }
    void OnToolPen() { m_commands.push_back(ID_TOOL_PEN); }
    void OnUpdateToolPen(CCmdUI& ui)
    {
        ui.Enable();
        ui.SetCheck(m_penChecked);
    }
    // The view claims the status bar toggle to show it comes first.
    void OnViewStatusBar() { m_commands.push_back(ID_VIEW_STATUS_BAR); }
    void OnValidate() { m_commands.push_back(ID_VALIDATE_SIGNATURES); }
    void OnProtect() { m_commands.push_back(ID_PROTECT_DOCUMENT); }

    // Each entry ties an ID to a command handler or an update handler. Zoom In has a command
    // handler but no update handler.
    static constexpr CmdMapEntry<FakeView> kMap[] = {
        ON_COMMAND(ID_ZOOM_IN, &FakeView::OnZoomIn),
        ON_COMMAND(ID_EDIT_UNDO, &FakeView::OnUndo),
        ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &FakeView::OnUpdateUndo),
        ON_COMMAND(ID_TOOL_PEN, &FakeView::OnToolPen),
        ON_UPDATE_COMMAND_UI(ID_TOOL_PEN, &FakeView::OnUpdateToolPen),
        ON_COMMAND(ID_VIEW_STATUS_BAR, &FakeView::OnViewStatusBar),
        ON_COMMAND(ID_VALIDATE_SIGNATURES, &FakeView::OnValidate),
        ON_COMMAND(ID_PROTECT_DOCUMENT, &FakeView::OnProtect),
    };

    std::vector<QString> m_opened;
    std::vector<UINT> m_commands;
    bool m_modified = false;
    int m_inkStrokes = 0;
    int m_signatureStrokes = 0;
    bool m_saveResult = true;
    int m_saves = 0;
    int m_outputDeletes = 0;
    QString m_workingCopy;
    std::vector<QString> m_deviceTexts;
    bool m_canUndo = false;
    bool m_penChecked = false;
};

#include "MainFrame.h"
#include "ProgramFolder.h"
#include "QuorvixApp.h"
#include "TestFolder.h"
#include "Wait.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include <memory>

// A main frame over a FakeView, with a fresh settings store and its own
// program folder.
struct FrameFixture {
    FrameFixture()
    {
        QSettings("Zelvoran", "Quorvix").clear();
        win::SetProgramFolderOverride(folder.QPath());
    }
    ~FrameFixture()
    {
        // The frame is destroyed first, so it goes down while the test's program folder is still
        // in force. Only then are the folder override and the settings cleared.
        frame.reset();
        win::SetProgramFolderOverride({});
        QSettings("Zelvoran", "Quorvix").clear();
    }
    FrameFixture(const FrameFixture&) = delete;
    FrameFixture& operator=(const FrameFixture&) = delete;

    CMainFrame::ViewFactory Factory()
    {
        // The view host argument is ignored; each view the frame creates is stored in view, which
        // a later call replaces.
        return [this](QWidget* parent, IViewHost&) {
            view = new FakeView(parent);
            return view;
        };
    }

    // Builds the frame as start-up does, without showing it.
    CMainFrame& Build()
    {
        frame = std::make_unique<CMainFrame>(Factory());
        frame->SetApplication(&app);
        // OnCreate must succeed before the language menu can be built onto the frame.
        EXPECT_TRUE(frame->OnCreate());
        frame->BuildLanguageMenu();
        return *frame;
    }

    // The menu item of a command (first match, sub-menus included).
    QAction* MenuItem(UINT id) const
    {
        // A command can have a menu item, a toolbar button and a shortcut. Only an action with a
        // QMenu somewhere among its parents counts.
        for (QAction* a : ActionsOf(*frame, id))
            for (QObject* p = a->parent(); p; p = p->parent())
                if (qobject_cast<QMenu*>(p)) return a;
        return nullptr;
    }

    QStringList MenuTitles() const
    {
        QStringList titles;
        for (QAction* a : frame->menuBar()->actions()) titles << a->text();
        return titles;
    }

    // Members are destroyed in reverse order: frame first, then app, then folder. The folder
    // therefore outlives both.
    TestFolder folder;
    CQuorvixApp app;
    std::unique_ptr<CMainFrame> frame;
    FakeView* view = nullptr;
};
