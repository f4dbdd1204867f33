#include "TempFolder.h"

#include <QDir>
#include <QTemporaryDir>

namespace win {

QString TempFolder()
{
    // A function-local static: made on first use, removed when the process
    // ends normally.
    static QTemporaryDir folder(QDir::tempPath() + "/quorvix-XXXXXX");
    if (!folder.isValid()) return {};
    return folder.path() + '/';
}

}  // namespace win
