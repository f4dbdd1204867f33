// The build's time, apart from the rest so that only this file is compiled
// again when it changes. SourceEpoch.h is written by CMake.
#include "SntpClient.h"
#include "SourceEpoch.h"

namespace quorvix {

std::chrono::system_clock::time_point EarliestServerTime()
{
    return std::chrono::system_clock::time_point(std::chrono::seconds(QUORVIX_SOURCE_EPOCH));
}

}  // namespace quorvix
