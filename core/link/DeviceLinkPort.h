#pragma once
// The TCP port the pad listens on and the desktop program connects to. Both
// ends of the device link are built from it, and pads already in use listen
// there, so it stays as it is.
#include <cstdint>

namespace quorvix {

inline constexpr std::uint16_t kDeviceLinkPort = 3000;

}  // namespace quorvix
