#pragma once
// The computer's clock, behind a seam, so tests can fix the time.
#include "Seam.h"

#include <chrono>

namespace quorvix {

class IClock {
public:
    virtual ~IClock() = default;
    virtual std::chrono::system_clock::time_point Now() = 0;
    // The system clock.
    static IClock& Production();
};

}  // namespace quorvix
