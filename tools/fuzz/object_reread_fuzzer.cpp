// Fuzz target for the reader that takes an object qpdf gave up on from the
// file's bytes again: the first byte says whether the bytes begin with the
// object's "N G obj" header and whether they end the file, the rest are the
// bytes. Any bytes give an answer without reading past them.
#include "ObjectReread.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const bool header = data[0] & 1, endsTheFile = data[0] & 2;
    // Copied, so that a read past the end is one the sanitizer sees.
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const pdfkit::ObjectText text = pdfkit::ObjectWithLongNumbersAsReals(
        bytes, header ? std::optional<QPDFObjGen>(QPDFObjGen(5, 0)) : std::nullopt, endsTheFile);
    // Only a point is ever added, after a number that does not fit.
    if (text.status == pdfkit::ObjectText::Status::Read && !text.longNumbers && text.bytes.size() > bytes.size())
        std::abort();
    return 0;
}
