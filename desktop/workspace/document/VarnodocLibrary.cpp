#include "VarnodocLibrary.h"

#include "MessageBox.h"
#include "Modal.h"
#include "ProgramFolder.h"
#include "varnodoc.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibrary>

const QString CVarnodocLibrary::kFileName = QStringLiteral("libvarnodoc.so");

CVarnodocLibrary::CVarnodocLibrary(QString path) : m_path(std::move(path)) {}

CVarnodocLibrary::~CVarnodocLibrary()
{
    // The warning handler stays registered: it lives in the program, which
    // outlives the module, and another holder may still use the module.
    if (m_library && m_library->isLoaded()) m_library->unload();
}

QString CVarnodocLibrary::ModulePath() const
{
    return m_path.isEmpty() ? win::ProgramFolder() + kFileName : m_path;
}

bool CVarnodocLibrary::LoadModule()
{
    const QString path = ModulePath();
    // Only that very file: without it QLibrary would try other names and
    // the loader's search path.
    if (!QFileInfo(path).isFile()) return false;
    // A fresh object per attempt, so nothing of a failed load is remembered.
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) return false;
    m_library = std::move(library);
    return true;
}

QFunctionPointer CVarnodocLibrary::ResolveExport(const char* name)
{
    return m_library ? m_library->resolve(name) : nullptr;
}

void CVarnodocLibrary::OnLoaded()
{
    if (auto setHandler = Find<decltype(&::SetWarningHandler)>("SetWarningHandler"))
        setHandler(&ShowSigningLibraryWarning);
}

void ShowSigningLibraryWarning(const char* text, const char* /*caption*/)
{
    // Called from inside the library: nothing may escape back into it.
    try {
        quorvix::QuorvixMessageBox(QApplication::activeWindow(), QString::fromUtf8(text ? text : ""),
                                   win::MB_OK | win::MB_ICONWARNING);
    } catch (...) {
    }
}
