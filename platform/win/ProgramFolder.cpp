/*
 * Gives the program folder with a trailing slash: a non-empty override set by
 * SetProgramFolderOverride wins, else the running application's folder is used.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>

namespace win {
namespace {

QString& Override()
{
    static QString folder;
    return folder;
}

QString WithSlash(QString folder)
{
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

}  // namespace

QString ProgramFolder()
{
    if (!Override().isEmpty()) return WithSlash(Override());
    return WithSlash(QCoreApplication::applicationDirPath());
}

void SetProgramFolderOverride(const QString& folder)
{
    Override() = folder;
}

}  // namespace win
