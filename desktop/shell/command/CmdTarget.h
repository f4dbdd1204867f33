#pragma once
// Commands by id: every menu item, toolbar button and shortcut names a command
// id; a target runs the handler its table maps to that id, and an update
// handler says whether the item is enabled, checked or renamed. Each class
// keeps its map as one static table, so what it handles reads at a glance.
#include "CommandIds.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// The state an update handler gives one item; what it leaves unset stays as
// it is.
class CCmdUI {
public:
    explicit CCmdUI(UINT nID) : m_nID(nID) {}

    void Enable(bool bOn = true) { m_enabled = bOn; }
    // 0 unchecked, 1 checked.
    void SetCheck(int nCheck = 1) { m_checked = nCheck != 0; }
    void SetText(const QString& text) { m_text = text; }

    UINT m_nID;
    std::optional<bool> m_enabled;
    std::optional<bool> m_checked;
    std::optional<QString> m_text;
};

template <class T>
struct CmdMapEntry {
    UINT nID;
    UINT nLastID;
    void (T::*pfnCommand)() = nullptr;
    void (T::*pfnCommandRange)(UINT) = nullptr;
    void (T::*pfnUpdate)(CCmdUI&) = nullptr;
};

// Table builders, named after the entries they stand for.
template <class T>
constexpr CmdMapEntry<T> ON_COMMAND(UINT id, void (T::*fn)())
{
    return {id, id, fn, nullptr, nullptr};
}
template <class T>
constexpr CmdMapEntry<T> ON_COMMAND_RANGE(UINT first, UINT last, void (T::*fn)(UINT))
{
    return {first, last, nullptr, fn, nullptr};
}
template <class T>
constexpr CmdMapEntry<T> ON_UPDATE_COMMAND_UI(UINT id, void (T::*fn)(CCmdUI&))
{
    return {id, id, nullptr, nullptr, fn};
}
template <class T>
constexpr CmdMapEntry<T> ON_UPDATE_COMMAND_UI_RANGE(UINT first, UINT last, void (T::*fn)(CCmdUI&))
{
    return {first, last, nullptr, nullptr, fn};
}

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs this target's handler for the command; false when it has none.
    virtual bool OnCmdMsg(UINT nID);
    // Lets this target's update handler fill in the item; false when it has none.
    virtual bool OnUpdateCmdUI(CCmdUI& cmdUI);
    // Whether this target has a command handler for the id (an item whose
    // command nobody handles is disabled).
    virtual bool HasCommandHandler(UINT nID) const;

    // Offers every command and update this target has no handler for to
    // next, after the targets chained before it. The target chained must
    // live as long as this one.
    void ChainTarget(CCmdTarget& next) { m_chain.push_back(&next); }

protected:
    template <class T>
    void SetCommandMap(T* self, std::span<const CmdMapEntry<T>> map)
    {
        m_map.clear();
        for (const CmdMapEntry<T>& e : map) {
            Bound b{e.nID, e.nLastID, {}, {}};
            if (e.pfnCommand)
                b.command = [self, fn = e.pfnCommand](UINT) { (self->*fn)(); };
            else if (e.pfnCommandRange)
                b.command = [self, fn = e.pfnCommandRange](UINT id) { (self->*fn)(id); };
            if (e.pfnUpdate) b.update = [self, fn = e.pfnUpdate](CCmdUI& ui) { (self->*fn)(ui); };
            m_map.push_back(std::move(b));
        }
    }

private:
    struct Bound {
        UINT first;
        UINT last;
        std::function<void(UINT)> command;
        std::function<void(CCmdUI&)> update;
    };
    std::vector<Bound> m_map;
    std::vector<CCmdTarget*> m_chain;
};
