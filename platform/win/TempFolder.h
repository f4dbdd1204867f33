#pragma once
// The process's private temporary folder: made once (mode 0700) under the
// user's temporary folder and removed with everything in it at exit, so no
// working copy outlives the process or is readable by other users.
#include <QString>

namespace win {

// The folder with a trailing '/'; made on the first call. Empty when it
// cannot be made.
QString TempFolder();

}  // namespace win
