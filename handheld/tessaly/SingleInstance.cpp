/*
 * Decides at construction whether this copy is the first by taking a lock file without waiting.
 * The first copy serves a local socket that closes each incoming connection at once and raises
 * activationRequested.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

QString InstanceFolder(const QString& folder)
{
    if (!folder.isEmpty()) return folder;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, const QString& folder)
    : m_lock(InstanceFolder(folder) + "/" + name + ".lock")
{
    const QString serverPath = InstanceFolder(folder) + "/" + name + ".socket";
    m_bFirst = m_lock.tryLock(0);
    if (!m_bFirst) {
        QLocalSocket knock;
        knock.connectToServer(serverPath);
        // A later copy only connects, waiting up to two seconds; the connection itself is the
        // request, and no data is sent.
        knock.waitForConnected(2000);
        return;
    }
    // Holding the lock makes any socket left there by a crashed copy ours to remove.
    QLocalServer::removeServer(serverPath);
    // UserAccessOption limits the socket to the same user.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(serverPath);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* knock = m_server.nextPendingConnection()) {
            knock->disconnectFromServer();
            knock->deleteLater();
        }
        emit activationRequested();
    });
}
