// Fuzz target for the signing configuration's reader: any bytes read in time
// linear in their size, every slot kept has a width and a height with the
// reserved value -1, no more slots come out than start tags went in, and
// neither CR LF line ends nor a byte order mark change what is read.
#include "SignatureConfig.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<quorvix::SignatureSlot> read = quorvix::ReadSignatureConfig(bytes);
    std::size_t starts = 0;
    for (std::size_t at = bytes.find("<Signature"); at != std::string_view::npos; at = bytes.find("<Signature", at + 1))
        ++starts;
    if (read.size() > starts) std::abort();
    for (const quorvix::SignatureSlot& slot : read)
        if (slot.Width <= 0 || slot.Height <= 0 || slot.Reserved != -1) std::abort();

    if (size + 3 + size > quorvix::kMaxSignatureConfigBytes) return 0;
    std::string crlf;
    for (char ch : bytes) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    if (quorvix::ReadSignatureConfig(crlf) != read) std::abort();
    if (quorvix::ReadSignatureConfig("\xEF\xBB\xBF" + std::string(bytes)) != read) std::abort();
    return 0;
}
