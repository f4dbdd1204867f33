// The document the view shows: opening, saving on close and the copies the
// edits go through.
#include "ChildView.h"

namespace {

// Open, Save as, Undo and Redo join the view's map here.
constexpr std::span<const CmdMapEntry<CChildView>> kDocumentMap{};

}  // namespace

std::span<const CmdMapEntry<CChildView>> CChildView::DocumentCommandMap()
{
    return kDocumentMap;
}

void CChildView::OpenDocument(const QString& path)
{
    // Until the working copies exist, the named file is shown as it is.
    m_strOriginalPath = path;
    m_bTextExtracted = false;
    LoadFile(path);
}

bool CChildView::SaveOnClose()
{
    return true;
}

void CChildView::DeleteOutputCopy() {}
