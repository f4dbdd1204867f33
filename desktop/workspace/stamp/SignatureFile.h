#pragma once
// Signature files (".vrk"): a signature kept outside any document, to be
// loaded into the signature window of another. The file is the word
// "signature", a CR LF and then the record the signing library sealed, as
// the library returned it, with no length or terminator after it.
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvix {

// The first bytes of every signature file.
inline constexpr std::string_view kSignatureFileHeader = "signature\r\n";
// A signature of a few hundred points seals into some kilobytes; a larger
// file is no signature file.
inline constexpr std::size_t kMaxSignatureFileBytes = std::size_t(1) << 20;

// What reading a signature file found.
struct SignatureFileContent {
    enum class Status {
        Unreadable,  // cannot be opened or read, or no regular file
        Empty,       // no byte at all
        NotValid,    // too short or too long, or not beginning with "signature"
        Incomplete,  // the record is cut short or damaged: no key could open it
        Record,      // m_record holds the sealed record
    };
    Status m_status = Status::Unreadable;
    std::string m_record;
};

// The record in a signature file's bytes: the text up to the first zero
// byte, which must hold at least 21 characters and begin with "signature";
// the two characters after the word are skipped whatever they are. The
// library writes a record as base64 of whole 8-byte cipher blocks; a record
// of another length was cut or damaged, which no key mends.
SignatureFileContent ParseSignatureFile(std::string_view bytes);
// The file at path, read whole and parsed.
SignatureFileContent ReadSignatureFile(const QString& path);

// Writes header and record through a new file renamed over the target, so
// an existing file stays whole when writing fails; false then.
bool WriteSignatureFile(const QString& path, const QString& record);

}  // namespace quorvix
