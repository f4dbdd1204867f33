#pragma once
// The requests to end a program that arrive as signals: SIGTERM (a logout,
// a shutdown, kill), SIGINT (Ctrl+C) and SIGHUP (a closed terminal). The
// handler only notes the request; the program hears it on its own thread,
// where it can end in order. A second signal ends the process at once,
// removing first the new files of replacements in progress and the private
// temporary folder.
#include <functional>

class QObject;

namespace win {

// From now on, each of the three signals calls onEnd (with the signal's
// number) on the thread of context, while context lives. Called once per
// process; a later call replaces onEnd.
void WatchEndSignals(QObject* context, std::function<void(int signal)> onEnd);

}  // namespace win
