#pragma once
// The export frame: what every export that rewrites a document does, in this
// order. Begin the output with the export's options; set Creator and Author;
// the export's own entries; open the input; read the page count; carry the
// input's own description (RecordCarryOver.h); read the carried records; the export's own preparations; write the
// records; copy every page, with the export's work on its target page; end the output.
//
// A failed begin, open or page open gives 0 without a box; a kit error thrown
// on the way leaves RunRewrite and is turned into the box and the failure
// result by RunExport (ExportGuard.h). Whatever ends an export with 0 ends it
// before the output is complete, so the output stays as it was.
#include "RecordCarryOver.h"

#include <functional>
#include <string>

namespace pdfkit {
class Kit;
}

namespace varnodoc {

inline constexpr const char* kCreator = "Zelvoran Signature API";

struct RewriteRequest {
    std::string input;
    std::string output;
    std::string beginOptions;
    std::string author;
    std::string openOptions;

    // Information entries of the export, set right after Creator and Author,
    // before the input is opened.
    std::function<void(pdfkit::Kit&)> setInfo;
    // The export's preparations once the input is open, before the carried
    // records are written (InsertInk adds its record after them).
    std::function<void(pdfkit::Kit&, int document, const CarriedRecords&)> prepare;
    std::function<void(pdfkit::Kit&, int document, const CarriedRecords&)> afterRecords;

    // Pages are counted from 1; a target outside the document edits nothing.
    int targetPage = 0;
    // Runs on every output page before the imported page is placed.
    std::function<void(pdfkit::Kit&)> beforeFit;
    // The export's work on its target page, after the page has been placed.
    std::function<void(pdfkit::Kit&, int document, int page)> onTargetPage;

    // What a page that cannot be opened does: end the export with 0, or go on
    // to end the document with that page still begun, which the kit refuses
    // (InsertInk's way).
    bool endDocumentAfterPageFailure = false;
};

// 1 when the output is complete, 0 when it could not be begun, the input or
// a page could not be opened. Throws
// pdfkit::KitError.
int RunRewrite(const RewriteRequest& request);

// The open option that hands a password to the kit, "" for no password.
std::string PasswordOpenOptions(const std::string& password);

}  // namespace varnodoc
