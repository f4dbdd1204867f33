#include "SignatureWriter.h"

#include <QThread>

namespace quorvix {
namespace {

SigningPause& PauseRef()
{
    static SigningPause pause;
    return pause;
}

// One line through InsertText, framed like the ink: the output copy goes, a
// pause, the call, a pause, and the copy back on success. A failed line is
// simply missing.
void InsertLine(CSigningLibrary& library, CDocumentFiles& files, const SignatureRequest& request, int top,
                const QString& text)
{
    const SignatureLineSettings& s = request.m_lines;
    const MmRect& rc = request.m_rcSignature;
    files.RunEdit([&](const QString& input, const QString& output) {
        PauseSigning(100);
        const SigningInt result =
            library.InsertText(input, output, rc.left, top, rc.right, rc.bottom + 20, s.m_strSignFontFace,
                               s.m_nSignFontSize, s.m_bSignFontBold ? 1 : 0, s.m_bSignFontItalic ? 1 : 0,
                               s.m_crSignColor, request.m_nPage, text, kSigningAuthor);
        PauseSigning(100);
        return result;
    });
}

}  // namespace

void PauseSigning(int milliseconds)
{
    if (PauseRef())
        PauseRef()(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

SigningPause SetSigningPause(SigningPause pause)
{
    SigningPause previous = std::move(PauseRef());
    PauseRef() = std::move(pause);
    return previous;
}

bool HasLineBelow(const SignatureRequest& request)
{
    return request.m_lines.m_bInsertTimeStamp || request.m_lines.m_bInsertIdentificator;
}

QString LineBelowSignature(const SignatureRequest& request)
{
    if (request.m_lines.m_bInsertTimeStamp) return request.m_strTimeStampLine;
    if (request.m_lines.m_bInsertIdentificator) return request.m_lines.m_strSignatureID;
    return {};
}

SignatureOutcome WriteSignature(CSigningLibrary& library, CDocumentFiles& files, const SignatureRequest& request)
{
    const CDocumentFiles::EditResult ink = files.RunEdit([&](const QString& input, const QString& output) {
        PauseSigning(100);
        // The 1 asks the library to seal a record of the signature as well.
        const SigningInt result = library.InsertInk(input, output, request.m_nPage, 1, request.m_strInkText,
                                                    kSigningAuthor, request.m_strSigningHeader, request.m_strKeyFile);
        PauseSigning(100);
        return result;
    });
    if (ink == CDocumentFiles::EditResult::Skipped) return SignatureOutcome::NoInkExport;
    // Lines under a signature that is not there would vouch for nothing.
    if (ink == CDocumentFiles::EditResult::Failed) return SignatureOutcome::InkFailed;

    PauseSigning(200);
    if (HasLineBelow(request))
        InsertLine(library, files, request, request.m_rcSignature.bottom, LineBelowSignature(request));
    PauseSigning(200);
    if (request.m_lines.m_bInsertText)
        InsertLine(library, files, request, request.m_rcSignature.bottom + request.m_lines.m_nSignFontSize / 3,
                   request.m_lines.m_strSignatureText);
    return SignatureOutcome::Signed;
}

}  // namespace quorvix
