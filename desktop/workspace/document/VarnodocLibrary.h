#pragma once
// The signing library itself: libvarnodoc.so, loaded by its absolute path in
// the program folder (never through the loader's search path), kept until
// this object goes, and asked for each export by name at every use.
#include "SigningLibrary.h"

#include <QString>

#include <memory>

class QLibrary;

class CVarnodocLibrary : public CSigningLibrary {
public:
    // The module's file name in the program folder.
    static const QString kFileName;

    // path: the module to load; empty means the program folder's, taken at
    // each load attempt.
    explicit CVarnodocLibrary(QString path = {});
    ~CVarnodocLibrary() override;

    // The full path the next load tries.
    QString ModulePath() const;

    // Each module file is loaded ahead once per run and stays loaded until
    // the program ends; the worker is waited for at exit.
    void LoadAhead() override;
    bool IsLoadingAhead() const override;

protected:
    bool LoadModule() override;
    QFunctionPointer ResolveExport(const char* name) override;
    // Registers the program's warning handler, so that the library's warnings
    // reach the warning sink instead of standard error.
    void OnLoaded() override;

private:
    // The handler registered with the library.
    static void OnLibraryWarning(const char* text, const char* caption);

    QString m_path;
    std::unique_ptr<QLibrary> m_library;
    QString m_aheadPath;  // the file LoadAhead started on; empty before
};
