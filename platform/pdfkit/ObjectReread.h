#pragma once
// Objects that qpdf reads as null although the file holds them. qpdf gives up
// on a whole object when one of its integers does not fit in 64 bits, and,
// inside an object stream, on every object after it as well; viewers take
// such a number as a real and show the page. Private to platform/pdfkit.
#include <qpdf/InputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pdfkit {

struct ObjectText {
    enum class Status {
        Read,      // bytes hold the object
        Stream,    // the object is a stream, whose dictionary alone is in bytes
        Cut,       // the bytes end before the object does
        NotThere,  // the bytes do not begin with the object asked for
    };
    Status status = Status::NotThere;
    // The object's own bytes, each integer beyond 64 bits followed by a
    // point, which makes it the real that viewers read.
    std::string bytes;
    bool longNumbers = false;
    bool strings = false;  // whether the object holds a string
};

// The one reader of the bytes: with header, bytes begin at "N G obj" of that
// object and the object ends at its "endobj" (or "stream"), or at the end of
// bytes when they end the file; without, the object is all of bytes, as a
// member of an object stream is.
ObjectText ObjectWithLongNumbersAsReals(std::string_view bytes, std::optional<QPDFObjGen> header, bool bytesEndTheFile);

// Reads such objects again, through the bytes of the file qpdf reads.
class ObjectRereader {
public:
    enum class Outcome {
        Read,        // pdf now holds the object as viewers read it
        Missing,     // the file does not hold it: null, as the format says
        Stream,      // a stream qpdf could not read: left as it is
        Unreadable,  // held by the file, but not to be read
    };

    ObjectRereader(QPDF& pdf, std::shared_ptr<InputSource> file);

    // For an object that pdf gives as null. Inside an object stream every
    // member is read again together and put in place, those qpdf had already
    // read too: qpdf would otherwise read the stream once more for any member
    // still unread, and put back what was changed in its earlier members.
    // Changes made to a member before the call are lost with it.
    Outcome Reread(QPDFObjGen object);
    // object itself where qpdf read it, or read again where it is an
    // indirect null; false only when the file holds it and it cannot be read.
    bool Readable(QPDFObjectHandle object);

private:
    Outcome RereadAt(QPDFObjGen object, qpdf_offset_t offset);
    void RereadStream(int stream);
    const std::map<QPDFObjGen, QPDFXRefEntry>& XRef();

    QPDF& m_pdf;
    std::shared_ptr<InputSource> m_file;
    std::optional<std::map<QPDFObjGen, QPDFXRefEntry>> m_xref;
    std::optional<qpdf_offset_t> m_headerOffset;
    std::set<int> m_streamsRead;
    std::map<QPDFObjGen, Outcome> m_members;  // of the object streams read
};

}  // namespace pdfkit
