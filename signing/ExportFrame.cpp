/*
 * Runs the shared rewrite on one kit object: begin the output, set information, open the input,
 * carry the records, copy every page and end. The request's optional hooks are called at fixed
 * points along the way.
 */
#include "ExportFrame.h"

#include "pdfkit/Kit.h"

namespace varnodoc {
namespace {

// false when a page could not be opened.
bool CopyPages(pdfkit::Kit& kit, int document, int pageCount, const RewriteRequest& request)
{
    for (int p = 1; p <= pageCount; ++p) {
        // The size is a placeholder: "adjustpage" gives the page its own.
        kit.BeginPageExt(20, 20, "");
        if (request.beforeFit) request.beforeFit(kit);
        int page = kit.OpenPdiPage(document, p, "");
        // Returns with the page still begun; RunRewrite decides whether to end the document
        // anyway.
        if (page == -1) return false;
        kit.FitPdiPage(page, 0, 0, "adjustpage");
        // A target of 0, or one beyond pageCount, never matches p, so onTargetPage never runs.
        if (p == request.targetPage && request.onTargetPage) request.onTargetPage(kit, document, page);
        kit.ClosePdiPage(page);
        kit.EndPageExt("");
    }
    return true;
}

}  // namespace

int RunRewrite(const RewriteRequest& request)
{
    pdfkit::Kit kit;
    kit.SetParameter("errorpolicy", "return");
    if (kit.BeginDocument(request.output, request.beginOptions) == -1) return 0;
    kit.SetInfo("Creator", kCreator);
    kit.SetInfo("Author", request.author);
    if (request.setInfo) request.setInfo(kit);

    int document = kit.OpenPdiDocument(request.input, request.openOptions);
    if (document == -1) return 0;
    // The count read from the page tree drives CopyPages; a count of 0 copies nothing.
    int pageCount = static_cast<int>(kit.GetPdiValue("/Root/Pages/Count", document, -1, 0));

    WriteCarriedInfo(kit, ReadCarriedInfo(kit, document));
    CarriedRecords records = ReadCarriedRecords(kit, document);
    if (request.prepare) request.prepare(kit, document, records);
    WriteCarriedRecords(kit, records);
    if (request.afterRecords) request.afterRecords(kit, document, records);

    if (!CopyPages(kit, document, pageCount, request) && !request.endDocumentAfterPageFailure) return 0;
    // The kit drops an output it was not asked to end.
    if (request.complete && !request.complete()) return 0;
    // The output is ended only after complete agrees, and ClosePdi comes after that, once every
    // page has been copied from the input.
    kit.EndDocument("");
    kit.ClosePdi(document);
    return 1;
}

std::string PasswordOpenOptions(const std::string& password)
{
    // For the password abc, the option is "password " followed by the braced form of abc.
    return password.empty() ? std::string() : "password " + pdfkit::BracedString(password);
}

}  // namespace varnodoc
