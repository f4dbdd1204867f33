/*
 * Checks the library's Blowfish cipher against fixed known-answer vectors in ECB, both ways. It
 * also checks a CBC and a CFB stream started from a fixed chain block, whole-block handling and
 * length rounding, and that key bytes past 56 are ignored. Keys and texts are uppercase hex that
 * FromHex and ToHex convert. Keyed returns a cipher set up with a key and an initial chain block.
 */
#include "BlowFish.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using varnodoc::CBlowFish;

std::vector<uint8_t> FromHex(std::string_view hex)
{
    // Only '0' to '9' and uppercase 'A' to 'F' map to their values here, which is why every vector
    // is written in uppercase.
    auto nibble = [](char c) { return uint8_t(c <= '9' ? c - '0' : c - 'A' + 10); };
    std::vector<uint8_t> bytes;
    // Digits are taken in pairs, so "F0" becomes the single byte 0xF0. A lone trailing digit is
    // not read.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    return bytes;
}

std::string ToHex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The chain block defaults to zero; the chained-mode test passes its own.
CBlowFish Keyed(const std::vector<uint8_t>& key, CBlowFish::SBlock chain = {})
{
    CBlowFish blowFish;
    blowFish.Initialize(key.data(), key.size(), chain);
    return blowFish;
}

TEST(CryptoBlowFish, MatchesPublishedEcbVectorsBothWays)
{
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Vector vectors[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
        {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
        {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
        {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
        {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
        {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
        {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
        {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
        {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
        // Key lengths of 1, 8, 16 and 24 bytes: the schedule cycles the key bytes.
        {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
        {"F0E1D2C3B4A59687", "FEDCBA9876543210", "E87A244E2CC85E82"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
    };
    // Encrypt and Decrypt are called on a const cipher, so one keyed object serves both
    // directions. The 8-byte buffer is reused for the decryption result.
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.key);
        const CBlowFish blowFish = Keyed(FromHex(v.key));
        const std::vector<uint8_t> plain = FromHex(v.plain);
        std::vector<uint8_t> out(8);
        // With no mode argument the call runs the default mode, which these vectors check as ECB.
        blowFish.Encrypt(plain.data(), out.data(), 8);
        EXPECT_EQ(ToHex(out), v.cipher);
        const std::vector<uint8_t> cipher = FromHex(v.cipher);
        blowFish.Decrypt(cipher.data(), out.data(), 8);
        EXPECT_EQ(ToHex(out), v.plain);
    }
}

TEST(CryptoBlowFish, ChainsInCbcAndCfbAndRoundTrips)
{
    const std::vector<uint8_t> key = FromHex("0123456789ABCDEFF0E1D2C3B4A59687");
    // The chain block is given as two halves and is the starting block for both CBC and CFB.
    const CBlowFish blowFish = Keyed(key, {0xFEDCBA98, 0x76543210});
    // The 28 text characters are padded with zeros to 32 bytes, four whole blocks.
    std::vector<uint8_t> plain(32, 0);
    const std::string text = "7654321 Now is the time for ";
    std::copy(text.begin(), text.end(), plain.begin());

    struct Mode {
        int mode;
        const char* cipher;
    };
    const Mode modes[] = {
        {varnodoc::CBC, "6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC"},
        // 64-bit feedback; the published stream covers the first three blocks.
        {varnodoc::CFB, "E73214A2822139CAF26ECF6D2EB9E76E3DA3DE04D1517200"},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.mode);
        std::vector<uint8_t> cipher(32), back(32);
        blowFish.Encrypt(plain.data(), cipher.data(), 32, m.mode);
        // Only the prefix the expected hex covers is compared: all 32 bytes for CBC, and the first
        // 24 for CFB.
        EXPECT_EQ(ToHex(cipher).substr(0, std::string_view(m.cipher).size()), m.cipher);
        blowFish.Decrypt(cipher.data(), back.data(), 32, m.mode);
        // Decrypting in the same mode must restore all 32 bytes, zero padding included.
        EXPECT_EQ(back, plain);
    }
}

TEST(CryptoBlowFish, ProcessesWholeBlocksOnlyAndRoundsLengthsUp)
{
    const CBlowFish blowFish = Keyed(FromHex("0000000000000000"));
    // 13 input bytes: only the first full 8-byte block is written, matching the all-zero vector.
    // The 5 bytes after it keep their 0xAA fill, so callers must size and pad to whole blocks
    // themselves.
    std::vector<uint8_t> in(13, 0), out(13, 0xAA);
    blowFish.Encrypt(in.data(), out.data(), in.size());
    EXPECT_EQ(ToHex(std::vector<uint8_t>(out.begin(), out.begin() + 8)), "4EF997456198DD78");
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 8, out.end()), std::vector<uint8_t>(5, 0xAA));

    // GetOutputLength rounds up to the next multiple of 8, for example 17 to 24, while 0 stays 0.
    const std::pair<std::size_t, std::size_t> lengths[] = {{0, 0}, {1, 8}, {8, 8}, {16, 16}, {17, 24}};
    for (auto [n, rounded] : lengths) EXPECT_EQ(CBlowFish::GetOutputLength(n), rounded);
}

TEST(CryptoBlowFish, CutsKeysAtFiftySixBytes)
{
    std::vector<uint8_t> key(56);
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = uint8_t(i * 7 + 1);
    std::vector<uint8_t> longer = key;
    // Bytes 57 to 70 of the longer key are 0x5A. Equal ciphertexts show that those extra bytes
    // never reach the key schedule.
    longer.resize(70, 0x5A);
    const std::vector<uint8_t> plain = FromHex("0123456789ABCDEF");
    std::vector<uint8_t> a(8), b(8);
    Keyed(key).Encrypt(plain.data(), a.data(), 8);
    Keyed(longer).Encrypt(plain.data(), b.data(), 8);
    EXPECT_EQ(a, b);
}

}  // namespace
