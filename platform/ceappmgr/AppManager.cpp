#include "AppManager.h"

#include <QSettings>
#include <QVariant>

#include "DetachedStart.h"

namespace quorvix::ceappmgr {

namespace {

std::optional<std::string> ReadAppManager(QSettings::Scope scope)
{
    const QSettings settings(QSettings::NativeFormat, scope, "Zelvoran", "Quorvix");
    const QVariant value = settings.value("AppManager");
    if (!value.isValid()) return std::nullopt;
    std::string path = value.toString().toStdString();
    if (path.empty() || path.size() + 1 > kMaxAppManagerBytes) return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::string> FindAppManager()
{
    if (auto path = ReadAppManager(QSettings::SystemScope)) return path;
    return ReadAppManager(QSettings::UserScope);
}

bool StartAppManager(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return session::StartDetachedAsCaller(command);
}

}  // namespace quorvix::ceappmgr
