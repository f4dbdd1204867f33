#pragma once
// Picking the fields of an opened document record (header line, "::", ink
// text, "::", kind, "::", tag). Damaged records give the results the queries
// have always given for them, so these rules are kept exactly.
#include "varnodoc/RecordTag.h"

#include <string>
#include <string_view>

namespace varnodoc {

// The header line: the text before the first "::", empty without one.
std::string PickSignatureDate(std::string_view plaintext);
// The ink text: the second field, empty when it is not followed by "::".
std::string PickSignatureBiodata(std::string_view plaintext);
// The stored tag: up to 25 characters after the third "::".
std::string PickSignatureChecksum(std::string_view plaintext);
// The text that sealing tagged: everything up to and including the "::" in
// front of the kind. The kind is looked for from the end, so a header line
// that happens to end like a kind does not move the cut.
std::string SignatureTaggedText(std::string_view plaintext);
// True when the two tags are equal once leading and trailing white space is
// dropped.
bool SignatureTagsMatch(std::string_view stored, std::string_view recomputed);

}  // namespace varnodoc
