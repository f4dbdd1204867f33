/*
 * Dispatches a command id through a target and its chain. Each method scans this target's table in
 * the order it was set, and the first entry whose range holds the id and that has the wanted kind
 * of handler wins. Only then are the chained targets asked, depth first, in the order they were
 * chained.
 */
#include "CmdTarget.h"

bool CCmdTarget::OnCmdMsg(UINT nID)
{
    // An entry with only an update handler is passed over here, so a later command entry for the
    // same id can still match.
    for (const Bound& b : m_map)
        if (b.command && nID >= b.first && nID <= b.last) {
            b.command(nID);
            return true;
        }
    for (CCmdTarget* next : m_chain)
        if (next->OnCmdMsg(nID)) return true;
    return false;
}

bool CCmdTarget::OnUpdateCmdUI(CCmdUI& cmdUI)
{
    for (const Bound& b : m_map)
        if (b.update && cmdUI.m_nID >= b.first && cmdUI.m_nID <= b.last) {
            b.update(cmdUI);
            return true;
        }
    for (CCmdTarget* next : m_chain)
        if (next->OnUpdateCmdUI(cmdUI)) return true;
    return false;
}

bool CCmdTarget::HasCommandHandler(UINT nID) const
{
    for (const Bound& b : m_map)
        if (b.command && nID >= b.first && nID <= b.last) return true;
    for (const CCmdTarget* next : m_chain)
        if (next->HasCommandHandler(nID)) return true;
    return false;
}
