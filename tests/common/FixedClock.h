#pragma once
// A computer clock that stands still for as long as it lives.
#include "Clock.h"

#include <chrono>

class FixedClock final : public quorvix::IClock {
public:
    explicit FixedClock(std::chrono::system_clock::time_point now) : m_now(now) {}
    std::chrono::system_clock::time_point Now() override { return m_now; }

private:
    std::chrono::system_clock::time_point m_now;
    quorvix::ScopedFake<quorvix::IClock> m_fake{*this};
};
