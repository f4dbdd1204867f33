#pragma once
// The program folder of a test that signs for real: the built signing library
// linked in, and a private key file made for the test.
#include "KeyFileMaker.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QString>

#include <cstdint>
#include <random>

// Fills the folder; the key file's path goes to *keyFile.
inline void PrepareSigningFolder(const TestFolder& folder, std::uint64_t seed, QString* keyFile)
{
    ASSERT_TRUE(QFile::link(QString::fromStdString(ProgramDir() + "/libvarnodoc.so"), folder.QPath("libvarnodoc.so")));
    std::mt19937_64 random(seed);
    *keyFile = folder.QPath("signer.pvk");
    ASSERT_TRUE(
        keygen::WriteKeyFile(keyFile->toStdString(), keygen::MakePrivateKeyFile(keygen::RandomMaterial(random))));
}
