#pragma once
// Protection by a master password: the option list that encrypts the output,
// the seal placeholder the desktop program later overwrites, and the test for
// a protected document.
#include <string>

namespace varnodoc {

inline constexpr const char* kDocumentHashKey = "DocumentHash";
// Written as a PDF name: names are never encrypted, so the seal written into
// these bytes later stands in clear text in a protected document too.
inline constexpr const char* kDocumentHashPlaceholder = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";

// The encryption keeps at most this many bytes of a password; a longer one
// would be cut without a word, so it is refused.
inline constexpr std::size_t kMaxMasterPasswordBytes = 127;
bool MasterPasswordFits(const std::string& password);

// "masterpassword={...} permissions={nomodify noassemble noannots noforms}
// optimize=true" for a password, "" for none (an unencrypted copy).
std::string ProtectionOptionList(const std::string& password);

// Encrypted, and opening it without a password does not give owner access.
// Never throws a kit error and never shows a box: every other failure (no
// file, no PDF, damaged) counts as not protected.
bool IsProtected(const std::string& path);

}  // namespace varnodoc
