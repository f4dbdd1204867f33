#include "HandOverCopy.h"

#include "DocumentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace quorvix {

namespace {

// Only folders of this name are ever pruned, so nothing else that happens to
// lie below the root is touched.
const QString kFolderPrefix = QStringLiteral("copy-");

}  // namespace

QString DefaultHandOverRoot()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) return {};
    return cache + QStringLiteral("/quorvix/hand-over");
}

QString MakeHandOverCopy(const QString& file, const QString& root)
{
    const QString name = QFileInfo(file).fileName();
    if (root.isEmpty() || name.isEmpty() || !QFileInfo(file).isFile()) return {};
    if (!QDir().mkpath(root)) return {};
    // A new folder each time (made with mode 0700): a copy a mail program
    // has not read yet is never replaced by a later one of the same name.
    QTemporaryDir folder(root + '/' + kFolderPrefix + QStringLiteral("XXXXXX"));
    if (!folder.isValid()) return {};
    const QString copy = folder.filePath(name);
    if (!CopyFileReplacing(file, copy)) return {};
    folder.setAutoRemove(false);
    return copy;
}

void PruneHandOverFolders(const QDateTime& now, const QString& root)
{
    if (root.isEmpty()) return;
    const QDateTime limit = now.addDays(-kHandOverKeepDays);
    const QFileInfoList folders =
        QDir(root).entryInfoList({kFolderPrefix + '*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& folder : folders) {
        if (folder.lastModified() < limit) QDir(folder.absoluteFilePath()).removeRecursively();
    }
}

}  // namespace quorvix
