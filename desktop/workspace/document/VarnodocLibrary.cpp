#include "VarnodocLibrary.h"

#include "ProgramFolder.h"
#include "varnodoc/varnodoc.h"

#include <QFileInfo>
#include <QLibrary>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Qt counts two loads of one file that run at the same time twice over: the
// module's record then outlives every holder and is leaked at exit. So the
// loads here run one at a time, and the later one finds the module loaded.
std::mutex g_loading;

bool LoadAlone(QLibrary& library)
{
    const std::lock_guard lock(g_loading);
    return library.load();
}

// Modules read into memory ahead of their first use, by path, each once per
// run. The handle taken here is never given back, so the loader keeps the
// module even when the holder that uses it unloads its own handle.
class ModulesLoadedAhead {
public:
    ModulesLoadedAhead() = default;
    ModulesLoadedAhead(const ModulesLoadedAhead&) = delete;
    ModulesLoadedAhead& operator=(const ModulesLoadedAhead&) = delete;
    // At exit a load under way is waited for: at most one load's time.
    ~ModulesLoadedAhead()
    {
        for (auto& [path, module] : m_modules)
            if (module->worker.joinable()) module->worker.join();
    }

    void Start(const QString& path)
    {
        const std::lock_guard lock(m_mutex);
        auto [at, added] = m_modules.try_emplace(path);
        if (!added) return;
        at->second = std::make_unique<Module>();
        Module& module = *at->second;
        module.worker = std::thread([&module, path] {
            // Only that very file, as LoadModule takes it; a missing or
            // broken one is left for the command that needs it to report.
            if (QFileInfo(path).isFile()) {
                auto library = std::make_unique<QLibrary>(path);
                if (LoadAlone(*library)) module.library = std::move(library);
            }
            module.done = true;
        });
    }

    bool IsLoading(const QString& path) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_modules.find(path);
        return found != m_modules.end() && !found->second->done;
    }

private:
    struct Module {
        std::thread worker;
        std::atomic<bool> done{false};
        std::unique_ptr<QLibrary> library;  // the worker's; only freed once it is joined
    };
    mutable std::mutex m_mutex;
    std::map<QString, std::unique_ptr<Module>> m_modules;
};

ModulesLoadedAhead& LoadedAhead()
{
    static ModulesLoadedAhead modules;
    return modules;
}

// The holder that looked an export up last. The library warns only from
// inside an export, and every export is called right after it was looked up,
// one at a time on the user-interface thread: so this is the holder whose
// call raised the warning.
const CVarnodocLibrary* g_pCalling = nullptr;

}  // namespace

const QString CVarnodocLibrary::kFileName = QStringLiteral("libvarnodoc.so");

CVarnodocLibrary::CVarnodocLibrary(QString path) : m_path(std::move(path)) {}

CVarnodocLibrary::~CVarnodocLibrary()
{
    // The warning handler stays registered: it lives in the program, which
    // outlives the module, and another holder may still use the module.
    if (g_pCalling == this) g_pCalling = nullptr;
    if (m_library && m_library->isLoaded()) m_library->unload();
}

QString CVarnodocLibrary::ModulePath() const
{
    return m_path.isEmpty() ? win::ProgramFolder() + kFileName : m_path;
}

void CVarnodocLibrary::LoadAhead()
{
    if (!m_aheadPath.isEmpty() || IsLoaded()) return;
    m_aheadPath = ModulePath();
    LoadedAhead().Start(m_aheadPath);
}

bool CVarnodocLibrary::IsLoadingAhead() const
{
    return !m_aheadPath.isEmpty() && LoadedAhead().IsLoading(m_aheadPath);
}

bool CVarnodocLibrary::LoadModule()
{
    const QString path = ModulePath();
    // Only that very file: without it QLibrary would try other names and
    // the loader's search path.
    if (!QFileInfo(path).isFile()) return false;
    // A fresh object per attempt, so nothing of a failed load is remembered.
    auto library = std::make_unique<QLibrary>(path);
    if (!LoadAlone(*library)) return false;
    m_library = std::move(library);
    return true;
}

QFunctionPointer CVarnodocLibrary::ResolveExport(const char* name)
{
    g_pCalling = this;
    return m_library ? m_library->resolve(name) : nullptr;
}

void CVarnodocLibrary::OnLoaded()
{
    if (auto setHandler = Find<decltype(&::SetWarningHandler)>("SetWarningHandler")) setHandler(&OnLibraryWarning);
}

void CVarnodocLibrary::OnLibraryWarning(const char* text, const char* /*caption*/)
{
    // Called from inside the library: nothing may escape back into it.
    try {
        const QString warning = QString::fromUtf8(text ? text : "");
        if (g_pCalling)
            g_pCalling->Warn(warning);
        else
            std::fprintf(stderr, "Quorvix: %s\n", warning.toLocal8Bit().constData());
    } catch (...) {
    }
}
