#include "TestFolder.h"

#include <QDir>

TestFolder::TestFolder() : m_dir(QDir::tempPath() + "/testXXXXXX") {}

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
