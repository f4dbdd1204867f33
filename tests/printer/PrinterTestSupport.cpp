#include "PrinterTestSupport.h"

#include <QFile>

#include <cstdlib>

#include "DeviceKey.h"

namespace {

QString KeyFile(QSettings::Scope scope)
{
    return QSettings(QSettings::NativeFormat, scope, quorvix::printer::kOrganization, quorvix::printer::kApplication)
        .fileName();
}

}  // namespace

void RemoveDeviceKeys()
{
    QFile::remove(KeyFile(QSettings::SystemScope));
    QFile::remove(KeyFile(QSettings::UserScope));
}

void WriteDeviceKey(QSettings::Scope scope, const QVariantMap& values)
{
    QFile::remove(KeyFile(scope));
    QSettings key(QSettings::NativeFormat, scope, quorvix::printer::kOrganization, quorvix::printer::kApplication);
    key.setFallbacksEnabled(false);
    // A marker keeps the file in place when no value is given.
    key.setValue("Installed", 1);
    for (auto it = values.begin(); it != values.end(); ++it) key.setValue(it.key(), it.value());
    key.sync();
}

ScopedEnvironment::ScopedEnvironment(const char* name, const std::string& value) : m_name(name)
{
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}
