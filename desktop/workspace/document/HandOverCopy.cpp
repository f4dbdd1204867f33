#include "HandOverCopy.h"

#include "DocumentFiles.h"

#include <QDir>
#include <QFile>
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

QString MakeHandOverCopy(const QString& file, const QString& root, const QString& name)
{
    // A name with a folder in it would leave the private folder.
    const QString fileName = QFileInfo(name.isEmpty() ? file : name).fileName();
    if (root.isEmpty() || fileName.isEmpty() || !QFileInfo(file).isFile()) return {};
    if (!QDir().mkpath(root)) return {};
    // A new folder each time (made with mode 0700): a copy a mail program
    // has not read yet is never replaced by a later one of the same name.
    QTemporaryDir folder(root + '/' + kFolderPrefix + QStringLiteral("XXXXXX"));
    if (!folder.isValid()) return {};
    const QString copy = folder.filePath(fileName);
    if (!CopyFileReplacing(file, copy)) return {};
    folder.setAutoRemove(false);
    return copy;
}

void RemoveHandOverCopy(const QString& copy)
{
    const QFileInfo info(copy);
    QFile::remove(copy);
    // Only a hand-over folder goes, and only once empty.
    if (info.dir().dirName().startsWith(kFolderPrefix)) QDir().rmdir(info.absolutePath());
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
