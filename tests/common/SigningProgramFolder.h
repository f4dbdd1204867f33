#pragma once
// The program folder of a test that signs with the real library: the
// built library linked in and a private key file of its own, as the program
// finds them beside itself. It is the program folder while it lives.
#include "KeyFileMaker.h"
#include "ProgramFolder.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QString>

#include <cstdint>
#include <random>
#include <vector>

class SigningProgramFolder {
public:
    // The key file's material comes from the seed, so each test signs with
    // a key of its own.
    explicit SigningProgramFolder(uint64_t seed)
    {
        win::SetProgramFolderOverride(m_folder.QPath());
        EXPECT_TRUE(
            QFile::link(QString::fromStdString(ProgramDir() + "/libvarnodoc.so"), m_folder.QPath("libvarnodoc.so")));
        std::mt19937_64 random(seed);
        m_material = keygen::RandomMaterial(random);
        m_keyFile = m_folder.QPath("signer.pvk");
        EXPECT_TRUE(keygen::WriteKeyFile(m_keyFile.toStdString(), keygen::MakePrivateKeyFile(m_material)));
    }
    ~SigningProgramFolder() { win::SetProgramFolderOverride({}); }
    SigningProgramFolder(const SigningProgramFolder&) = delete;
    SigningProgramFolder& operator=(const SigningProgramFolder&) = delete;

    const QString& KeyFile() const { return m_keyFile; }
    // The private key's material, for tests that make its public key too.
    const std::vector<uint8_t>& Material() const { return m_material; }
    QString QPath(const QString& name) const { return m_folder.QPath(name); }

private:
    TestFolder m_folder;
    QString m_keyFile;
    std::vector<uint8_t> m_material;
};
