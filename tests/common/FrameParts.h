#pragma once
// The parts of the main window as a person finds them on screen: a toolbar by
// its title, the panes of the status bar from left to right, and every menu
// item, button and shortcut that runs a command.
#include "CommandActions.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QString>
#include <QToolBar>

#include <vector>

inline QToolBar* ToolBarTitled(const QMainWindow& window, const QString& title)
{
    return window.findChild<QToolBar*>(title);
}

inline QLineEdit* PageBoxOf(const QMainWindow& window)
{
    return window.findChild<QLineEdit*>(QStringLiteral("PageBox"));
}

// The status bar's panes in the order they show: the message on the left,
// then the page, the page count and the zoom.
enum class StatusPane { Message, Page, PageCount, Zoom };

inline QString StatusPaneText(const QMainWindow& window, StatusPane pane)
{
    const QList<QLabel*> panes = window.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    const auto at = static_cast<qsizetype>(pane);
    return at < panes.size() ? panes[at]->text() : QString();
}

inline std::vector<QAction*> ActionsOf(const QObject& window, UINT nID)
{
    std::vector<QAction*> found;
    for (QAction* a : window.findChildren<QAction*>())
        if (CCommandActions::IdOf(a) == nID) found.push_back(a);
    return found;
}
