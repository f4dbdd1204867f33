// Signature file encryption: a signature kept outside any document, sealed
// and opened as a record whose tag covers the text alone. Both exports work on
// texts only; neither touches a PDF or shows a box.
#include "ExportArguments.h"
#include "FormatTables.h"
#include "SignatureRecord.h"
#include "SignatureTag.h"
#include "varnodoc/OutcomeTexts.h"
#include "varnodoc/varnodoc.h"

#include <algorithm>
#include <string>

namespace {

// The signature-file result text: valid until the next call of either export.
std::string& SignatureFileResult()
{
    static std::string result;
    return result;
}

std::string_view OrEmpty(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

std::string DecryptFileRecord(std::string_view record, std::string_view keyPath)
{
    const varnodoc::OpenedRecord opened = varnodoc::OpenRecord(record, keyPath);
    if (opened.outcome != varnodoc::RecordOutcome::Opened) return std::string(opened.OutcomeText());
    const std::string& plain = opened.plaintext;
    const std::size_t separator = plain.find(varnodoc::kFieldSeparator);
    if (separator == std::string::npos) return std::string(varnodoc::kCannotDecryptText);
    const std::string text = plain.substr(0, separator);
    std::string expected = varnodoc::MakeSignatureTag(text, keyPath);
    expected.resize(std::min(expected.size(), expected.find(',')));
    const std::string_view rest = std::string_view(plain).substr(separator + varnodoc::kFieldSeparator.size());
    // Characters after the tag are not compared.
    if (!rest.starts_with(expected)) return std::string(varnodoc::kChecksumNotValidText);
    return text;
}

}  // namespace

VARNODOC_API const char* EncryptSignatureFile(const char* inkText, const char* keyFile)
{
    std::string& result = SignatureFileResult();
    try {
        result.clear();
        // A text no signature comes near is refused before it is sealed; it
        // gives the empty result, as running out of memory does.
        const auto ink = varnodoc::InkTextArgument(inkText ? inkText : "");
        if (!ink) return result.c_str();
        result = varnodoc::SealFileRecord(*ink, OrEmpty(keyFile));
    } catch (...) {
        result.clear();
    }
    return result.c_str();
}

VARNODOC_API const char* DecryptSignatureFile(const char* record, const char* keyFile)
{
    std::string& result = SignatureFileResult();
    try {
        result.clear();
        result = DecryptFileRecord(OrEmpty(record), OrEmpty(keyFile));
    } catch (...) {
        result.clear();
    }
    return result.c_str();
}
