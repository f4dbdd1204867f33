// Fuzz target for the time server's reply: any bytes are read without touching
// memory outside them, and a reply is believed only when it echoes our time.
#include "SntpClient.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const quorvix::CNtpTime sent(0xE9941E2Du, 0x12345678u);
    quorvix::SntpResult result;
    const auto error = quorvix::ParseSntpReply(std::span<const uint8_t>(data, size), sent, sent, result);
    if (error == quorvix::SntpReplyError::kNone && result.m_originateTime != sent) std::abort();
    return 0;
}
