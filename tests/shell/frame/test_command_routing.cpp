#include "FakeView.h"
#include "FrameParts.h"
#include "MainToolBar.h"
#include "ModalAnswerer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QStatusBar>
#include <QToolButton>

#include <string>
#include <utility>
#include <vector>

namespace {

bool AllEnabled(const std::vector<QAction*>& actions, bool enabled)
{
    for (QAction* a : actions)
        if (a->isEnabled() != enabled) return false;
    return !actions.empty();
}

TEST(CommandRouting, ViewHandlesACommandBeforeTheFrame)
{
    FrameFixture f;
    CMainFrame& frame = f.Build();
    frame.show();
    ASSERT_TRUE(frame.statusBar()->isVisible());
    frame.Dispatch(ID_VIEW_STATUS_BAR);
    EXPECT_EQ(f.view->m_commands, std::vector<UINT>{ID_VIEW_STATUS_BAR});
    EXPECT_TRUE(frame.statusBar()->isVisible());

    // What the view leaves alone, the frame handles.
    ASSERT_TRUE(ToolBarTitled(frame, "Edit Bar")->isVisible());
    frame.Dispatch(ID_VIEW_EDITOR_BAR);
    EXPECT_FALSE(ToolBarTitled(frame, "Edit Bar")->isVisible());
    frame.UpdateCommandStates();
    EXPECT_FALSE(f.MenuItem(ID_VIEW_EDITOR_BAR)->isChecked());
}

TEST(CommandRouting, AnAcceleratorGoesBeforeTheMenuBarsMnemonicOfTheSameKey)
{
    // Alt+V is Validate Signatures and also the mnemonic of "&View"; Alt+P
    // is no mnemonic and runs as any shortcut does.
    FrameFixture f;
    CMainFrame& frame = f.Build();
    frame.show();
    QApplication::setActiveWindow(&frame);
    frame.UpdateCommandStates();
    for (Qt::Key key : {Qt::Key_V, Qt::Key_P}) {
        // Sent, not posted, so the shortcuts see the key first.
        QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier);
        QApplication::sendEvent(f.view, &press);
    }
    EXPECT_EQ(f.view->m_commands, (std::vector<UINT>{ID_VALIDATE_SIGNATURES, ID_PROTECT_DOCUMENT}));
}

TEST(CommandRouting, DisabledCommandDoesNothing)
{
    FrameFixture f;
    CMainFrame& frame = f.Build();
    f.view->m_canUndo = false;
    frame.Dispatch(ID_EDIT_UNDO);
    frame.UpdateCommandStates();
    for (QAction* a : ActionsOf(frame, ID_EDIT_UNDO)) a->trigger();
    EXPECT_TRUE(f.view->m_commands.empty());

    f.view->m_canUndo = true;
    frame.UpdateCommandStates();
    f.MenuItem(ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(f.view->m_commands, std::vector<UINT>{ID_EDIT_UNDO});
}

TEST(CommandRouting, UpdateStatesReachMenuItemsButtonsAndShortcuts)
{
    FrameFixture f;
    CMainFrame& frame = f.Build();
    // Undo sits in the Edit menu, on the Edit Bar and behind Ctrl+Z.
    ASSERT_EQ(ActionsOf(frame, ID_EDIT_UNDO).size(), 3u);

    f.view->m_canUndo = false;
    f.view->m_penChecked = true;
    frame.UpdateCommandStates();
    EXPECT_TRUE(AllEnabled(ActionsOf(frame, ID_EDIT_UNDO), false));
    for (QAction* a : ActionsOf(frame, ID_TOOL_PEN)) EXPECT_TRUE(a->isChecked());
    // Nobody handles Open yet: its item and button are disabled.
    EXPECT_TRUE(AllEnabled(ActionsOf(frame, ID_FILE_OPEN), false));
    // A command someone handles without an update handler is enabled.
    EXPECT_TRUE(AllEnabled(ActionsOf(frame, ID_ZOOM_IN), true));
    EXPECT_TRUE(AllEnabled(ActionsOf(frame, ID_APP_ABOUT), true));

    // A menu refreshes its items as it opens, without waiting for the timer.
    f.view->m_canUndo = true;
    QMenu* edit = frame.menuBar()->actions()[1]->menu();
    emit edit->aboutToShow();
    EXPECT_TRUE(f.MenuItem(ID_EDIT_UNDO)->isEnabled());

    // The idle timer brings the buttons along.
    WaitWithEvents([&] { return AllEnabled(ActionsOf(frame, ID_EDIT_UNDO), true); });
    EXPECT_TRUE(AllEnabled(ActionsOf(frame, ID_EDIT_UNDO), true));
}

TEST(CommandRouting, ToolbarButtonsDispatchByIdAndAboutReachesTheApplication)
{
    FrameFixture f;
    CMainFrame& frame = f.Build();
    frame.UpdateCommandStates();
    QAction* zoomIn = nullptr;
    for (QAction* a : ToolBarTitled(frame, "Toolbar")->actions())
        if (CCommandActions::IdOf(a) == ID_ZOOM_IN) zoomIn = a;
    ASSERT_TRUE(zoomIn);
    auto* button = qobject_cast<QToolButton*>(ToolBarTitled(frame, "Toolbar")->widgetForAction(zoomIn));
    ASSERT_TRUE(button);
    button->click();
    EXPECT_EQ(f.view->m_commands, std::vector<UINT>{ID_ZOOM_IN});

    ModalAnswerer dialogs(QDialog::Accepted);
    frame.Dispatch(ID_APP_ABOUT);
    EXPECT_EQ(dialogs.Titles(), std::vector<QString>{"About Quorvix"});
}

}  // namespace

