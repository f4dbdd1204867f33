/*
 * Tests the library's Base64 codec. It covers encoded length, line breaks and '=' padding, and
 * decoding that skips characters outside the alphabet and keeps partial groups. It also checks the
 * decoded-length estimate against what is really decoded, and round trips. Inputs are fixed byte
 * patterns, so each run encodes the same data.
 */
#include "Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using varnodoc::CBase64;

std::vector<uint8_t> Bytes(std::size_t n)
{
    std::vector<uint8_t> bytes(n);
    // The product wraps in uint8_t, giving a fixed but varied pattern: for n = 3 the bytes are 11,
    // 48 and 85.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i * 37 + 11);
    return bytes;
}

std::vector<uint8_t> Of(std::string_view text)
{
    return {text.begin(), text.end()};
}

TEST(CryptoBase64, BreaksLinesAfterEveryNineteenthFullGroup)
{
    struct Case {
        std::size_t bytes;
        std::size_t characters;  // with the line breaks
        const char* ending;
    };
    // Each 3 bytes become 4 characters, and CRLF follows each full line of 19 groups (76
    // characters), even at the end. 57 bytes give 76 + 2 = 78. 114 bytes give 152 + 4 = 156. 1952
    // bytes give 651 groups, the last of 2 bytes, so 2604 characters plus 34 breaks make 2672,
    // ending in one '='.
    const Case cases[] = {
        {0, 0, ""},       {1, 4, "=="},   {2, 4, "="},        {3, 4, ""},
        {57, 78, "\r\n"}, {58, 82, "=="}, {114, 156, "\r\n"}, {1952, 2672, "="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::vector<uint8_t> data = Bytes(c.bytes);
        const std::string text = CBase64::Encode(data.data(), data.size());
        EXPECT_EQ(text.size(), c.characters);
        EXPECT_TRUE(text.ends_with(c.ending));
        // The estimate is one more than the text Encode returns, at every size listed.
        EXPECT_EQ(CBase64::GetEncodedLength(c.bytes), c.characters + 1);
        EXPECT_EQ(CBase64::Decode(text), data);
    }
    const std::vector<uint8_t> data = Bytes(58);
    const std::string text = CBase64::Encode(data.data(), data.size());
    // 58 bytes make 20 groups, so the one break comes after the 19th group, at offset 76, and the
    // last group follows it.
    EXPECT_EQ(text.find("\r\n"), 76u);
    EXPECT_EQ(CBase64::Encode("Man"), "TWFu");
    EXPECT_EQ(CBase64::Encode("Ma"), "TWE=");
    EXPECT_EQ(CBase64::Encode("M"), "TQ==");
}

TEST(CryptoBase64, DecodesGroupsSkippingForeignCharactersAndKeepsPartialGroups)
{
    struct Case {
        std::string text;
        std::string bytes;
    };
    // Worked case for "T=Fu": the '=' contributes six zero bits between T and F, so the four
    // characters still yield three bytes.
    const Case cases[] = {
        {"TWFu", "Man"},
        {"TW\r\nFu\r\n", "Man"},
        {" T*W-F\tu!", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TWFuTQ==", "ManM"},
        // '=' elsewhere than at a group's end counts as zero bits.
        {"TQ==TWFu", std::string("M") + "Man"},
        {"T=Fu", std::string("\x4c\x01\x6e", 3)},
        {"TWF", "Ma"},  // partial last group of 3: 2 bytes
        {"TW", "M"},    // of 2: 1 byte
        {"T", ""},      // of 1: ignored
        {"TWFuT", "Man"},
        {"", ""},
        {"====", std::string(1, '\0')},
        {std::string("TWFu\0TWFu", 9), "Man"},  // ends at a zero byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CBase64::Decode(c.text), Of(c.bytes));
    }
}

TEST(CryptoBase64, OutputFollowsWhatIsDecodedNotTheLengthEstimate)
{
    // A "==" that ends the text but not a group, or a partial last group, makes
    // the estimate smaller than what is decoded: the output must hold it all.
    const std::pair<std::string, std::string> hostile[] = {
        {"TWFuTWFu==", std::string("ManMan") + '\0'},
        {"TWFuTWF", "ManMa"},
        {"AAAA==AAAA", std::string(7, '\0')},
    };
    for (const auto& [text, bytes] : hostile) {
        SCOPED_TRACE(text);
        // Each of these decodes to more bytes than the estimate predicts, yet Decode must return
        // every byte.
        EXPECT_LT(CBase64::GetDecodedLength(text), bytes.size());
        EXPECT_EQ(CBase64::Decode(text), Of(bytes));
    }

    // From these results: each full group counts 3 bytes, less one per '=' at the end, and a
    // trailing partial group such as "TQ" or "=" counts nothing.
    const std::pair<std::string, std::size_t> estimates[] = {{"TWFu", 3}, {"TWE=", 2}, {"TQ==", 1},
                                                             {"TQ", 0},   {"=", 0},    {"TWFuTWFu\r\n", 6}};
    for (const auto& [text, length] : estimates) EXPECT_EQ(CBase64::GetDecodedLength(text), length) << text;
}

TEST(CryptoBase64, RoundTripsEveryByteValueAtEveryLength)
{
    std::vector<uint8_t> data;
    // data grows by one byte per pass, up to 299 bytes. Values count down from 255, so by the
    // 256th pass every byte value 0 to 255 has appeared. After that uint8_t(255 - n) wraps back to
    // 255.
    for (int n = 0; n < 300; ++n) {
        EXPECT_EQ(CBase64::Decode(CBase64::Encode(data.data(), data.size())), data) << n;
        data.push_back(uint8_t(255 - n));
    }
}

}  // namespace
