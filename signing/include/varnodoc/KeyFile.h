#pragma once
// The key file a host hands to the exports by its path. A host may look for
// one by its size alone; everything else of its layout is the library's own.
#include <cstddef>

namespace varnodoc {

inline constexpr std::size_t kKeyFileSize = 2048;

}  // namespace varnodoc
