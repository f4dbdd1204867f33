#include "AppManager.h"

#include <unistd.h>
#include <QSettings>
#include <QVariant>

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

void ReplaceProcessWith(const std::string& program, const std::string& argument)
{
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    ::execv(program.c_str(), argv);
}

}  // namespace quorvix::ceappmgr
