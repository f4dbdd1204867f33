/*
 * Works out the user's private scratch folder as <cache>/harlix-device/. The cache is
 * XDG_CACHE_HOME when that is absolute, else HOME/.cache, with the passwd entry's home used when
 * HOME is missing or relative. DefaultTempFolder then creates the cache folder and the leaf with
 * mode 0700.
 */
#include "PrinterTempFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quorvix::printer {

namespace {

constexpr const char* kFolderName = "harlix-device";

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string AccountHome()
{
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

bool MakeFolder(const std::string& path, mode_t mode)
{
    if (mkdir(path.c_str(), mode) == 0) return true;
    struct stat info {};
    // A name that already exists counts as made only when it is a directory. errno is tested
    // before stat runs, so stat cannot change it first.
    return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string DefaultTempFolderFor(const std::string& home, const std::string& cacheHome)
{
    std::string base;
    if (!cacheHome.empty() && cacheHome.front() == '/')
        base = cacheHome;
    else if (!home.empty() && home.front() == '/')
        base = home + (home.back() == '/' ? "" : "/") + ".cache";
    else
        return {};
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // Trailing slashes are cut first, so "/c//" gives "/c/harlix-device/" and "/" gives
    // "/harlix-device/". A relative XDG_CACHE_HOME is passed over for HOME.
    return base + (base == "/" ? "" : "/") + kFolderName + "/";
}

std::string DefaultTempFolder()
{
    std::string home = Environment("HOME");
    if (home.empty() || home.front() != '/') home = AccountHome();
    const std::string folder = DefaultTempFolderFor(home, Environment("XDG_CACHE_HOME"));
    if (folder.empty()) return {};
    // The cache folder itself may be missing in a fresh account.
    const std::string cache = folder.substr(0, folder.size() - 1 - std::string(kFolderName).size());
    // For "/home/u/.cache/harlix-device/" the cache is "/home/u/.cache/", made without its final
    // '/'. A cache of "/" alone is skipped. mkdir makes one level only, so the cache's parent must
    // already exist.
    if (cache.size() > 1 && !MakeFolder(cache.substr(0, cache.size() - 1), 0700)) return {};
    if (!MakeFolder(folder.substr(0, folder.size() - 1), 0700)) return {};
    return folder;
}

}  // namespace quorvix::printer
