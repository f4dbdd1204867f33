#pragma once
// E-Mail and the viewer hand-over: the document, with pending edits settled
// and the protection offered, goes to the user's mail program or PDF viewer.
#include "ConcernTarget.h"

#include <QString>

#include <functional>
#include <span>

class CProtectionCommands;

class CHandOverCommands : public CConcernTarget {
public:
    CHandOverCommands(const ConcernParts& parts, CProtectionCommands& protection);

private:
    static std::span<const CmdMapEntry<CHandOverCommands>> CommandMap();

    void OnFileEmail();
    void OnViewInAcrobat();
    // What the mail program's or viewer's end does: a hand-over nobody took
    // is told under messageKey, and its copy goes.
    std::function<void(bool)> HandOverEnded(const QString& copy, const QString& messageKey);

    CProtectionCommands& m_protection;
};
