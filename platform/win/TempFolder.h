#pragma once
// The process's private temporary folder: made once (mode 0700) under the
// user's temporary folder and removed with everything in it at exit, so no
// working copy outlives the process or is readable by other users. Each
// folder holds a lock for its life; a folder whose lock is free belongs to
// a run that was killed, and the next start removes it.
#include <QString>

namespace win {

// The folder with a trailing '/'; made on the first call, after the folders
// that killed runs left in the user's temporary folder are gone. Empty when
// it cannot be made.
QString TempFolder();

// Removes the private folder with what is in it, now, for a process that a
// signal is about to end. Safe in a signal handler: no lock, no memory, only
// calls on a path kept when the folder was made. Nothing when none was made.
void RemoveTempFolderAtOnce() noexcept;

// Removes the private folders under parent that belong to this user and
// whose lock no live process holds. Folders of other users, folders still in
// use and anything that is no such folder are left alone.
void RemoveAbandonedTempFolders(const QString& parent);

}  // namespace win
