#pragma once
// One place of a signing process, as the signing configuration describes it.
#include <cstdint>

namespace quorvix {

struct SignatureSlot {
    int32_t LeftMargin = 0;  // millimetres from the page's left edge
    int32_t TopMargin = 0;   // millimetres from the page's top edge
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Page = 1;      // counted from 1
    int32_t Position = 0;  // kept from the configuration; without effect
    int32_t Reserved = 0;

    friend bool operator==(const SignatureSlot&, const SignatureSlot&) = default;
};

}  // namespace quorvix
