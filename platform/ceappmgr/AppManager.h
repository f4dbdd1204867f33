#pragma once
// The handheld's application manager, the program that installs software on a
// connected handheld. It is found through the `AppManager` setting of the
// desktop suite (machine-wide settings first, then the user's), and it takes
// the install description as its argument.
#include <optional>
#include <string>
#include <vector>

namespace quorvix::ceappmgr {

// The setting's value is a path of at most this many bytes, its terminating
// zero counted, as the handheld tools' registration allows.
inline constexpr std::size_t kMaxAppManagerBytes = 260;

// The name of the setting that holds the installer program's path.
inline constexpr const char* kAppManagerSetting = "AppManager";

// The installer program's path; nothing when neither scope holds a usable
// value (missing, empty or too long). settingsFile, when given, gets the
// settings file the path was found in.
std::optional<std::string> FindAppManager(std::string* settingsFile = nullptr);

// The settings files the path is looked for in, in the order they are read.
std::vector<std::string> AppManagerSettingsFiles();

// Starts the installer as a process of its own with these arguments, each
// one reaching it as given, with this process's environment, standard streams
// and current folder; no shell sees them and nobody waits for it. False when
// it could not be started.
bool StartAppManager(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace quorvix::ceappmgr
