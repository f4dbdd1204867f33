#pragma once
// Starting a program for the user of a desktop session, or as the caller: no shell
// is involved, the arguments reach the program exactly as given, and nobody
// waits for it.
#include <string>
#include <vector>

#include "SessionUser.h"

namespace quorvix::session {

// Starts arguments[0] (looked up in the PATH of the user's environment when
// it holds no '/') with the given arguments, as that user, in a session of
// its own, with its standard streams on /dev/null and the user's environment
// alone, in this process's current folder (the user's home, else "/", when
// the user may not enter it). A process running as root changes to the user
// first and refuses to start anything as root. True when the program was executed; what it does
// afterwards is not followed.
bool StartDetached(const std::vector<std::string>& arguments, const SessionUser& user);

// Starts arguments[0] (looked up in this process's PATH when it holds no '/')
// with the given arguments, as the user running this process, in a session of
// its own, with this process's environment, current folder and standard
// streams. True when the program was executed; nobody waits for it.
bool StartDetachedAsCaller(const std::vector<std::string>& arguments);

}  // namespace quorvix::session
