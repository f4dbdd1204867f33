#pragma once
// A picture file as an image XObject, read through PictureRead.h: by the
// reader its name's extension names, its declared size checked before it is
// decoded. Alpha becomes a soft mask; a JPEG without alpha goes in as it is
// (DCT), everything else Flate-compressed.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <stdexcept>
#include <string>

namespace pdfkit {

struct Picture {
    QPDFObjectHandle xobject;
    int width = 0;  // pixels
    int height = 0;
};

// A picture that is not read, with the reason in words.
class PictureRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `gifOnly`: the file must be a GIF, named so; its transparent colour becomes
// transparent. Throws PictureRefused when the file cannot be read as the
// picture its name says.
Picture LoadPicture(QPDF& pdf, const std::string& path, bool gifOnly);

}  // namespace pdfkit
