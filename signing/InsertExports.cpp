// InsertText and InsertImage: the export frame plus text lines or a picture
// on the target page.
#include "ExportArguments.h"
#include "ExportFrame.h"
#include "ExportGuard.h"
#include "InsertLayout.h"
#include "varnodoc/varnodoc.h"

#include "pdfkit/Kit.h"

#include <cmath>

using namespace varnodoc;

namespace {

constexpr const char* kFontMessage =
    "Selected font is not valid font for PDF documents.\nPlease select another font from the Settings dialog.";

std::string TextBoxText(const std::string& standardText)
{
    return standardText.find("load_font") != std::string::npos ? kFontMessage : standardText;
}

// Both exports: empty begin and open options, the caller's author, one page edited.
RewriteRequest PageEditRequest(const std::string& input, const std::string& output, const std::string& author, int page)
{
    RewriteRequest request;
    request.input = input;
    request.output = output;
    request.author = author;
    request.targetPage = page;
    return request;
}

int PageHeight(pdfkit::Kit& kit, int document, int page)
{
    return TruncatedPoints(kit.GetPdiValue("height", document, page, 0));
}

}  // namespace

VARNODOC_API int InsertText(const char* input, const char* output, int left, int top, int /*right*/, int /*bottom*/,
                            const char* fontName, int pointSize, int bold, int italic, COLORREF_T color, int page,
                            const char* text, const char* author)
{
    return RunExport(0, TextBoxText, [&] {
        auto in = PathArgument(input);
        auto out = PathArgument(output);
        auto who = AuthorArgument(author);
        auto face = TextArgument(fontName);
        auto words = TextArgument(text);
        if (!in || !out || !who || !face || !words) return 0;
        // The box's right and bottom edges neither clip nor wrap the text.
        const TextPosition position = TextPositionOf(left, top, pointSize);
        const std::string options = TextFitOptions(color);
        const std::string font = TextFontName(*face, bold, italic);

        RewriteRequest request = PageEditRequest(*in, *out, *who, page);
        request.onTargetPage = [&](pdfkit::Kit& kit, int document, int pageHandle) {
            const int height = PageHeight(kit, document, pageHandle);
            // A face that is not installed is written in the nearest one the
            // system offers. A face the kit finds but may not embed leaves the
            // page without text; only a system without any font throws, and
            // the font message tells the user to choose another.
            const int handle = kit.LoadFont(font, "auto", "");
            if (handle == -1) return;
            kit.SetFont(handle, pointSize);
            for (const TextLine& line : TextLinesOf(*words, pointSize))
                kit.FitTextLine(line.text, position.x, static_cast<double>(height) - position.t - line.offset, options);
        };
        return RunRewrite(request);
    });
}

VARNODOC_API int InsertImage(const char* input, const char* output, const char* picture, int gifMask, int left, int top,
                             int width, int height, int page, const char* author)
{
    return RunExport(0, StandardBoxText, [&] {
        auto in = PathArgument(input);
        auto out = PathArgument(output);
        auto file = PathArgument(picture);
        auto who = AuthorArgument(author);
        if (!in || !out || !file || !who) return 0;
        const ImageBox box = ImageBoxOf(width, height);
        const std::string options = ImageFitOptions(box);

        bool pictureMissing = false;
        RewriteRequest request = PageEditRequest(*in, *out, *who, page);
        request.onTargetPage = [&](pdfkit::Kit& kit, int document, int pageHandle) {
            const int pageHeight = PageHeight(kit, document, pageHandle);
            const int image = gifMask ? kit.LoadImage("gif", *file, "mask") : kit.LoadImage("auto", *file, "");
            if (image == -1) {
                // A failure writes nothing: the caller's output, which may be
                // the input itself, stays as it was.
                pictureMissing = true;
                return;
            }
            const double x = std::trunc(left * quorvix::kPointsPerInch * quorvix::kInchesPerMm);
            const double t = std::trunc(top * quorvix::kPointsPerInch * quorvix::kInchesPerMm);
            const double y = std::trunc((pageHeight - t) - box.height);
            kit.FitImage(image, x, y, options);
            kit.CloseImage(image);
        };
        request.complete = [&] { return !pictureMissing; };
        return RunRewrite(request);
    });
}