namespace {

TEST(Toolbar, NewButtonFaceColourRedrawsTheImages)
{
    FrameFixture f;
    CMainFrame& frame = f.Build();
    auto* bar = qobject_cast<CMainToolBar*>(ToolBarTitled(frame, "Toolbar"));
    ASSERT_TRUE(bar);
    // The bar has run a while: whatever it let go of while it was built is
    // gone by the time the desktop's colours change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    palette.setColor(QPalette::Button, QColor(10, 200, 30));
    // As a new desktop theme comes: the application's colours change, and
    // the windows hear of it as the event loop runs.
    QApplication::setPalette(palette);
    QCoreApplication::processEvents();
    // The first image's top left corner is transparent: it shows the face.
    EXPECT_EQ(bar->Images().GetImageList(0)[0].pixel(0, 0), qRgb(9, 199, 29));
    QApplication::setPalette(before);
    QCoreApplication::processEvents();
}

// A target passes what it has no handler for to the targets chained after
// it, in the order they were chained; its own handler goes first.
class ChainedTarget final : public CCmdTarget {
public:
    ChainedTarget(UINT command, UINT update, std::vector<std::string>& ran, std::string name)
        : m_ran(ran), m_name(std::move(name))
    {
        m_entries = {ON_COMMAND(command, &ChainedTarget::Run), ON_UPDATE_COMMAND_UI(update, &ChainedTarget::Update)};
        SetCommandMap<ChainedTarget>(this, m_entries);
    }

private:
    void Run() { m_ran.push_back(m_name); }
    void Update(CCmdUI& ui) { ui.SetText(QString::fromStdString(m_name)); }
    std::vector<CmdMapEntry<ChainedTarget>> m_entries;
    std::vector<std::string>& m_ran;
    std::string m_name;
};

TEST(CommandRouting, ChainedTargetsTakeWhatTheTargetBeforeLeaves)
{
    std::vector<std::string> ran;
    ChainedTarget first(ID_FILE_OPEN, ID_FILE_OPEN, ran, "first");
    ChainedTarget second(ID_FILE_OPEN, ID_EDIT_UNDO, ran, "second");
    ChainedTarget third(ID_EDIT_UNDO, ID_EDIT_REDO, ran, "third");
    first.ChainTarget(second);
    first.ChainTarget(third);

    EXPECT_TRUE(first.OnCmdMsg(ID_FILE_OPEN));
    EXPECT_TRUE(first.OnCmdMsg(ID_EDIT_UNDO));
    EXPECT_FALSE(first.OnCmdMsg(ID_EDIT_REDO));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));

    EXPECT_TRUE(first.HasCommandHandler(ID_EDIT_UNDO));
    EXPECT_FALSE(first.HasCommandHandler(ID_EDIT_REDO));
    for (auto [id, by] : {std::pair{ID_FILE_OPEN, "first"}, {ID_EDIT_UNDO, "second"}, {ID_EDIT_REDO, "third"}}) {
        CCmdUI ui(id);
        EXPECT_TRUE(first.OnUpdateCmdUI(ui));
        EXPECT_EQ(ui.m_text, QString::fromLatin1(by)) << by;
    }
    CCmdUI none(ID_FILE_PRINT);
    EXPECT_FALSE(first.OnUpdateCmdUI(none));
}

}  // namespace
