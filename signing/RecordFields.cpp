/*
 * Splits an opened record's plaintext into its "::"-separated fields and cuts out the part that
 * the tag was computed over. The pickers count separators from the front. SignatureTaggedText
 * looks for a kind marker from the back. Tags are compared with surrounding white space ignored.
 */
#include "RecordFields.h"

#include <algorithm>
#include <array>

namespace varnodoc {
namespace {

constexpr std::string_view kFieldSeparator = "::";

bool IsBlank(char c)
{
    // Covers space plus tab, line feed, vertical tab, form feed and carriage return, which are the
    // characters from '\t' to '\r'.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The plaintext after its first "::", or after its first character when it
// holds none.
std::string_view AfterFirstField(std::string_view p)
{
    const auto at = p.find(kFieldSeparator);
    if (at != std::string_view::npos) return p.substr(at + kFieldSeparator.size());
    // With no separator one character is dropped, so "abc" gives "bc", and the biodata and
    // checksum pickers then search that shorter text.
    return p.empty() ? p : p.substr(1);
}

}  // namespace

std::string PickSignatureDate(std::string_view plaintext)
{
    const auto at = plaintext.find(kFieldSeparator);
    return at == std::string_view::npos ? std::string() : std::string(plaintext.substr(0, at));
}

std::string PickSignatureBiodata(std::string_view plaintext)
{
    const std::string_view rest = AfterFirstField(plaintext);
    const auto at = rest.find(kFieldSeparator);
    return at == std::string_view::npos ? std::string() : std::string(rest.substr(0, at));
}

std::string PickSignatureChecksum(std::string_view plaintext)
{
    std::string_view rest = AfterFirstField(plaintext);
    // Skips at most two more separators: for "D::I::Private Key::TAG" the rest goes from
    // "I::Private Key::TAG" to "Private Key::TAG", then to "TAG". A missing separator leaves the
    // rest as it is.
    for (int i = 0; i < 2; ++i) {
        const auto at = rest.find(kFieldSeparator);
        if (at != std::string_view::npos) rest.remove_prefix(at + kFieldSeparator.size());
    }
    return std::string(rest.substr(0, std::min(rest.size(), kRecordTagLength)));
}

std::string SignatureTaggedText(std::string_view plaintext)
{
    static constexpr std::array<std::string_view, 3> kKindMarkers = {
        "::Private Key::", "::Public Key::", "::Demo Key::"};
    std::size_t best = std::string_view::npos;
    for (std::string_view marker : kKindMarkers) {
        const auto at = plaintext.rfind(marker);
        if (at != std::string_view::npos && (best == std::string_view::npos || at > best)) best = at;
    }
    // For "D::I::Public Key::TAG" the marker starts at 4, so the cut keeps "D::I::", including the
    // separator in front of the kind.
    if (best != std::string_view::npos) return std::string(plaintext.substr(0, best + kFieldSeparator.size()));

    // No kind at all: a damaged record. Cut as the readers always have, so its
    // tag is compared over the same text as before.
    std::string_view kept = plaintext;
    const auto ey = kept.find("ey::");
    if (ey != std::string_view::npos) kept = kept.substr(0, ey + 2);
    const auto lastColon = kept.rfind(':');
    // For "A::B::x" the last ':' is at 5, so "A::B::" is kept.
    if (lastColon != std::string_view::npos) kept = kept.substr(0, lastColon + 1);
    return std::string(kept);
}

bool SignatureTagsMatch(std::string_view stored, std::string_view recomputed)
{
    return Trim(stored) == Trim(recomputed);
}

}  // namespace varnodoc
