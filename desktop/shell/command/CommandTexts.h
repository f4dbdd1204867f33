#pragma once
// The commands' built-in English texts, by command id, and the keys under
// which a language file's "StatusStrings" section replaces them.
#include "CommandIds.h"

#include <QString>

#include <span>

namespace quorvix {

// One "StatusStrings" key and the command it serves.
struct StatusKey {
    const char* key;
    UINT nID;
};
// SS1 to SS43 in file order.
std::span<const StatusKey> StatusKeys();

// The English string resource of a command id: the status prompt, "\n", the
// tool tip. Empty when the id has none.
QString LoadStringResource(UINT nID);

}  // namespace quorvix
