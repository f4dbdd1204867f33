// The document seal: where it goes, which bytes each half depends on, when it
// leaves a file alone, and its golden values, which must never change.
#include "DocumentSeal.h"
#include "SealTables.h"
#include "SealedBytes.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>

#include <array>

using quorvix::HashText;

namespace {

// The key is 15 bytes long, which is why SealOf and the tests below add 15 to the index of
// "/DocumentHash" to reach the first seal byte.
const QByteArray kKey = "/DocumentHash /";
// The placeholder is 30 bytes, but only its first 24 are overwritten; the last 6 X's stay in the
// sealed bytes, as ChangesOnlyTheSealsBytesOfTheFirstKey checks.
const QByteArray kPlaceholder(30, 'X');

// A small protected file in the shape the signing library writes: the key,
// the placeholder, and what follows it to the end.
QByteArray Protected(const QByteArray& before = "%PDF-1.4\n1 0 obj << /Producer (t) ",
                     const QByteArray& after = " >> endobj\ntrailer\n%%EOF\n")
{
    return before + kKey + kPlaceholder + after;
}

// Reads back the 24 seal characters from Sealed(bytes), starting right after the first
// "/DocumentHash /". For bytes that were not sealed it returns whatever sits there, such as the
// X's.
QByteArray SealOf(const QByteArray& bytes)
{
    const QByteArray sealed = Sealed(bytes);
    const qsizetype at = sealed.indexOf("/DocumentHash") + 15;
    return sealed.mid(at, 24);
}

// Wraps HashText so a QByteArray can be passed. Each golden hash below is 12 characters, the
// length of one half of the 24-character seal.
QString Hash(const QByteArray& bytes)
{
    return HashText(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

}  // namespace

TEST(DocumentSeal, TablesAndSealsAreFrozen)
{
    // Seals made by earlier builds stay reproducible only with these exact tables.
    constexpr std::array<int32_t, 25> index{7, 41, 19, 2,  33, 28, 11, 46, 23, 5,  38, 16, 30,
                                            0, 44, 13, 26, 35, 9,  21, 40, 3,  31, 17, 47};
    // Both tables are compared whole, so a change to any single entry, or to its order, fails here
    // instead of quietly changing new seals.
    EXPECT_EQ(quorvix::kSealIndexTable, index);
    EXPECT_EQ(quorvix::kSealAlphabet, "K7QZ2MXA9FT4RCW0HJ5YBN8LE3UGP1SDO6VI");
    EXPECT_EQ(Hash("abc"), "VLN166U5EB3Y");
    EXPECT_EQ(Hash(""), "PUJEYEDL6N36");
    // The golden seal of the default Protected() bytes. SealsAFileInPlaceOrLeavesItByteForByte
    // writes the same value into a file, so both tests fail together if sealing changes.
    EXPECT_EQ(SealOf(Protected()), "1LDL1Y80VBSGGEBUG3UN88UD");
}

TEST(DocumentSeal, LeavesBytesWithoutASealPlaceAsTheyAre)
{
    // 15 key bytes, 24 seal bytes and "XY" make 41. The "forty bytes from the key" case drops the
    // last byte, and that alone stops sealing.
    const QByteArray rest41 = kKey + QByteArray(24, 'X') + "XY";  // 41 bytes from the key on
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"no key", "%PDF-1.4\n" + QByteArray(80, 'X') + "\n%%EOF\n"},
        {"twenty bytes", QByteArray("/DocumentHash /XXXXX")},
        {"key in the last twenty bytes", QByteArray(60, ' ') + "/DocumentHash /XXXXX"},
        {"forty bytes from the key", rest41.left(40)},
        {"one byte of the seal is not X",
         Protected().replace("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXXXX7XXXXXX")},
        {"already sealed", SealInFile(Protected()).bytes},
        // A key that stands earlier for another reason is never overwritten,
        // even when a placeholder follows later.
        {"earlier key without placeholder", "/DocumentHash (see the form) " + Protected()},
    };
    // Every case must come back unsealed and byte-identical, so an attempt that writes anything
    // before giving up also fails.
    for (const Case& c : cases) {
        const SealOutcome outcome = SealInFile(c.bytes);
        EXPECT_FALSE(outcome.sealed) << c.name;
        EXPECT_EQ(outcome.bytes, c.bytes) << c.name;
    }
    // 41 bytes from the key to the end are enough.
    const SealOutcome enough = SealInFile(rest41);
    EXPECT_TRUE(enough.sealed);
    // Only the 24 bytes after the key change, so the key stays at the front and the trailing "XY"
    // survives.
    EXPECT_EQ(enough.bytes.left(15), kKey);
    EXPECT_EQ(enough.bytes.right(2), "XY");
}

