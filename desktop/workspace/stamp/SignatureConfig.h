#pragma once
// The signing configuration: the places of a signing process as an XML file
// lists them. It is read line by line, not parsed as XML: each element stands
// on a line of its own, a start tag counts anywhere in its line, and its value
// runs from the tag to the next '<' on that line. Files written for earlier
// versions rely on exactly that, stray text and all.
#include "SignatureSlot.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvix {

// A configuration is a few hundred bytes; anything beyond this holds no slot.
inline constexpr std::size_t kMaxSignatureConfigBytes = std::size_t(1) << 20;

// The slots a configuration file's bytes describe, in the order the process
// signs them: by signature number (1 up to SignatureCount), and elements with
// the same number in file order. A slot is kept only with a width and a
// height above 0. Lines end at LF (one CR before it is dropped); a UTF-8 byte
// order mark is skipped. Time and memory stay linear in the size of the
// bytes, whatever SignatureCount says.
std::vector<SignatureSlot> ReadSignatureConfig(std::string_view bytes);

// The configuration file at path, read whole: nothing when it cannot be
// opened (or is no regular file), no slot when it is larger than a
// configuration ever is.
std::optional<std::vector<SignatureSlot>> LoadSignatureConfig(const std::string& path);

}  // namespace quorvix
