#pragma once
// Signature records travel with the document: every rewrite reads
// Signature1, Signature2, ... from its input up to the first entry that is
// missing or too short to be a record, and writes them back under the same
// names and in the same order.
#include <string>
#include <vector>

namespace pdfkit {
class Kit;
}

namespace varnodoc {

inline constexpr int kMaxRecords = 99;
// A value of this many characters or fewer is no record; it ends the list.
inline constexpr std::size_t kShortRecordChars = 5;
inline constexpr const char* kRecordKeyFormat = "Signature%u";

using CarriedRecords = std::vector<std::string>;

std::string RecordKey(unsigned number);  // "Signature<number>"
CarriedRecords ReadCarriedRecords(pdfkit::Kit& kit, int document);
void WriteCarriedRecords(pdfkit::Kit& kit, const CarriedRecords& records);

// The user's own description of the document (title, subject, keywords and
// when it was made) is theirs, not ours: every rewrite keeps it. Empty
// entries are not carried. Creator, Author and Producer stay the export's.
inline constexpr const char* kCarriedInfoKeys[] = {"Title", "Subject", "Keywords", "CreationDate"};

struct CarriedInfoEntry {
    std::string key;
    std::string value;
};
using CarriedInfo = std::vector<CarriedInfoEntry>;

CarriedInfo ReadCarriedInfo(pdfkit::Kit& kit, int document);
void WriteCarriedInfo(pdfkit::Kit& kit, const CarriedInfo& info);

}  // namespace varnodoc
