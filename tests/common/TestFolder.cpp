/*
 * Gives each test a private temporary folder and reads and writes whole files. LendTo adds search
 * permission for others to each folder above that lacks it, saving its old mode so the destructor
 * restores it, then hands the folder and its contents to the account.
 */
#include "TestFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include <filesystem>

TestFolder::TestFolder() : m_dir(QDir::tempPath() + "/testXXXXXX") {}

TestFolder::~TestFolder()
{
    for (auto it = m_passages.rbegin(); it != m_passages.rend(); ++it) ::chmod(it->first.c_str(), it->second);
}

bool TestFolder::LendTo(uid_t uid, gid_t gid)
{
    const std::filesystem::path folder = Path();
    // Stops before the root: for /tmp/testAb12 only /tmp is checked, never /.
    for (auto above = folder.parent_path(); above != above.root_path(); above = above.parent_path()) {
        struct stat info {};
        if (::stat(above.c_str(), &info) != 0) return false;
        if ((info.st_mode & S_IXOTH) == 0) {
            // The mode is saved before chmod, so even a failed chmod is undone later.
            m_passages.emplace_back(above.string(), info.st_mode & 07777);
            if (::chmod(above.c_str(), (info.st_mode & 07777) | S_IXOTH) != 0) return false;
        }
    }
    if (::chown(folder.c_str(), uid, gid) != 0) return false;
    std::error_code error;
    // lchown changes links themselves, not their targets; an iteration error ends the loop and
    // makes the result false.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (::lchown(entry.path().c_str(), uid, gid) != 0) return false;
    return !error;
}

std::string TestFolder::Path(const std::string& name) const
{
    return QPath(QString::fromStdString(name)).toStdString();
}

QString TestFolder::QPath(const QString& name) const
{
    return name.isEmpty() ? m_dir.path() : m_dir.path() + "/" + name;
}

std::string ProgramDir()
{
#ifdef QUORVIX_PROGRAM_DIR
    return QUORVIX_PROGRAM_DIR;
#else
    return {};
#endif
}

std::string SourceDir()
{
#ifdef QUORVIX_SOURCE_DIR
    return QUORVIX_SOURCE_DIR;
#else
    return {};
#endif
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

std::string ReadFile(const std::string& path)
{
    return ReadFile(QString::fromStdString(path)).toStdString();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write fails the test just as a failed open does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    WriteFile(QString::fromStdString(path), QByteArray::fromStdString(bytes));
}
