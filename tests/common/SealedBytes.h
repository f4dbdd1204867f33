#pragma once
// Bytes sealed the way the program seals a document it has protected: in a
// file, in place.
#include "DocumentSeal.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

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

// The bytes as sealing leaves them, which must succeed.
inline QByteArray Sealed(const QByteArray& bytes)
{
    const SealOutcome outcome = SealInFile(bytes);
    EXPECT_TRUE(outcome.sealed);
    return outcome.bytes;
}
