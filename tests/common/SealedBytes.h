#pragma once
// Bytes sealed the way the program seals a document it has protected: in a
// file, in place.
#include "DocumentSeal.h"
#include "TestFolder.h"

#include <QByteArray>

struct SealOutcome {
    bool sealed = false;
    // The file's bytes afterwards.
    QByteArray bytes;
};

inline SealOutcome SealInFile(const QByteArray& bytes)
{
    TestFolder dir;
    const QString path = dir.QPath("sealed.pdf");
    WriteFile(path, bytes);
    const bool sealed = quorvix::SealDocumentHash(path);
    return {sealed, ReadFile(path)};
}
