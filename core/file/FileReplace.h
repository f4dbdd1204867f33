#pragma once
// Replacing a file's contents: the new bytes go to a new file in the target's
// folder, every write checked, then to the disk and closed, and only then is
// the new file renamed over the target. Any failure leaves the target as it
// was and removes the new file, so a full disk is a failure the caller hears
// of, never a cut file in the target's place. Nothing is ever written into
// the target itself, which another part may still be reading.
#include "FileBytes.h"

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace quorvix {

// How far a replaced file must be safe: a file the user keeps reaches the
// disk before it replaces the old one; the private copies of a process do not
// wait for the disk, since a crash takes them with it anyway.
enum class Keep { Durable, Private };

// The new file of one replacement, open for writing until Commit renames it
// over the target. Dropped uncommitted, it is removed. For output written
// piece by piece (a document as it is assembled, a job as it arrives), so
// that no more of it than a piece is ever in memory.
class FileReplacement {
public:
    // Makes the new file in target's folder. A target that is a symbolic
    // link stays one: the file it points to is replaced. The new file gets
    // the mode of the file it replaces, or newMode less the umask when there
    // is none yet. A file this process may not write is not replaced.
    explicit FileReplacement(const std::string& target, Keep keep = Keep::Durable, mode_t newMode = 0666);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The first failure so far: the new file could not be made, or a write
    // failed. Once there is one, nothing more is written.
    std::error_code Error() const { return m_error; }
    // The new file, for a writer that writes to the descriptor itself; such
    // a writer hands its own failure to Fail.
    const FileDescriptor& File() const { return m_file; }
    // Writes every byte; the first failure is kept.
    std::error_code Write(const void* data, std::size_t size);
    std::error_code Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // Keeps a failure met outside Write; the replacement then fails.
    void Fail(std::error_code error);
    // Syncs the new file (Durable), closes it and renames it over the target.
    // The first failure of any step, or of a write before; the target is
    // then as it was and the new file is gone.
    std::error_code Commit();

private:
    void Discard();

    std::string m_target;     // the file replaced, links followed
    std::string m_temporary;  // the new file while it is written
    FileDescriptor m_file;
    // A second descriptor of the new file, holding its lock until the
    // rename is done, so no cleanup takes it for an abandoned one between
    // the close and the rename.
    FileDescriptor m_lock;
    int m_pendingSlot = -1;  // where a signal handler finds the new file
    Keep m_keep;
    std::error_code m_error;
};

// Writes the whole new content to the new file (WriteAll does each piece);
// returns the first failure, and then the target stays as it was.
using FileWriter = std::function<std::error_code(const FileDescriptor& file)>;

// Replaces target with what write writes, as FileReplacement does.
std::error_code ReplaceFile(const std::string& target, const FileWriter& write, Keep keep = Keep::Durable,
                            mode_t newMode = 0666);
// Replaces target with these bytes.
std::error_code ReplaceFile(const std::string& target, std::string_view bytes, Keep keep = Keep::Durable,
                            mode_t newMode = 0666);

// Removes the new files of every replacement in progress in this process,
// so that a process that ends now leaves none of them beside their targets.
// Safe in a signal handler: it only reads paths kept when the replacements
// began and unlinks them. A replacement whose new file is gone fails.
void RemovePendingReplacements() noexcept;

// Removes the new files that replacements of target left beside it when
// their process ended in the middle (killed, crashed, the power gone). Only
// this user's plain files named as a replacement of this very target are
// taken, and only when no replacement still holds them.
void RemoveAbandonedReplacements(const std::string& target);

}  // namespace quorvix
