// The editor tools: pen, eraser, text, signature, picture, erase all and
// cancel, and the tool windows they open.
#include "ChildView.h"

namespace {

// The tool commands join the view's map here.
constexpr std::span<const CmdMapEntry<CChildView>> kToolMap{};

}  // namespace

std::span<const CmdMapEntry<CChildView>> CChildView::ToolCommandMap()
{
    return kToolMap;
}

void CChildView::OnPen() {}

void CChildView::OnEraser() {}

int CChildView::InkStrokeCount() const
{
    return 0;
}

int CChildView::SignatureStrokeCount() const
{
    return 0;
}
