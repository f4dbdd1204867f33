// InsertInk: handwriting drawn onto one page of a copied document as curves,
// and, for signatures, a sealed record stored after the records the document
// already carries.
#include "ExportArguments.h"
#include "ExportFrame.h"
#include "ExportGuard.h"
#include "InkDrawing.h"
#include "InkStrokeReader.h"
#include "RecordCarryOver.h"
#include "SignatureRecord.h"
#include "varnodoc/varnodoc.h"

#include "pdfkit/Kit.h"

#include <cmath>
#include <limits>

namespace varnodoc {
namespace {

// The strokes of the last call stay until the next one; nothing reads them
// again, but the list keeps its blocks between calls.
CStrokeList& LibraryStrokes()
{
    static CStrokeList strokes(10);
    return strokes;
}

// A page side in whole points, truncated toward zero as the drawing has
// always measured it; absurd sizes saturate instead of overflowing.
int32_t WholePoints(double value)
{
    if (!(value > 0)) return 0;
    if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(std::trunc(value));
}

void Replay(pdfkit::ContentBuilder& page, const std::vector<PathOperation>& operations)
{
    for (const PathOperation& op : operations) {
        const auto& v = op.values;
        switch (op.kind) {
            case PathOperationKind::SetColor:
                page.SetColorRgb(pdfkit::PaintTarget::FillStroke, v[0], v[1], v[2]);
                break;
            case PathOperationKind::SetLineCap:
                page.SetLineCap(int(v[0]));
                break;
            case PathOperationKind::SetLineWidth:
                page.SetLineWidth(v[0]);
                break;
            case PathOperationKind::MoveTo:
                page.MoveTo(v[0], v[1]);
                break;
            case PathOperationKind::CurveTo:
                page.CurveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
                break;
            case PathOperationKind::Stroke:
                page.Stroke();
                break;
        }
    }
}

// Thrown from inside the frame to end the export with 0 and no output.
struct NoFreeRecordNumber {};

}  // namespace
}  // namespace varnodoc

using namespace varnodoc;

VARNODOC_API int InsertInk(const char* input, const char* output, int page, int recordFlag, const char* inkText,
                           const char* author, const char* header, const char* keyFile)
{
    return RunExport(0, StandardBoxText, [&] {
        const auto in = PathArgument(input);
        const auto out = PathArgument(output);
        const auto authorText = AuthorArgument(author);
        const auto ink = InkTextArgument(inkText);
        const auto headerText = TextArgument(header);
        const auto keyPath = TextArgument(keyFile);
        if (!in || !out || !authorText || !ink || !headerText || !keyPath) return 0;

        CStrokeList& strokes = LibraryStrokes();
        ReadInkStrokes(*ink, strokes);

        RewriteRequest request;
        request.input = *in;
        request.output = *out;
        request.author = *authorText;
        request.targetPage = page;
        request.endDocumentAfterPageFailure = true;

        std::string record;
        request.prepare = [&](pdfkit::Kit&, int, const CarriedRecords& carried) {
            if (recordFlag == 0) return;
            // Every number the readers look at is taken: a record stored as
            // Signature100 would never be seen again.
            if (carried.size() >= kMaxRecords) throw NoFreeRecordNumber{};
            // The ink text exactly as received, not rebuilt from the strokes.
            record = SealDocumentRecord(*headerText, *ink, *keyPath);
        };
        request.afterRecords = [&](pdfkit::Kit& kit, int, const CarriedRecords& carried) {
            if (!record.empty()) kit.SetInfo(RecordKey(unsigned(carried.size() + 1)), record);
            // Without a stroke no page is copied: the document is ended at once
            // and the kit refuses it, which the export reports as its failure.
            if (strokes.IsEmpty()) kit.EndDocument("");
        };
        request.onTargetPage = [&](pdfkit::Kit& kit, int document, int pdiPage) {
            const int32_t width = WholePoints(kit.GetPdiValue("width", document, pdiPage, 0));
            const int32_t height = WholePoints(kit.GetPdiValue("height", document, pdiPage, 0));
            pdfkit::ContentBuilder& content = kit.Page();
            content.SetColorRgb(pdfkit::PaintTarget::FillStroke, 0, 0, 0);
            Replay(content, DrawInkStrokes(strokes, width, height));
        };

        try {
            return RunRewrite(request);
        } catch (const NoFreeRecordNumber&) {
            return 0;
        }
    });
}
