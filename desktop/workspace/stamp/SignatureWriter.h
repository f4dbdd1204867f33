#pragma once
// Writes an accepted signature into the document, as one edit of its one
// edit path: the ink with its sealed record through InsertInk, then the
// time-stamp or identificator line below it and the custom text through
// InsertText. The lines belong to the signature, so they are written only
// once its ink is in the document.
#include "LanguageTexts.h"
#include "PageMillimetres.h"
#include "QuorvixDocument.h"
#include "Seam.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace quorvix {

// The settings that say which lines a signature gets and how they look.
struct SignatureLineSettings {
    bool m_bInsertTimeStamp = true;
    bool m_bInsertIdentificator = false;
    bool m_bInsertText = false;
    QString m_strSignatureID;
    QString m_strSignatureText;
    QString m_strSignFontFace = QStringLiteral("Arial");
    int m_nSignFontSize = 8;
    bool m_bSignFontBold = false;
    bool m_bSignFontItalic = false;
    uint32_t m_crSignColor = 0xFF0000;
};

struct SignatureRequest {
    QString m_strInkText;
    QString m_strSigningHeader;
    QString m_strTimeStampLine;
    QString m_strKeyFile;
    int m_nPage = 1;       // counted from 1
    MmRect m_rcSignature;  // millimetres from the page's top left corner
    SignatureLineSettings m_lines;
};

enum class SignatureOutcome {
    NoKeyFile,    // no key file to seal the record with: the user was told, nothing was written
    Refused,      // the document is protected: the user was told, nothing was written
    NoInkExport,  // the library or InsertInk is missing: nothing was written
    InkFailed,    // InsertInk returned 0 or threw: the working copy is as it was
    Signed,       // the ink and its record are in the working copy
};

// The waits around each library call and between the stages: a sleep in
// production; tests shorten them.
class ISigningPause {
public:
    virtual ~ISigningPause() = default;
    virtual void Pause(int milliseconds) = 0;
    static ISigningPause& Production();
};
// One such wait, through the seam.
void PauseSigning(int milliseconds);

// Whether the signature gets a line below it, and its text: the time stamp,
// else the identificator (empty when that is empty).
bool HasLineBelow(const SignatureRequest& request);
QString LineBelowSignature(const SignatureRequest& request);

// Fills the header and the time-stamp line of a request once the document
// has taken the signature.
using SignatureStamp = std::function<void(SignatureRequest& request)>;

// Shows the text that names the lines a signature went in without.
using SignatureWarning = std::function<void(const QString& text)>;

// What a signature written now needs beside its ink and its place: how its
// lines look, the key file that seals its record, where its time stamp comes
// from, and how a missing line is told, in which language.
struct SignatureSigning {
    SignatureLineSettings m_lines;
    QString m_strKeyFile;
    SignatureStamp m_stamp;
    SignatureWarning m_warn;
    MessageTextOf m_textOf = &BuiltInMessage;
};

// The signature as one edit of the document's one edit path: the ink with
// its sealed record, then its lines. The edit holds all it needs, so it may
// outlive request. stamp (when given) runs only for a signature the document
// takes. A line that does not go in leaves the signature as it is; one
// warning through warn names what is missing, in the language of textOf.
// Without a key file there is no edit: warn names the key file and the
// folder it belongs in, and nothing reaches the document.
std::optional<DocumentEdit> MakeSignatureEdit(SignatureRequest request, SignatureStamp stamp, SignatureWarning warn,
                                              MessageTextOf textOf = &BuiltInMessage);

// The same edit applied at once. The document's protection guard comes
// first. A signed document has one snapshot more and counts as modified and
// signed. The warning box about missing lines lies over owner.
SignatureOutcome WriteSignature(CQuorvixDocument& document, SignatureRequest request, const SignatureStamp& stamp = {},
                                QWidget* owner = nullptr, const MessageTextOf& textOf = &BuiltInMessage);

}  // namespace quorvix
