#include "SignatureFile.h"

#include "FileBytes.h"
#include "FileReplace.h"

#include <QFile>

namespace quorvix {
namespace {

constexpr std::string_view kSignatureWord = "signature";
// The word, two skipped characters and at least ten of the record.
constexpr std::size_t kMinSignatureFileText = 21;
// The cipher's block, of which a record holds whole ones.
constexpr std::size_t kRecordBlockBytes = 8;

// Whether the base64 text holds whole blocks: whole groups of four, the
// padding only at the end. Characters outside base64 (the line breaks) are
// passed over, as the library passes over them.
bool HoldsWholeBlocks(std::string_view record)
{
    std::size_t characters = 0;
    std::size_t padding = 0;
    for (const char c : record) {
        const bool digit =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            ++padding;
        } else if (!digit) {
            continue;
        } else if (padding > 0) {
            return false;  // data after the padding
        }
        ++characters;
    }
    if (characters == 0 || characters % 4 != 0 || padding > 2) return false;
    return (characters / 4 * 3 - padding) % kRecordBlockBytes == 0;
}

}  // namespace

SignatureFileContent ParseSignatureFile(std::string_view bytes)
{
    using Status = SignatureFileContent::Status;
    if (bytes.empty()) return {Status::Empty, {}};
    if (bytes.size() > kMaxSignatureFileBytes) return {Status::NotValid, {}};
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    if (text.size() < kMinSignatureFileText || text.substr(0, kSignatureWord.size()) != kSignatureWord)
        return {Status::NotValid, {}};
    const std::string_view record = text.substr(kSignatureFileHeader.size());
    if (!HoldsWholeBlocks(record)) return {Status::Incomplete, {}};
    return {Status::Record, std::string(record)};
}

SignatureFileContent ReadSignatureFile(const QString& path)
{
    using Status = SignatureFileContent::Status;
    const std::string name = QFile::encodeName(path).toStdString();
    OutsideFileError error = OutsideFileError::None;
    {
        std::int64_t size = 0;
        const FileDescriptor probe = OpenRegularFile(name, std::int64_t(kMaxSignatureFileBytes), &error, &size);
        if (error == OutsideFileError::TooLarge) return {Status::NotValid, {}};
        if (!probe.IsOpen()) return {};
        if (size == 0) return {Status::Empty, {}};
    }
    std::string bytes;
    if (!ReadFileBytes(name, std::int64_t(kMaxSignatureFileBytes), bytes)) return {};
    return ParseSignatureFile(bytes);
}

bool WriteSignatureFile(const QString& path, const QString& record)
{
    const std::string bytes = std::string(kSignatureFileHeader) + record.toUtf8().toStdString();
    return !ReplaceFile(QFile::encodeName(path).toStdString(), bytes);
}

}  // namespace quorvix
