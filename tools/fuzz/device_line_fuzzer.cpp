// Fuzz target for the device link's line reader: bytes cut into reads of any
// size come out as exactly the lines they hold, each with its line end and cut
// at a zero byte, and what is left waits for its line end. The first byte
// chooses the terminator (bit 0: a zero byte instead of '\n') and the read size.
#include "StreamSocket.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const bool lineMode = (data[0] & 1) == 0;
    const std::size_t readSize = std::size_t(data[0] >> 1) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char terminator = lineMode ? '\n' : '\0';

    quorvix::CStreamSocket socket;
    socket.SetLineMode(lineMode);
    std::size_t lineStart = 0;
    std::string line;
    for (std::size_t fed = 0; fed < bytes.size();) {
        const std::size_t n = std::min(readSize, bytes.size() - fed);
        if (!socket.QueueReceived(bytes.substr(fed, n))) {
            if (fed + n - lineStart <= quorvix::CStreamSocket::kMaxLineBytes) std::abort();
            return 0;
        }
        fed += n;
        while (socket.ReadLine(line)) {
            const std::size_t end = bytes.find(terminator, lineStart);
            if (end == std::string_view::npos || end >= fed) std::abort();
            std::string_view expected = bytes.substr(lineStart, end + 1 - lineStart);
            expected = expected.substr(0, expected.find('\0'));
            if (line != expected) std::abort();
            lineStart = end + 1;
        }
        if (bytes.substr(lineStart, fed - lineStart).find(terminator) != std::string_view::npos) std::abort();
        if (std::size_t(socket.GetPendingBytes()) != fed - lineStart) std::abort();
    }
    return 0;
}
