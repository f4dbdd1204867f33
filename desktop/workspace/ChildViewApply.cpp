// Applying the ink, text and picture of the tool windows to the working copy.
#include "ChildView.h"

namespace {

constexpr std::span<const CmdMapEntry<CChildView>> kApplyMap{};

}  // namespace

std::span<const CmdMapEntry<CChildView>> CChildView::ApplyCommandMap()
{
    return kApplyMap;
}

void CChildView::ApplyInk() {}

void CChildView::ApplyText() {}

void CChildView::ApplyPicture() {}
