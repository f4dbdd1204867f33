/*
 * Keeps every action it creates, each tagged with a command id, in a list of guarded pointers, so
 * that actions deleted with their menus or toolbars simply drop out. A trigger hands the id to the
 * dispatcher, and a hover hands it to the hover handler. State refreshes go the other way: an id
 * is read back from the action, the router fills a CCmdUI, and only the parts the router set are
 * copied onto the action.
 */
#include "CommandActions.h"

#include <QAction>
#include <QMenu>

namespace {
const char* const kIdProperty = "quorvixCommandId";
}

CCommandActions::CCommandActions(Dispatcher dispatch, UpdateRouter update, HoverHandler hover, QObject* parent)
    : QObject(parent), m_dispatch(std::move(dispatch)), m_update(std::move(update)), m_hover(std::move(hover))
{
}

QAction* CCommandActions::Create(UINT nID, const QString& text, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setProperty(kIdProperty, nID);
    connect(action, &QAction::triggered, this, [this, nID] { m_dispatch(nID); });
    if (m_hover) connect(action, &QAction::hovered, this, [this, nID] { m_hover(nID); });
    // Drop actions that are gone before adding, so a menu rebuilt on every
    // language change does not grow the list.
    std::erase_if(m_actions, [](const QPointer<QAction>& a) { return a.isNull(); });
    m_actions.emplace_back(action);
    return action;
}

UINT CCommandActions::IdOf(const QAction* action)
{
    // An action without the id property gives 0, because an empty QVariant converts to 0.
    return action ? action->property(kIdProperty).toUInt() : 0;
}

std::vector<QAction*> CCommandActions::ActionsOf(UINT nID) const
{
    std::vector<QAction*> found;
    for (const QPointer<QAction>& a : m_actions)
        if (a && IdOf(a) == nID) found.push_back(a);
    return found;
}

void CCommandActions::Apply(QAction* action)
{
    const UINT nID = IdOf(action);
    // Id 0 marks an action that carries no command, so there is nothing to ask the router about.
    if (nID == 0) return;
    CCmdUI ui(nID);
    m_update(ui);
    if (ui.m_enabled) action->setEnabled(*ui.m_enabled);
    if (ui.m_checked) {
        // An action becomes checkable the first time the router sets a check state, and it stays
        // checkable after that.
        action->setCheckable(true);
        action->setChecked(*ui.m_checked);
    }
    if (ui.m_text) action->setText(*ui.m_text);
}

void CCommandActions::UpdateAll()
{
    // This loops over a copy of the list, so the loop is not broken if the router creates or drops
    // actions while it runs.
    for (const QPointer<QAction>& a : std::vector<QPointer<QAction>>(m_actions))
        if (a) Apply(a);
}

void CCommandActions::UpdateActions(const QList<QAction*>& actions)
{
    // Actions that open a submenu are skipped.
    for (QAction* a : actions)
        if (a && !a->menu()) Apply(a);
}

void CCommandActions::Forget(const QObject* root)
{
    std::erase_if(m_actions, [root](const QPointer<QAction>& a) {
        // An action is dropped when root is the action itself or any of its parents. A dead
        // pointer starts the walk at null, so it is kept until the next Create prunes it.
        for (const QObject* p = a.data(); p; p = p->parent())
            if (p == root) return true;
        return false;
    });
}
