/*
 * Compresses bytes with deflate through a qpdf pipeline. It then wraps them in a new stream that
 * carries the given dictionary's keys and a FlateDecode filter.
 */
#include "StreamData.h"

#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>

namespace pdfkit {

std::string Deflate(const std::string& raw)
{
    std::string packed;
    Pl_String sink("deflated", nullptr, packed);
    Pl_Flate flate("deflate", &sink, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    // finish flushes the deflater's remaining output into packed. Without it the compressed data
    // would end early.
    flate.finish();
    return packed;
}

QPDFObjectHandle NewFlateStream(QPDF& pdf, const std::string& raw, QPDFObjectHandle dict)
{
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    QPDFObjectHandle streamDict = stream.getDict();
    // Keys are added to the stream's own dictionary one by one instead of replacing that
    // dictionary.
    for (const auto& key : dict.getKeys()) streamDict.replaceKey(key, dict.getKey(key));
    stream.replaceStreamData(Deflate(raw), QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
    return stream;
}

}  // namespace pdfkit
