#pragma once
// Settings and environment helpers shared by the printer's tests.
#include <QSettings>
#include <QVariantMap>

#include <optional>
#include <string>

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