TEST(DocumentSeal, ChangesOnlyTheSealsBytesOfTheFirstKey)
{
    // The bytes hold two keys with placeholders. Only the first is sealed, and the second
    // placeholder must stay all X.
    const QByteArray original = Protected() + "2 0 obj << " + kKey + kPlaceholder + " >> endobj\n";
    const SealOutcome outcome = SealInFile(original);
    ASSERT_TRUE(outcome.sealed);
    const QByteArray& sealed = outcome.bytes;
    ASSERT_EQ(sealed.size(), original.size());
    const qsizetype i = original.indexOf("/DocumentHash");
    for (qsizetype n = 0; n < original.size(); ++n) {
        // Indexes i+15 through i+38 inclusive are the 24 seal bytes. Every other byte must be
        // unchanged, including the rest of the first placeholder and all of the second.
        if (n >= i + 15 && n <= i + 38)
            EXPECT_NE(sealed[n], 'X') << n;
        else
            EXPECT_EQ(sealed[n], original[n]) << n;
    }
    for (char c : sealed.mid(i + 15, 24)) EXPECT_TRUE(quorvix::kSealAlphabet.find(c) != std::string_view::npos) << c;
}

TEST(DocumentSeal, EachHalfCodesItsOwnSideOfTheSeal)
{
    const QByteArray original = Protected();
    const qsizetype i = original.indexOf("/DocumentHash");
    const QByteArray seal = SealOf(original);
    auto changedAt = [&](qsizetype at) {
        QByteArray changed = original;
        // Toggling between '#' and '$' makes sure the byte differs from the original even if it
        // already was '#'.
        changed[at] = changed[at] == '#' ? '$' : '#';
        return SealOf(changed);
    };
    struct Case {
        const char* name;
        qsizetype at;
        bool first;
        bool second;
    };
    // Taken together, the cases say the first half depends on bytes 0 to i+14, from the start of
    // the file through the key. The second half depends on bytes from i+40 to the end. Byte i+39,
    // right after the seal, affects neither half.
    const Case cases[] = {
        {"first byte", 0, true, false},
        {"the byte before the seal", i + 14, true, false},
        {"the byte after the seal", i + 39, false, false},
        {"the first byte of the second source", i + 40, false, true},
        {"last byte", original.size() - 1, false, true},
    };
    for (const Case& c : cases) {
        const QByteArray other = changedAt(c.at);
        // The first 12 seal characters are the first half and the remaining 12 are the second.
        EXPECT_EQ(other.left(12) != seal.left(12), c.first) << c.name;
        EXPECT_EQ(other.mid(12) != seal.mid(12), c.second) << c.name;
    }
}

TEST(DocumentSeal, SealsAFileInPlaceOrLeavesItByteForByte)
{
    TestFolder dir;
    const QString path = dir.QPath("protected.pdf");
    QByteArray expected = Protected();
    WriteFile(path, expected);
    // The expected file is the same bytes with the golden seal over the 24 bytes after the key.
    // Its size is unchanged, because replace swaps 24 bytes for 24.
    expected.replace(expected.indexOf("/DocumentHash") + 15, 24, "1LDL1Y80VBSGGEBUG3UN88UD");
    EXPECT_TRUE(quorvix::SealDocumentHash(path));
    EXPECT_EQ(ReadFile(path), expected);
    // A second seal finds no placeholder any more.
    EXPECT_FALSE(quorvix::SealDocumentHash(path));
    // After the first seal, no run of X's follows the key any more, so the second call returns
    // false and leaves the file as it was.
    EXPECT_EQ(ReadFile(path), expected);

    const QString plain = dir.QPath("plain.pdf");
    WriteFile(plain, "%PDF-1.4\n%%EOF\n" + QByteArray(50, ' '));
    EXPECT_FALSE(quorvix::SealDocumentHash(plain));
    EXPECT_EQ(ReadFile(plain), "%PDF-1.4\n%%EOF\n" + QByteArray(50, ' '));
    // A missing path returns false, and the attempt creates no file.
    EXPECT_FALSE(quorvix::SealDocumentHash(dir.QPath("missing.pdf")));
    EXPECT_FALSE(QFile::exists(dir.QPath("missing.pdf")));
}
