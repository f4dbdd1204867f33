#include "SignatureFile.h"

#include "FileBytes.h"
#include "FileReplace.h"

#include <QFile>

namespace quorvix {
namespace {

constexpr std::string_view kSignatureWord = "signature";
// The word, two skipped characters and at least ten of the record.
constexpr std::size_t kMinSignatureFileText = 21;

}  // namespace

SignatureFileContent ParseSignatureFile(std::string_view bytes)
{
    using Status = SignatureFileContent::Status;
    if (bytes.size() > kMaxSignatureFileBytes) return {Status::NotValid, {}};
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    if (text.size() < kMinSignatureFileText || text.substr(0, kSignatureWord.size()) != kSignatureWord)
        return {Status::NotValid, {}};
    return {Status::Record, std::string(text.substr(kSignatureFileHeader.size()))};
}

SignatureFileContent ReadSignatureFile(const QString& path)
{
    using Status = SignatureFileContent::Status;
    const std::string name = QFile::encodeName(path).toStdString();
    OutsideFileError error = OutsideFileError::None;
    {
        const FileDescriptor probe = OpenRegularFile(name, std::int64_t(kMaxSignatureFileBytes), &error);
        if (error == OutsideFileError::TooLarge) return {Status::NotValid, {}};
        if (!probe.IsOpen()) return {};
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
