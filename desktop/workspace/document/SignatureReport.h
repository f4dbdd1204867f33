#pragma once
// The signature report of Validate Signatures: for each signature record of
// a document its number, the date line sealed with it, its security tag and
// whether its data is unchanged, built from the signing library's queries.
#include "SigningLibrary.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorvix {

// The labels and messages of the report by message key (VD9 to VD15, VD67,
// VD68), in the interface language.
using ReportText = std::function<QString(const QString& key)>;

// Puts the number in place of the pattern's first "%i" or "%d"; every other
// character, a further '%' sequence included, is copied as it stands, so a
// translated pattern can show nothing but the number.
QString FormatOneInteger(const QString& pattern, int number);

struct SignatureReport {
    // False when the library could not read the document (the text then
    // says so): for a protected one, the password was wrong.
    bool m_bReadable = true;
    QString m_strText;
};

// The report for the document at pdf, read with the password ("" for an
// unprotected document) and the key file. None when the library cannot
// count signatures at all (the command then shows nothing); VD9 alone when
// there is no signature, VD68 alone when the library cannot read the
// document. A record the key at hand cannot open gets VD67 in place of its
// lines; a missing query export only leaves its line out of every block.
std::optional<SignatureReport> BuildSignatureReport(CSigningLibrary& library, const QString& pdf,
                                                    const QString& password, const QString& keyFile,
                                                    const ReportText& text);

}  // namespace quorvix
