// The signature record queries: counting, reading and validating the records
// of a document without changing it.
#include "ExportArguments.h"
#include "ExportFrame.h"
#include "ExportGuard.h"
#include "RecordCarryOver.h"
#include "RecordFields.h"
#include "SignatureRecord.h"
#include "SignatureTag.h"
#include "varnodoc/varnodoc.h"

#include "pdfkit/Kit.h"

#include <optional>

namespace varnodoc {
namespace {

// The one result text of the three text queries; the host copies it at once.
std::string& QueryResultText()
{
    // A single buffer is shared by every query. Each call overwrites it, so a returned pointer
    // holds only until the next query.
    static std::string text;
    return text;
}

struct QueryArguments {
    std::string path;
    int record = 0;
    std::string password;
    std::string keyPath;
};

std::optional<QueryArguments> ReadQueryArguments(const char* pdf, int record, const char* password, const char* keyFile)
{
    auto path = PathArgument(pdf);
    auto pass = TextArgument(password);
    auto key = TextArgument(keyFile);
    // If any argument cannot be read, the whole query fails.
    if (!path || !pass || !key) return std::nullopt;
    return QueryArguments{*path, record, *pass, *key};
}

// The value of the entry Signature<record>; nullopt when the document cannot
// be opened. The record number is read as unsigned, so 0 and negative numbers
// name entries that never exist.
std::optional<std::string> ReadRecordEntry(const QueryArguments& args)
{
    pdfkit::Kit kit;
    // With this policy, failures come back as -1 handles instead of exceptions, which the checks
    // below rely on.
    kit.SetParameter("errorpolicy", "return");
    const int document = kit.OpenPdiDocument(args.path, PasswordOpenOptions(args.password));
    if (document == -1) return std::nullopt;
    std::string value = kit.GetPdiParameter("/Info/" + RecordKey(unsigned(args.record)), document, -1, 0);
    // The document stays open only for this one read. The value is returned even when it is empty.
    kit.ClosePdi(document);
    return value;
}

enum class RecordField { Date, Biodata, Checksum };

const char* QueryRecordField(const char* pdf, int record, const char* password, const char* keyFile, RecordField field)
{
    std::string& result = QueryResultText();
    // Clearing first makes any early failure return an empty string.
    result.clear();
    RunExport(0, StandardBoxText, [&] {
        const auto args = ReadQueryArguments(pdf, record, password, keyFile);
        if (!args) return 0;
        const auto entry = ReadRecordEntry(*args);
        if (!entry) return 0;
        const OpenedRecord opened = OpenRecord(*entry, args->keyPath);
        if (opened.outcome != RecordOutcome::Opened) {
            // The record's outcome text is returned in place of the field, through the same
            // pointer.
            result = opened.OutcomeText();
            return 0;
        }
        switch (field) {
            case RecordField::Date:
                result = PickSignatureDate(opened.plaintext);
                break;
            case RecordField::Biodata:
                result = PickSignatureBiodata(opened.plaintext);
                break;
            case RecordField::Checksum:
                result = PickSignatureChecksum(opened.plaintext);
                break;
        }
        return 1;
    });
    // RunExport's result is ignored; the caller gets the text either way.
    return result.c_str();
}

// The 25-character tag of a MakeSignatureTag result ("<kind>::<tag>,<key>").
std::string TagOf(const std::string& madeTag)
{
    std::string_view tag(madeTag);
    // The text is cut at the first ',' to drop the key, then everything up to and including "::"
    // is removed. "kind::ABC,key" gives "ABC".
    tag = tag.substr(0, tag.find(','));
    const auto separator = tag.find("::");
    if (separator != std::string_view::npos) tag.remove_prefix(separator + 2);
    return std::string(tag);
}

}  // namespace
}  // namespace varnodoc

using namespace varnodoc;

VARNODOC_API int GetSignaturesCount(const char* pdf, const char* password)
{
    // -1 marks bad arguments or a document that cannot be opened, so a document without records
    // still reports 0.
    return RunExport(-1, StandardBoxText, [&] {
        const auto path = PathArgument(pdf);
        const auto pass = TextArgument(password);
        if (!path || !pass) return -1;
        pdfkit::Kit kit;
        kit.SetParameter("errorpolicy", "return");
        const int document = kit.OpenPdiDocument(*path, PasswordOpenOptions(*pass));
        if (document == -1) return -1;
        // Counting stops at the first missing or short record, so records after a gap are not
        // counted.
        const int count = int(ReadCarriedRecords(kit, document).size());
        kit.ClosePdi(document);
        return count;
    });
}

VARNODOC_API int IsDocumentSigned(const char* pdf)
{
    return RunExport(0, StandardBoxText, [&] {
        const auto path = PathArgument(pdf);
        if (!path) return 0;
        pdfkit::Kit kit;
        kit.SetParameter("errorpolicy", "return");
        // The document is opened without password options, and a failed open reports 0.
        const int document = kit.OpenPdiDocument(*path, "");
        if (document == -1) return 0;
        // A first record is there exactly when the records carried from the
        // document are not none.
        const bool signedDocument = !ReadCarriedRecords(kit, document).empty();
        kit.ClosePdi(document);
        return signedDocument ? 1 : 0;
    });
}

VARNODOC_API const char* GetSignatureDate(const char* pdf, int record, const char* password, const char* keyFile)
{
    return QueryRecordField(pdf, record, password, keyFile, RecordField::Date);
}

VARNODOC_API const char* GetSignatureBiodata(const char* pdf, int record, const char* password, const char* keyFile)
{
    return QueryRecordField(pdf, record, password, keyFile, RecordField::Biodata);
}

VARNODOC_API const char* GetSignatureChecksum(const char* pdf, int record, const char* password, const char* keyFile)
{
    return QueryRecordField(pdf, record, password, keyFile, RecordField::Checksum);
}

VARNODOC_API int IsSignatureValid(const char* pdf, int record, const char* password, const char* keyFile)
{
    return RunExport(0, StandardBoxText, [&] {
        const auto args = ReadQueryArguments(pdf, record, password, keyFile);
        if (!args) return 0;
        const auto entry = ReadRecordEntry(*args);
        if (!entry) return 0;
        const OpenedRecord opened = OpenRecord(*entry, args->keyPath);
        if (opened.outcome != RecordOutcome::Opened) {
            // A missing record leaves the shared text as it was. Other failures store their
            // outcome text there, while the int result is 0 either way.
            if (opened.outcome != RecordOutcome::NoRecord) QueryResultText() = opened.OutcomeText();
            return 0;
        }
        const std::string stored = PickSignatureChecksum(opened.plaintext);
        // The checksum is recomputed from the record's tagged text with the key path. It is
        // reduced to its bare tag so it compares like for like with the stored checksum.
        const std::string recomputed =
            TagOf(MakeSignatureTag(SignatureTaggedText(opened.plaintext), std::string_view(args->keyPath)));
        return SignatureTagsMatch(stored, recomputed) ? 1 : 0;
    });
}
