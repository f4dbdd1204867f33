#pragma once
// A fresh folder per test, removed afterwards.
#include <sys/types.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    std::string Path(const std::string& name = {}) const;
    QString QPath(const QString& name = {}) const;

    // Hands the folder and what it holds now to another account (a program
    // the test starts as that account writes there), still closed to others;
    // the account may pass through the folders above it, without listing them,
    // until the folder goes. False where that fails.
    bool LendTo(uid_t uid, gid_t gid);

private:
    QTemporaryDir m_dir;
    std::vector<std::pair<std::string, mode_t>> m_passages;  // folders above, with their own modes
};

// The folder that holds the built programs and the signing library.
std::string ProgramDir();
// The folder of the project's sources (fixtures, resources).
std::string SourceDir();

// A file's whole contents; one that cannot be read gives "(unreadable)", so a
// missing file never passes for an empty one. The std::string flavour serves
// the tests whose paths and bytes are plain strings.
QByteArray ReadFile(const QString& path);
std::string ReadFile(const std::string& path);
// Writes bytes as a file's whole contents; a failure fails the running test.
void WriteFile(const QString& path, const QByteArray& bytes);
void WriteFile(const std::string& path, const std::string& bytes);
