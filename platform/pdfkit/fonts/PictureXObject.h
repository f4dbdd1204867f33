#pragma once
// A picture file as an image XObject: PNG, JPEG, GIF, BMP, TIFF and whatever
// else Qt's image plugins read. Alpha becomes a soft mask; a JPEG without
// alpha goes in as it is (DCT), everything else Flate-compressed.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <string>

namespace pdfkit {

struct Picture {
    QPDFObjectHandle xobject;
    int width = 0;  // pixels
    int height = 0;
};

// `gifOnly`: the file must be a GIF; its transparent colour becomes transparent.
// Nothing when the file cannot be read or decoded.
std::optional<Picture> LoadPicture(QPDF& pdf, const std::string& path, bool gifOnly);

}  // namespace pdfkit
