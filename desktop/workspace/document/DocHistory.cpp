#include "DocHistory.h"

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

// Copies source into a file made for it alone: a name already taken (two
// snapshots in one tick) moves on to the next number, so no snapshot ever
// replaces a file the history did not make.
bool CopyToNewFile(const QString& source, const QString& folder, QString& madePath)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    uint32_t tick = TickCount();
    for (int attempt = 0; attempt < 1000; ++attempt, ++tick) {
        const QString path = folder + QStringLiteral("%1").arg(tick, 8, 16, QChar('0')).toUpper() + ".tmp";
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFile::exists(path)) continue;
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
        if (!out.flush()) {
            out.remove();
            return false;
        }
        madePath = path;
        return true;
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

bool CDocHistory::Push(const QString& strSource)
{
    QString snapshot;
    if (!CopyToNewFile(strSource, m_strFolder, snapshot)) return false;
    if (m_files.size() >= kMaxSnapshots) QFile::remove(m_files.takeFirst());
    m_files.append(snapshot);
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

void CDocHistory::Clear()
{
    m_nCursor = -1;
    for (const QString& file : std::as_const(m_files))
        if (QFile::exists(file)) QFile::remove(file);
    m_files.clear();
}
