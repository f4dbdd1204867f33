// Signing the document: the signature with its text lines and time stamp,
// and the signature slots of a signing configuration.
#include "ChildView.h"

namespace {

constexpr std::span<const CmdMapEntry<CChildView>> kSigningMap{};

}  // namespace

std::span<const CmdMapEntry<CChildView>> CChildView::SigningCommandMap()
{
    return kSigningMap;
}

void CChildView::ApplySignature() {}

void CChildView::PlaceSignatureSlot() {}
