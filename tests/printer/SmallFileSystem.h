#pragma once
// A small tmpfs over a folder while it lives, so that a job fills the folder
// for real. Only root may mount one, and not on every machine: a test that
// needs it skips where it can not be had.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

class SmallFileSystem {
public:
    // size as tmpfs takes it ("256k"); every account may write there.
    SmallFileSystem(const std::string& folder, const std::string& size) : m_folder(folder)
    {
        if (geteuid() != 0) {
            m_whyNot = "only root may mount a file system";
            return;
        }
        const std::string options = "size=" + size + ",mode=0777";
        if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            m_whyNot = std::string("a tmpfs can not be mounted here: ") + std::strerror(errno);
    }
    ~SmallFileSystem()
    {
        if (m_whyNot.empty()) umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Empty once mounted; else why not, for the test's skip.
    const std::string& WhyNot() const { return m_whyNot; }

private:
    std::string m_folder;
    std::string m_whyNot;
};

// Writes to the file, made when missing, until its file system has no room
// left.
inline void FillUp(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const std::string block(4096, 'x');
    while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) close(fd);
}
