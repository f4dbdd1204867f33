#include "PrinterTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

#include "DeviceSettings.h"
#include "TestFolder.h"

void RemoveDeviceKeys()
{
    QFile::remove(QString::fromStdString(quorvix::printer::DeviceKeyPath(QSettings::SystemScope)));
    QFile::remove(QString::fromStdString(quorvix::printer::DeviceKeyPath(QSettings::UserScope)));
}

void WriteDeviceKey(QSettings::Scope scope, const QVariantMap& values)
{
    const QString path = QString::fromStdString(quorvix::printer::DeviceKeyPath(scope));
    QDir().mkpath(QFileInfo(path).path());
    // A marker keeps the key in place when no value is given.
    QByteArray text = "[General]\nInstalled=1\n";
    for (auto it = values.begin(); it != values.end(); ++it)
        text += (it.key() + "=" + it.value().toString() + "\n").toUtf8();
    WriteFile(path, text);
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
