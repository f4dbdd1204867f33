#include "DocHistory.h"

#include "FileLink.h"
#include "TempFolder.h"

#include <QFile>

#include <chrono>
#include <cstdint>

namespace {

// Milliseconds since the system started, as a 32-bit count that wraps.
uint32_t TickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Copies source into path, a file made for it alone; false when the name is
// taken (exists set) or the copy fails (nothing left behind).
bool CopyToNewName(QFile& in, const QString& path, bool& exists)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        exists = QFile::exists(path);
        return false;
    }
    constexpr qint64 kChunk = 1 << 16;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), kChunk);
        if (got == 0) break;
        if (got < 0 || out.write(buffer.constData(), got) != got) {
            out.remove();
            return false;
        }
    }
    // Closing flushes the last bytes; a flush or close that fails is kept as the error.
    out.close();
    if (out.error() != QFileDevice::NoError) {
        out.remove();
        return false;
    }
    return true;
}

// Snapshots source into a file made for it alone: a name already taken (two
// snapshots in one tick) moves on to the next number, so no snapshot ever
// replaces a file the history did not make.
//
// The snapshot is a hard link of the working copy where the file system
// allows one, so the history costs no copy of the document per edit. That
// holds only because the working copy is never written in place: whatever
// changes it writes a new file and renames it over the old name, which
// leaves the linked snapshot with the bytes it was taken of.
bool SnapshotToNewFile(const QString& source, const QString& folder, QString& madePath)
{
    const std::string sourceName = QFile::encodeName(source).toStdString();
    QFile in(source);
    uint32_t tick = TickCount();
    for (int attempt = 0; attempt < 1000; ++attempt, ++tick) {
        const QString path = folder + QStringLiteral("%1").arg(tick, 8, 16, QChar('0')).toUpper() + ".tmp";
        switch (quorvix::LinkNewName(sourceName, QFile::encodeName(path).toStdString())) {
            case quorvix::LinkResult::Linked:
                madePath = path;
                return true;
            case quorvix::LinkResult::Exists:
                continue;
            case quorvix::LinkResult::Refused:
                break;
        }
        if (!in.isOpen() && !in.open(QIODevice::ReadOnly)) return false;
        bool exists = false;
        if (CopyToNewName(in, path, exists)) {
            madePath = path;
            return true;
        }
        if (!exists) return false;
        in.seek(0);
    }
    return false;
}

}  // namespace

CDocHistory::CDocHistory(QString folder) : m_strFolder(std::move(folder))
{
    if (m_strFolder.isEmpty()) m_strFolder = win::TempFolder();
    if (!m_strFolder.isEmpty() && !m_strFolder.endsWith('/')) m_strFolder += '/';
}

CDocHistory::~CDocHistory()
{
    Clear();
}

bool CDocHistory::Push(const QString& strSource, const SnapshotState& state)
{
    QString snapshot;
    if (!SnapshotToNewFile(strSource, m_strFolder, snapshot)) return false;
    if (m_files.size() >= kMaxSnapshots) {
        QFile::remove(m_files.takeFirst());
        m_states.erase(m_states.begin());
    }
    m_files.append(snapshot);
    m_states.push_back(state);
    m_nCursor = GetSize() - 1;
    return true;
}

QString CDocHistory::PeekUndo() const
{
    if (m_files.isEmpty() || m_nCursor < 0) return {};
    return m_files.at(m_nCursor > 0 ? m_nCursor - 1 : 0);
}

QString CDocHistory::PeekRedo() const
{
    if (!CanRedo()) return {};
    return m_files.at(m_nCursor + 1);
}

QString CDocHistory::Undo()
{
    if (m_files.isEmpty() || m_nCursor < 0) return {};
    if (m_nCursor > 0) --m_nCursor;
    return m_files.at(m_nCursor);
}

QString CDocHistory::Redo()
{
    if (!CanRedo()) return {};
    ++m_nCursor;
    return m_files.at(m_nCursor);
}

bool CDocHistory::CanUndo() const
{
    return m_nCursor > 0;
}

bool CDocHistory::CanRedo() const
{
    return !m_files.isEmpty() && m_nCursor < GetSize() - 1;
}

QString CDocHistory::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize()) return {};
    return m_files.at(nIndex);
}

SnapshotState CDocHistory::GetCurrentState() const
{
    if (m_nCursor < 0 || m_nCursor >= static_cast<int>(m_states.size())) return {};
    return m_states[static_cast<std::size_t>(m_nCursor)];
}

void CDocHistory::Clear()
{
    m_nCursor = -1;
    for (const QString& file : std::as_const(m_files))
        if (QFile::exists(file)) QFile::remove(file);
    m_files.clear();
    m_states.clear();
}
