/*
 * Copies Signature<n> records and the listed Info entries from an opened input document into the
 * document the kit writes. Values are read with GetPdiParameter and written with SetInfo. The read
 * functions need an open document handle. WriteCarriedRecords numbers the records from 1 in vector
 * order, so they come back under the names they were read from.
 */
#include "RecordCarryOver.h"

#include "pdfkit/Kit.h"

#include <cstdio>

namespace varnodoc {
namespace {

std::size_t Utf8Characters(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

std::string RecordKey(unsigned number)
{
    char key[32];
    std::snprintf(key, sizeof key, kRecordKeyFormat, number);
    return key;
}

CarriedRecords ReadCarriedRecords(pdfkit::Kit& kit, int document)
{
    CarriedRecords records;
    for (unsigned n = 1; n <= kMaxRecords; ++n) {
        std::string value = kit.GetPdiParameter("/Info/" + RecordKey(n), document, -1, 0);
        // Reading stops at the first short or missing value. When Signature2 is short, Signature3
        // is never read.
        if (Utf8Characters(value) <= kShortRecordChars) break;
        records.push_back(std::move(value));
    }
    return records;
}

void WriteCarriedRecords(pdfkit::Kit& kit, const CarriedRecords& records)
{
    for (std::size_t i = 0; i < records.size(); ++i) kit.SetInfo(RecordKey(static_cast<unsigned>(i + 1)), records[i]);
}

CarriedInfo ReadCarriedInfo(pdfkit::Kit& kit, int document)
{
    CarriedInfo info;
    for (const char* key : kCarriedInfoKeys) {
        std::string value = kit.GetPdiParameter(std::string("/Info/") + key, document, -1, 0);
        // Empty values are skipped, so the output keeps the export's own entry for that key.
        if (!value.empty()) info.push_back({key, std::move(value)});
    }
    return info;
}

void WriteCarriedInfo(pdfkit::Kit& kit, const CarriedInfo& info)
{
    for (const CarriedInfoEntry& entry : info) kit.SetInfo(entry.key, entry.value);
}

}  // namespace varnodoc
