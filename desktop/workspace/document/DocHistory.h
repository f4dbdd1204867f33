#pragma once
// The undo history of the document: snapshots of the working copy as files
// in the private temporary folder, oldest first, and a cursor on the one
// that is the current state. Undo and Redo hand back the snapshot to copy
// over the working copy. The history owns its files: they go when they
// leave the list and when the history goes. A snapshot is a hard link of the
// file pushed where the file system allows it (else a copy), so the file
// pushed must only ever be replaced by rename, never written in place.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What the document knew of its working copy when a snapshot was taken,
// beyond its bytes, so that Undo and Redo bring it back with them.
struct SnapshotState {
    // A signature went in since the document was opened.
    bool m_bSigned = false;
    // Protected or not by this program's own doing; empty when only the
    // signing library can tell.
    std::optional<bool> m_protection;
    // Which content the snapshot holds: snapshots of equal content share a
    // version, so the document can tell whether the state shown is the one
    // last saved.
    std::uint64_t m_nVersion = 0;
};

class CDocHistory {
public:
    static constexpr int kMaxSnapshots = 50;

    // folder: where the snapshots go; empty means the private temporary
    // folder.
    explicit CDocHistory(QString folder = {});
    virtual ~CDocHistory();
    CDocHistory(const CDocHistory&) = delete;
    CDocHistory& operator=(const CDocHistory&) = delete;

    // Appends a snapshot of the file after every earlier one, whatever the
    // cursor, and makes it current; the oldest goes beyond 50. A file that
    // can be neither linked nor copied leaves the history as it was (false).
    bool Push(const QString& strSource, const SnapshotState& state = {});
    // Moves the cursor one back (not below the oldest) and returns the
    // snapshot there; "" when the history is empty.
    QString Undo();
    // Moves the cursor one forward and returns the snapshot there; "" when
    // there is nothing to redo.
    QString Redo();
    // What Undo and Redo would return, without moving: the commands move
    // only once the snapshot has been copied back.
    QString PeekUndo() const;
    QString PeekRedo() const;
    bool CanUndo() const;
    bool CanRedo() const;
    QString GetAt(int nIndex) const;
    // The state kept with the current snapshot; the default one while the
    // history is empty.
    SnapshotState GetCurrentState() const;
    int GetSize() const { return static_cast<int>(m_files.size()); }
    int GetCursor() const { return m_nCursor; }
    // Empties the list and deletes its files.
    void Clear();

private:
    int m_nCursor = -1;
    QStringList m_files;
    std::vector<SnapshotState> m_states;  // one per file, in the same order
    QString m_strFolder;
};
