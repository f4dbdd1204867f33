#pragma once
// The tables of the document seal. A seal is 24 characters written into a
// protected document's "DocumentHash" entry; two builds make the same seal
// for the same file only while these tables stay as they are, so they are
// frozen by a golden test and must never be edited.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvix {

// The digest bytes a seal character is taken from: 25 distinct positions
// within a SHA-384 digest (48 bytes), of which the first 12 are used.
inline constexpr std::array<int32_t, 25> kSealIndexTable{7, 41, 19, 2,  33, 28, 11, 46, 23, 5,  38, 16, 30,
                                                         0, 44, 13, 26, 35, 9,  21, 40, 3,  31, 17, 47};

// The characters of a seal: the ten digits and the 26 capitals, each once.
inline constexpr std::string_view kSealAlphabet = "K7QZ2MXA9FT4RCW0HJ5YBN8LE3UGP1SDO6VI";

namespace seal_tables_detail {

constexpr bool IndexesAreDistinctDigestPositions()
{
    for (std::size_t a = 0; a < kSealIndexTable.size(); ++a) {
        if (kSealIndexTable[a] < 0 || kSealIndexTable[a] >= 48) return false;
        for (std::size_t b = a + 1; b < kSealIndexTable.size(); ++b)
            if (kSealIndexTable[a] == kSealIndexTable[b]) return false;
    }
    return true;
}

constexpr bool AlphabetHoldsEachDigitAndCapitalOnce()
{
    if (kSealAlphabet.size() != 36) return false;
    for (std::size_t a = 0; a < kSealAlphabet.size(); ++a) {
        const char c = kSealAlphabet[a];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
        for (std::size_t b = a + 1; b < kSealAlphabet.size(); ++b)
            if (c == kSealAlphabet[b]) return false;
    }
    return true;
}

}  // namespace seal_tables_detail

static_assert(seal_tables_detail::IndexesAreDistinctDigestPositions());
static_assert(seal_tables_detail::AlphabetHoldsEachDigitAndCapitalOnce());

}  // namespace quorvix
