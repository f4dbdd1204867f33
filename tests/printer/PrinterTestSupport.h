#pragma once
// Settings and environment helpers shared by the printer's tests.
#include <QSettings>
#include <QVariantMap>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Removes both scopes' settings files, so neither key can be opened.
void RemoveDeviceKeys();

// Writes a scope's printer key with exactly these values, each as its text
// stands (the key exists even when empty).
void WriteDeviceKey(QSettings::Scope scope, const QVariantMap& values);

// Sets an environment variable for the lifetime of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// FIFOs in place of both scopes' settings files while it lives. A reader that
// opens one without care waits for a writer for ever; should the code under
// test still wait after the time given, a writer comes, so the test fails
// instead of hanging.
class SettingsFifos {
public:
    explicit SettingsFifos(std::chrono::seconds patience);
    ~SettingsFifos();
    SettingsFifos(const SettingsFifos&) = delete;
    SettingsFifos& operator=(const SettingsFifos&) = delete;

    bool IsSet() const { return m_set; }
    // The user scope's FIFO.
    const std::string& UserPath() const { return m_paths.back(); }
    // True when something still waited on a FIFO and had to be let go.
    bool HadToRelease() const;

private:
    std::vector<std::string> m_paths;
    bool m_set = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_ending = false;
    bool m_released = false;
    std::thread m_watch;
};
