/*
 * Finds the app manager's program path in the Quorvix settings, system scope first and then the
 * user's. It starts that program detached with the given arguments through
 * session::StartDetachedAsCaller.
 */
#include "AppManager.h"

#include <QFile>
#include <QSettings>
#include <QVariant>

#include "DetachedStart.h"

namespace quorvix::ceappmgr {

namespace {

constexpr QSettings::Scope kScopes[] = {QSettings::SystemScope, QSettings::UserScope};

std::optional<std::string> ReadAppManager(QSettings::Scope scope, std::string* settingsFile)
{
    const QSettings settings(QSettings::NativeFormat, scope, "Zelvoran", "Quorvix");
    // The file name is written before the value is checked, so after a search that finds nothing
    // it names the user-scope file, the last one tried.
    if (settingsFile) *settingsFile = QFile::encodeName(settings.fileName()).toStdString();
    const QVariant value = settings.value(kAppManagerSetting);
    if (!value.isValid()) return std::nullopt;
    std::string path = value.toString().toStdString();
    // An empty path, or one whose length plus a terminating byte exceeds kMaxAppManagerBytes,
    // counts as no setting, so the next scope is tried.
    if (path.empty() || path.size() + 1 > kMaxAppManagerBytes) return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::string> FindAppManager(std::string* settingsFile)
{
    for (const QSettings::Scope scope : kScopes)
        if (auto path = ReadAppManager(scope, settingsFile)) return path;
    return std::nullopt;
}

std::vector<std::string> AppManagerSettingsFiles()
{
    std::vector<std::string> files;
    for (const QSettings::Scope scope : kScopes) {
        const QSettings settings(QSettings::NativeFormat, scope, "Zelvoran", "Quorvix");
        files.push_back(QFile::encodeName(settings.fileName()).toStdString());
    }
    return files;
}

bool StartAppManager(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return session::StartDetachedAsCaller(command);
}

}  // namespace quorvix::ceappmgr
