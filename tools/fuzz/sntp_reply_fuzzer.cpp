// Fuzz target for the time server's reply: any bytes are read without touching
// memory outside them, and a reply is believed only when it echoes our time.
#include "SntpClient.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A day after the build, so a reply may pass every check.
    const auto clock = quorvix::EarliestServerTime() + std::chrono::hours(24);
    const quorvix::CNtpTime sent = quorvix::CNtpTime::FromTimePoint(clock);
    quorvix::SntpResult result;
    const auto error = quorvix::ParseSntpReply(std::span<const uint8_t>(data, size), sent, clock, result);
    if (error == quorvix::SntpReplyError::kNone && result.m_originateTime != sent) std::abort();
    return 0;
}
