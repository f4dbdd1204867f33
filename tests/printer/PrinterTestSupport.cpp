/*
 * Carries out the printer tests' helpers: settings files written or removed for both scopes, an
 * environment variable set and later restored, and FIFOs placed where the settings files go.
 * SettingsFifos starts a watcher thread in its constructor. The thread waits out the patience
 * given; if the object still lives then, it opens each FIFO for writing again and again, which
 * frees any reader blocked in open, and records that it had to. The destructor wakes and joins the
 * thread before unlinking the FIFOs.
 */
#include "PrinterTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // The old value is kept only when the variable was set, so the destructor can tell restoring
    // from unsetting.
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

SettingsFifos::SettingsFifos(std::chrono::seconds patience)
{
    RemoveDeviceKeys();
    // Starts true and is and-ed with each mkfifo result; every mkfifo is still tried, and one
    // failure leaves it false.
    m_set = true;
    // Every path first: a settings object opens the other scope's file too.
    for (const auto scope : {QSettings::SystemScope, QSettings::UserScope})
        m_paths.push_back(quorvix::printer::DeviceKeyPath(scope));
    for (const auto& path : m_paths) {
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        m_set = mkfifo(path.c_str(), 0600) == 0 && m_set;
    }
    m_watch = std::thread([this, patience] {
        std::unique_lock lock(m_mutex);
        // Returns at once when the destructor sets m_ending within the patience; otherwise the
        // time ran out while the object lived.
        if (m_done.wait_for(lock, patience, [this] { return m_ending; })) return;
        m_released = true;
        // A writer that comes and goes lets every waiting reader on, until the test ends.
        while (!m_ending) {
            for (const auto& path : m_paths) {
                // A non-blocking write-only open fails while no reader waits and succeeds while
                // one does; opening then closing lets that reader's open return.
                const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) close(fd);
            }
            // Repeats every 50 ms, so a reader that opens later is let go too, until the
            // destructor ends the loop.
            m_done.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_ending; });
        }
    });
}

SettingsFifos::~SettingsFifos()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex so the thread cannot miss it between its check and its wait.
        m_ending = true;
    }
    m_done.notify_all();
    m_watch.join();
    // The paths are unlinked only after the join, once the thread has stopped opening them.
    for (const auto& path : m_paths) unlink(path.c_str());
}

bool SettingsFifos::HadToRelease() const
{
    const std::lock_guard lock(m_mutex);
    return m_released;
}
