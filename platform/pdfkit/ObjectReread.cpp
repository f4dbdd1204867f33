/*
 * Reads objects of a PDF again from their raw bytes when qpdf left them as null, turning integers
 * too large for 64 bits into reals by appending a '.', so that qpdf's parser accepts them.
 * ObjectWithLongNumbersAsReals tokenizes the bytes and rewrites them. ObjectRereader takes the
 * cross-reference table once, reads each object with an offset from the file in growing windows,
 * and reads each object stream once, from its decoded data. Each object read this way replaces its
 * null in the QPDF. Readable is the entry point: it sends only indirect nulls to Reread.
 */
#include "ObjectReread.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <vector>

namespace pdfkit {
namespace {

// A page's dictionary is a few hundred bytes; one of many megabytes is no
// page that a viewer would show either.
constexpr qpdf_offset_t kMaxObjectBytes = 16 * 1024 * 1024;
// Windows grow by four each time: 64 KiB, 256 KiB, 1 MiB, 4 MiB, then 16 MiB, where
// kMaxObjectBytes stops them.
constexpr qpdf_offset_t kFirstWindow = 64 * 1024;
// Where qpdf looks for the header: offsets in the file count from it.
constexpr std::size_t kHeaderSearch = 1024;

// strtoll sets ERANGE on overflow, for example for "9223372036854775808", one above the largest
// long long. Its result is not needed.
bool DoesNotFitIn64Bits(const std::string& digits)
{
    // As qpdf judges it, so that exactly the numbers it gives up on change.
    errno = 0;
    std::strtoll(digits.c_str(), nullptr, 10);
    return errno == ERANGE;
}

// Matches the "number generation" pair in front of "obj" against the object that was asked for.
bool IsNumber(const QPDFTokenizer::Token& token, long long expected)
{
    if (token.getType() != QPDFTokenizer::tt_integer) return false;
    errno = 0;
    const long long value = std::strtoll(token.getValue().c_str(), nullptr, 10);
    return errno == 0 && value == expected;
}

std::shared_ptr<InputSource> SourceOf(std::string_view bytes)
{
    // A space after the last token lets the tokenizer end it without looking further.
    return std::make_shared<BufferInputSource>("object", std::string(bytes) + " ");
}

// The object the bytes hold, read with qpdf's own parser; nullopt when they
// hold none.
std::optional<QPDFObjectHandle> Parse(QPDF& pdf, const std::string& bytes, QPDFObjGen object)
{
    // The empty flag reports bytes that hold no object, and parse errors become nullopt. Passing
    // the QPDF lets references such as "5 0 R" resolve in the document.
    try {
        QPDFTokenizer tokenizer;
        tokenizer.allowEOF();
        bool empty = false;
        QPDFObjectHandle read =
            QPDFObjectHandle::parse(SourceOf(bytes), "object " + object.unparse(' '), tokenizer, empty, nullptr, &pdf);
        if (empty) return std::nullopt;
        return read;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// With a header, the bytes must begin with "n g obj", and reading stops before endobj or stream.
// Without one, all the bytes are the object. Each integer that overflows gets a '.' after its last
// digit, so "<< /W 99999999999999999999 >>" becomes "<< /W 99999999999999999999. >>". Cut means
// the bytes ended before the object and should be read again in a larger window.
ObjectText ObjectWithLongNumbersAsReals(std::string_view bytes, std::optional<QPDFObjGen> header, bool bytesEndTheFile)
{
    using Token = QPDFTokenizer::Token;
    const auto input = SourceOf(bytes);
    const auto end = static_cast<qpdf_offset_t>(bytes.size());
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    auto next = [&] { return tokenizer.readToken(input, "object", true); };
    ObjectText text;
    qpdf_offset_t start = 0;
    if (header) {
        const Token number = next(), generation = next(), keyword = next();
        // The header alone fills the window, so the caller must read more.
        if (input->tell() >= end && !bytesEndTheFile) {
            text.status = ObjectText::Status::Cut;
            return text;
        }
        // A header naming another object leaves the status unmarked, and RereadAt then gives
        // Unreadable.
        if (!IsNumber(number, header->getObj()) || !IsNumber(generation, header->getGen()) || !keyword.isWord("obj"))
            return text;
        start = input->tell();
    }
    text.status = ObjectText::Status::Read;
    qpdf_offset_t stop = end;
    std::vector<qpdf_offset_t> longEnds;
    for (;;) {
        const Token token = next();
        // The source holds one trailing space, so a token that starts at end lies past the real
        // bytes.
        if (token.getType() == QPDFTokenizer::tt_eof || input->getLastOffset() >= end) {
            // The file may end where its last object lacks "endobj", as
            // readers allow; a window of it must be read further.
            if (header && !bytesEndTheFile) text.status = ObjectText::Status::Cut;
            break;
        }
        if (header && (token.isWord("endobj") || token.isWord("stream"))) {
            if (token.isWord("stream")) text.status = ObjectText::Status::Stream;
            stop = input->getLastOffset();
            break;
        }
        if (token.getType() == QPDFTokenizer::tt_string) text.strings = true;
        // The end offset is clamped to end, since tell may have passed into the added space.
        if (token.getType() == QPDFTokenizer::tt_integer && DoesNotFitIn64Bits(token.getValue()))
            longEnds.push_back(std::min(input->tell(), end));
    }
    // A cut object gives no bytes.
    if (text.status == ObjectText::Status::Cut) return text;
    text.longNumbers = !longEnds.empty();
    qpdf_offset_t from = start;
    for (qpdf_offset_t at : longEnds) {
        text.bytes.append(bytes.substr(from, at - from));
        text.bytes += '.';
        from = at;
    }
    text.bytes.append(bytes.substr(from, stop - from));
    return text;
}

// A null file makes every RereadAt Unreadable.
ObjectRereader::ObjectRereader(QPDF& pdf, std::shared_ptr<InputSource> file) : m_pdf(pdf), m_file(std::move(file)) {}

const std::map<QPDFObjGen, QPDFXRefEntry>& ObjectRereader::XRef()
{
    // Read once: the table is copied out of qpdf whole.
    if (!m_xref) m_xref = m_pdf.getXRefTable();
    return *m_xref;
}

// Xref type 1 is an object at a file offset and type 2 is a member of an object stream. Any other
// type, or an object absent from the table, is Missing.
ObjectRereader::Outcome ObjectRereader::Reread(QPDFObjGen object)
{
    const auto& xref = XRef();
    const auto entry = xref.find(object);
    if (entry == xref.end()) return Outcome::Missing;
    switch (entry->second.getType()) {
        case 1:
            return RereadAt(object, entry->second.getOffset());
        case 2: {
            const int stream = entry->second.getObjStreamNumber();
            // Each stream is decoded once, and later members come from m_members.
            if (!m_streamsRead.count(stream)) RereadStream(stream);
            const auto member = m_members.find(object);
            return member == m_members.end() ? Outcome::Unreadable : member->second;
        }
        default:
            return Outcome::Missing;
    }
}

bool ObjectRereader::Readable(QPDFObjectHandle object)
{
    // A direct object or a non-null one counts as readable without a reread. Missing also counts
    // as readable.
    if (!object.isIndirect() || !object.isNull()) return true;
    return Reread(object.getObjGen()) != Outcome::Unreadable;
}

ObjectRereader::Outcome ObjectRereader::RereadAt(QPDFObjGen object, qpdf_offset_t offset)
{
    if (!m_file) return Outcome::Unreadable;
    // The file position is restored after reading, so qpdf's own reads resume where they were.
    const qpdf_offset_t was = m_file->tell();
    ObjectText text;
    try {
        m_file->seek(0, SEEK_END);
        const qpdf_offset_t size = m_file->tell();
        // Xref offsets count from "%PDF-". With three bytes before it, found is 3, and offset 100
        // is read at byte 103. The result is cached.
        if (!m_headerOffset) {
            std::string head(std::min<qpdf_offset_t>(size, kHeaderSearch), '\0');
            m_file->seek(0, SEEK_SET);
            head.resize(m_file->read(head.data(), head.size()));
            const auto found = head.find("%PDF-");
            m_headerOffset = found == std::string::npos ? 0 : static_cast<qpdf_offset_t>(found);
        }
        const qpdf_offset_t at = *m_headerOffset + offset;
        for (qpdf_offset_t window = kFirstWindow; at >= 0 && at < size; window *= 4) {
            std::string bytes(std::min(window, size - at), '\0');
            m_file->seek(at, SEEK_SET);
            bytes.resize(m_file->read(bytes.data(), bytes.size()));
            const bool toTheEnd = at + static_cast<qpdf_offset_t>(bytes.size()) >= size;
            text = ObjectWithLongNumbersAsReals(bytes, object, toTheEnd);
            // Stops once the object is complete, the window reaches the end of the file, or the
            // window has reached the largest size.
            if (text.status != ObjectText::Status::Cut || toTheEnd || window >= kMaxObjectBytes) break;
        }
        m_file->seek(was, SEEK_SET);
    } catch (const std::exception&) {
        return Outcome::Unreadable;
    }
    if (text.status == ObjectText::Status::Stream) return Outcome::Stream;
    if (text.status != ObjectText::Status::Read) return Outcome::Unreadable;
    // Outside object streams each string is encrypted on its own, with a key
    // that qpdf keeps to itself: such a string cannot be read here.
    if (text.strings && m_pdf.isEncrypted()) return Outcome::Unreadable;
    const std::optional<QPDFObjectHandle> read = Parse(m_pdf, text.bytes, object);
    if (!read) return Outcome::Unreadable;
    // The reparsed object takes the place of qpdf's null.
    m_pdf.replaceObject(object, *read);
    return Outcome::Read;
}

// The stream is marked read before anything can fail, so a broken stream is not decoded again.
// Every member starts as Unreadable.
void ObjectRereader::RereadStream(int stream)
{
    m_streamsRead.insert(stream);
    std::set<QPDFObjGen> members;
    for (const auto& [object, entry] : XRef())
        if (entry.getType() == 2 && entry.getObjStreamNumber() == stream) members.insert(object);
    for (QPDFObjGen member : members) m_members[member] = Outcome::Unreadable;

    // Where each member begins, as the stream's head gives it; a number
    // named twice is read where it is named last, as qpdf does.
    std::string data;
    // Each key is an object number and each value is its start in data, found as /First plus the
    // stated offset.
    std::map<int, qpdf_offset_t> starts;
    try {
        QPDFObjectHandle holder = m_pdf.getObject(stream, 0);
        if (!holder.isStream()) return;
        const std::shared_ptr<Buffer> decoded = holder.getStreamData(qpdf_dl_generalized);
        data.assign(reinterpret_cast<const char*>(decoded->getBuffer()), decoded->getSize());
        QPDFObjectHandle count = holder.getDict().getKey("/N"), first = holder.getDict().getKey("/First");
        if (!count.isInteger() || !first.isInteger() || count.getIntValue() < 0 || first.getIntValue() < 0 ||
            first.getIntValue() > static_cast<long long>(data.size()))
            return;
        const auto head = SourceOf(std::string_view(data).substr(0, static_cast<std::size_t>(first.getIntValue())));
        QPDFTokenizer tokenizer;
        tokenizer.allowEOF();
        for (long long i = 0; i < count.getIntValue(); ++i) {
            const QPDFTokenizer::Token number = tokenizer.readToken(head, "object stream", true);
            const QPDFTokenizer::Token offset = tokenizer.readToken(head, "object stream", true);
            if (number.getType() != QPDFTokenizer::tt_integer || offset.getType() != QPDFTokenizer::tt_integer) return;
            const long long n = std::strtoll(number.getValue().c_str(), nullptr, 10);
            const long long o = std::strtoll(offset.getValue().c_str(), nullptr, 10);
            // Rejects object number 0 or below, numbers that do not fit an int, and offsets that
            // fall outside data after /First.
            if (n <= 0 || n > std::numeric_limits<int>::max() || o < 0 ||
                o > static_cast<long long>(data.size()) - first.getIntValue())
                return;
            starts[static_cast<int>(n)] = first.getIntValue() + o;
        }
    } catch (const std::exception&) {
        return;
    }

    // A member runs from its start to the next greater start, or to the end of data. With starts
    // First+0 and First+40, the first member is bytes [First, First+40).
    std::vector<qpdf_offset_t> bounds;
    for (const auto& [number, start] : starts) bounds.push_back(start);
    bounds.push_back(static_cast<qpdf_offset_t>(data.size()));
    std::sort(bounds.begin(), bounds.end());
    for (QPDFObjGen member : members) {
        const auto start = starts.find(member.getObj());
        std::optional<QPDFObjectHandle> read;
        // Only generation 0 is looked up, since members of an object stream are always numbered
        // with generation 0.
        if (start != starts.end() && member.getGen() == 0) {
            const auto next = std::upper_bound(bounds.begin(), bounds.end(), start->second);
            const qpdf_offset_t end = next == bounds.end() ? start->second : *next;
            const std::string_view bytes = std::string_view(data).substr(start->second, end - start->second);
            // Without a header the slice holds only the object, and it ends with the bytes.
            const ObjectText text = ObjectWithLongNumbersAsReals(bytes, std::nullopt, true);
            if (text.status == ObjectText::Status::Read) read = Parse(m_pdf, text.bytes, member);
        }
        // Every member is put in place, null where it cannot be read, so
        // that qpdf never reads this stream again.
        m_pdf.replaceObject(member, read ? *read : QPDFObjectHandle::newNull());
        // Only members that parse become Read; the rest stay Unreadable.
        if (read) m_members[member] = Outcome::Read;
    }
}

}  // namespace pdfkit
