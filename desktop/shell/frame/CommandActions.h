#pragma once
// One QAction per menu item, toolbar button and shortcut, each carrying its
// command id. Triggering any of them hands the id to one dispatcher; their
// enabled, checked and text states are refreshed by id through one router.
#include "CmdTarget.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAction;

class CCommandActions : public QObject {
    Q_OBJECT
public:
    using Dispatcher = std::function<void(UINT)>;
    using UpdateRouter = std::function<void(CCmdUI&)>;
    using HoverHandler = std::function<void(UINT)>;

    CCommandActions(Dispatcher dispatch, UpdateRouter update, HoverHandler hover, QObject* parent = nullptr);

    // A new action for the id, owned by parent.
    QAction* Create(UINT nID, const QString& text, QObject* parent);

    // Asks the router for the state of every live action and applies it.
    void UpdateAll();
    // The same for the actions of one menu, before it opens.
    void UpdateActions(const QList<QAction*>& actions);

    // Drops the actions that live under root (a menu bar on its way out).
    void Forget(const QObject* root);

    static UINT IdOf(const QAction* action);
    std::vector<QAction*> ActionsOf(UINT nID) const;

private:
    void Apply(QAction* action);

    Dispatcher m_dispatch;
    UpdateRouter m_update;
    HoverHandler m_hover;
    std::vector<QPointer<QAction>> m_actions;
};
