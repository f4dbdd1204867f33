#pragma once
// One copy of the pad at a time: the first copy holds a lock file in the
// user's runtime folder and listens on a local socket beside it; a later copy
// finds the lock, asks the first to come forward, and ends.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the lock and the local socket lie (empty: the runtime folder).
    explicit SingleInstance(const QString& name, const QString& folder = {});
    // True for the copy that runs; false when another copy was running (it has
    // been asked to come forward).
    bool IsFirst() const { return m_bFirst; }

signals:
    void activationRequested();

private:
    QLockFile m_lock;
    QLocalServer m_server;
    bool m_bFirst = false;
};
