/*
 * Checks the helpers that split a decrypted signature record, laid out as header::ink::kind::tag,
 * into its date, biodata and checksum, and that give the text the tag covers. Cases cover
 * well-formed and damaged records, headers that contain a kind's words, and tag comparison.
 */
#include "RecordFields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace varnodoc;

// Twenty-five characters, the length a checksum is cut to; a 24-character prefix of it no longer
// matches.
const std::string kTag = "ABCDEFGHIJKLMNOPQRSTUVWXY";

TEST(RecordFields, PicksTheFieldsOfAWellFormedRecord)
{
    const std::string p = "14.12.2026 10:22::x1y2l0c0n2l0::Private Key::" + kTag;
    EXPECT_EQ(PickSignatureDate(p), "14.12.2026 10:22");
    EXPECT_EQ(PickSignatureBiodata(p), "x1y2l0c0n2l0");
    EXPECT_EQ(PickSignatureChecksum(p), kTag);
    // The tagged text stops after the separator that follows the ink, so the kind and the tag are
    // left out.
    EXPECT_EQ(SignatureTaggedText(p), "14.12.2026 10:22::x1y2l0c0n2l0::");
}

TEST(RecordFields, DamagedPlaintextsGiveTheKnownResults)
{
    const struct {
        std::string plaintext;
        const char* date;
        const char* biodata;
        const char* checksum;
    } cases[] = {
        {"", "", "", ""},
        {"no separator at all, just text", "", "", "o separator at all, just te"},
        {"head::ink", "head", "", "ink"},
        {"head::ink::kind", "head", "ink", "kind"},
        {"a::b::c::0123456789012345678901234567890", "a", "b", "0123456789012345678901234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PickSignatureDate(c.plaintext), c.date) << c.plaintext;
        EXPECT_EQ(PickSignatureBiodata(c.plaintext), c.biodata) << c.plaintext;
        // Expected checksums are cut to 25 characters before comparing, so the last case expects
        // only the first 25 digits.
        EXPECT_EQ(PickSignatureChecksum(c.plaintext), std::string(c.checksum).substr(0, 25)) << c.plaintext;
    }
}

TEST(RecordFields, FindsTheKindFromTheEndWhateverTheHeaderHolds)
{
    const struct {
        std::string plaintext;
        std::string tagged;
    } cases[] = {
        {"Signed with a new key::x1l0::Public Key::" + kTag, "Signed with a new key::x1l0::"},
        {"Demo Key::x1l0::Demo Key::" + kTag, "Demo Key::x1l0::"},
        {"h::Private Key::x1l0::Public Key::" + kTag, "h::Private Key::x1l0::"},
        // Without any kind, the cut falls as it always has.
        {"they::x1l0::Mystery::" + kTag, "they"},
    };
    // The kind is searched for from the end, so a header saying Private Key or Demo Key is kept
    // whole; with no kind found, as with Mystery, the text stops at the first separator.
    for (const auto& c : cases) EXPECT_EQ(SignatureTaggedText(c.plaintext), c.tagged) << c.plaintext;
}

TEST(RecordFields, TagsCompareWithoutSurroundingWhiteSpace)
{
    EXPECT_TRUE(SignatureTagsMatch(" " + kTag + "\r\n", kTag));
    EXPECT_FALSE(SignatureTagsMatch(kTag.substr(0, 24), kTag));
}

}  // namespace
