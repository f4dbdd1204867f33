#include "SignatureWriter.h"

#include "DocumentAuthor.h"
#include "MessageBox.h"
#include "Modal.h"
#include "ProgramFolder.h"

#include <QDir>

#include <QThread>

#include <memory>

namespace quorvix {
namespace {

// The message that names the lines a signature went in without, the names
// of the lines and the word that joins the last two.
const QString kMissingLines = QStringLiteral("SL1");
const QString kTimeStampLine = QStringLiteral("SL2");
const QString kIdentifierLine = QStringLiteral("SL3");
const QString kCustomTextLine = QStringLiteral("SL4");
const QString kLinesJoinedBy = QStringLiteral("SL5");
// No key file beside the program: the signature cannot be sealed.
const QString kNoKeyFile = QStringLiteral("VD60");

class SleepingPause final : public ISigningPause {
public:
    void Pause(int milliseconds) override { QThread::msleep(static_cast<unsigned long>(milliseconds)); }
};

// One line through InsertText, framed like the ink: a pause, the call, a
// pause.
EditWrite LineWrite(const SignatureRequest& request, int top, const QString& text)
{
    return [&request, top, text](CSigningLibrary& library, const QString& input, const QString& output) {
        const SignatureLineSettings& s = request.m_lines;
        const MmRect& rc = request.m_rcSignature;
        PauseSigning(100);
        const SigningInt result =
            library.InsertText(input, output, rc.left, top, rc.right, rc.bottom + 20, s.m_strSignFontFace,
                               s.m_nSignFontSize, s.m_bSignFontBold ? 1 : 0, s.m_bSignFontItalic ? 1 : 0,
                               s.m_crSignColor, request.m_nPage, text, kDocumentAuthor);
        PauseSigning(100);
        return result;
    };
}

// The text of the box that names the lines a signature went in without;
// empty when none is missing.
QString MissingLinesMessage(const QStringList& missingLines, const MessageTextOf& textOf)
{
    if (missingLines.isEmpty()) return {};
    QStringList named;
    for (const QString& line : missingLines) named << textOf(line);
    const QString what = named.size() == 1 ? named.front()
                                           : named.mid(0, named.size() - 1).join(QStringLiteral(", ")) + ' ' +
                                                 textOf(kLinesJoinedBy) + ' ' + named.back();
    return FillIn(textOf(kMissingLines), what);
}

}  // namespace

ISigningPause& ISigningPause::Production()
{
    static SleepingPause pause;
    return pause;
}

void PauseSigning(int milliseconds)
{
    Seam<ISigningPause>::Get().Pause(milliseconds);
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

std::optional<DocumentEdit> MakeSignatureEdit(SignatureRequest request, SignatureStamp stamp, SignatureWarning warn,
                                              MessageTextOf textOf)
{
    // Without a key file the library still seals a record, one that no key
    // ever opens: the signature would vouch for nothing. The strokes stay
    // with the caller for another try.
    if (request.m_strKeyFile.isEmpty()) {
        if (warn) warn(FillIn(textOf(kNoKeyFile), QDir::toNativeSeparators(QDir(win::ProgramFolder()).absolutePath())));
        return std::nullopt;
    }
    // The edit's steps share the request: the stamp fills its lines before
    // the ink is written.
    struct State {
        SignatureRequest request;
        SignatureStamp stamp;
        SignatureWarning warn;
        MessageTextOf textOf;
    };
    auto state =
        std::make_shared<State>(State{std::move(request), std::move(stamp), std::move(warn), std::move(textOf)});
    DocumentEdit edit;
    edit.m_kind = EditKind::Signature;
    if (state->stamp) edit.m_prepare = [state] { state->stamp(state->request); };
    edit.m_write = [state](CSigningLibrary& library, const QString& input, const QString& output) {
        const SignatureRequest& r = state->request;
        PauseSigning(100);
        // The 1 asks the library to seal a record of the signature as well.
        const SigningInt result = library.InsertInk(input, output, r.m_nPage, 1, r.m_strInkText, kDocumentAuthor,
                                                    r.m_strSigningHeader, r.m_strKeyFile);
        PauseSigning(100);
        return result;
    };
    // Lines under a signature that is not there would vouch for nothing.
    edit.m_writeMore = [state](const EditStage& stage) {
        const SignatureRequest& r = state->request;
        QStringList missingLines;
        PauseSigning(200);
        if (HasLineBelow(r) && !stage(LineWrite(r, r.m_rcSignature.bottom, LineBelowSignature(r))))
            missingLines << (r.m_lines.m_bInsertTimeStamp ? kTimeStampLine : kIdentifierLine);
        PauseSigning(200);
        if (r.m_lines.m_bInsertText &&
            !stage(LineWrite(r, r.m_rcSignature.bottom + r.m_lines.m_nSignFontSize / 3, r.m_lines.m_strSignatureText)))
            missingLines << kCustomTextLine;
        // The signature itself is sound and stays; the user must know that
        // what was to vouch for it beside the ink is not on the page.
        if (!missingLines.isEmpty() && state->warn) state->warn(MissingLinesMessage(missingLines, state->textOf));
    };
    return edit;
}

SignatureOutcome WriteSignature(CQuorvixDocument& document, SignatureRequest request, const SignatureStamp& stamp,
                                QWidget* owner, const MessageTextOf& textOf)
{
    const std::optional<DocumentEdit> edit = MakeSignatureEdit(
        std::move(request), stamp,
        [owner](const QString& text) { QuorvixMessageBox(owner, text, win::MB_OK | win::MB_ICONWARNING); }, textOf);
    if (!edit) return SignatureOutcome::NoKeyFile;
    switch (document.Apply(*edit)) {
        case EditOutcome::Refused:
            return SignatureOutcome::Refused;
        case EditOutcome::NoLibrary:
        case EditOutcome::Skipped:
            return SignatureOutcome::NoInkExport;
        case EditOutcome::Failed:
            return SignatureOutcome::InkFailed;
        case EditOutcome::Applied:
            return SignatureOutcome::Signed;
    }
    return SignatureOutcome::InkFailed;
}

}  // namespace quorvix
