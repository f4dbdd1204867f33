#pragma once
// Streams that the kit adds are compressed here, so their size does not
// depend on how the writer is set up.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <string>

namespace pdfkit {

std::string Deflate(const std::string& raw);

// A new stream of `pdf` with `dict`'s entries and `raw` Flate-compressed.
QPDFObjectHandle NewFlateStream(QPDF& pdf, const std::string& raw, QPDFObjectHandle dict);

}  // namespace pdfkit
