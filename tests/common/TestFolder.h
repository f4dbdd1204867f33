#pragma once
// A fresh folder per test, removed afterwards.
#include <QTemporaryDir>
#include <string>

class TestFolder {
public:
    TestFolder();
    std::string Path(const std::string& name = {}) const;
    QString QPath(const QString& name = {}) const;

private:
    QTemporaryDir m_dir;
};

// The folder that holds the built programs and the signing library.
std::string ProgramDir();
// The folder of the project's sources (fixtures, resources).
std::string SourceDir();
