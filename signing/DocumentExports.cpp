// The plain re-save and the document protection exports, and the host's
// warning handler.
#include "DocumentAuthor.h"
#include "DocumentProtection.h"
#include "ExportArguments.h"
#include "ExportFrame.h"
#include "ExportGuard.h"
#include "varnodoc/varnodoc.h"

#include "pdfkit/Kit.h"

using namespace varnodoc;

VARNODOC_API int ChangeVersion(const char* input, const char* output, const char* version)
{
    // The failure result is 0, and a kit error shows its message unchanged in the warning box.
    return RunExport(0, StandardBoxText, [&] {
        auto in = PathArgument(input);
        auto out = PathArgument(output);
        // A null or empty version text is refused, though its contents go no further than this
        // check.
        if (!in || !out || !version || !*version) return 0;
        // The version text asks for nothing more: every output is written the same way.
        RewriteRequest request;
        request.input = *in;
        request.output = *out;
        request.beginOptions = "optimize=true";
        request.author = quorvix::kDocumentAuthor;
        return RunRewrite(request);
    });
}

VARNODOC_API int ProtectDocument(const char* input, const char* output, const char* masterPassword)
{
    return RunExport(0, StandardBoxText, [&] {
        auto in = PathArgument(input);
        auto out = PathArgument(output);
        auto password = TextArgument(masterPassword);
        // An empty password passes this check and gives an empty option list, so the copy is
        // written unencrypted but still carries the placeholder.
        if (!in || !out || !password || !MasterPasswordFits(*password)) return 0;
        RewriteRequest request;
        request.input = *in;
        request.output = *out;
        request.beginOptions = ProtectionOptionList(*password);
        request.author = quorvix::kDocumentAuthor;
        // The placeholder goes in as a name under the DocumentHash key, right after Creator and
        // Author and before the input is opened.
        request.setInfo = [](pdfkit::Kit& kit) { kit.SetInfoName(kDocumentHashKey, kDocumentHashPlaceholder); };
        return RunRewrite(request);
    });
}

VARNODOC_API int RemoveDocumentProtection(const char* input, const char* output, const char* password)
{
    return RunExport(0, StandardBoxText, [&] {
        auto in = PathArgument(input);
        auto out = PathArgument(output);
        auto pass = TextArgument(password);
        // An empty password is refused, so PasswordOpenOptions always gets text and the input is
        // always opened with a password option.
        if (!in || !out || !pass || pass->empty()) return 0;
        RewriteRequest request;
        request.input = *in;
        request.output = *out;
        request.author = quorvix::kDocumentAuthor;
        request.openOptions = PasswordOpenOptions(*pass);
        return RunRewrite(request);
    });
}

VARNODOC_API int IsDocumentProtected(const char* pdf)
{
    // With nullptr as the box rule, a kit error gives 0 and shows no warning box.
    return RunExport(0, nullptr, [&] {
        auto path = PathArgument(pdf);
        if (!path) return 0;
        return IsProtected(*path) ? 1 : 0;
    });
}

VARNODOC_API void SetWarningHandler(VarnodocWarningHandler handler)
{
    // Hands the handler straight to the warning box code; no body runs through RunExport here.
    SetWarningBoxHandler(handler);
}
