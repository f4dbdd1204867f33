/*
 * Checks CSHA, a message digest with four methods numbered 0 to 3, against fixed hex results. Each
 * vector is digested twice, once in a single call and once fed in uneven pieces, so chunking at
 * block edges must not change the result. Further cases cover padding at lengths around block
 * boundaries, the reset after each digest, and the exact error texts thrown for illegal use.
 */
#include "Sha.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using quorvix::CSHA;

// Two lowercase hex digits per byte, high nibble first: 0xa9 becomes "a9".
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Feeds the message in uneven pieces, including empty ones.
std::string DigestInPieces(int method, const std::string& message)
{
    // Digests through the same object API that streaming callers use, rather than the one-shot
    // CSHA::Digest.
    CSHA sha(method);
    // Piece sizes sit on both sides of 64 and 128 bytes, so pieces end inside blocks and exactly
    // on their edges; the leading 0 feeds an empty piece.
    static const int sizes[] = {0, 1, 7, 63, 64, 65, 127, 128, 129, 1000, 4093};
    std::size_t at = 0;
    // i keeps counting while at stays put on a zero-size piece, so the cycle moves on. For "abc"
    // the pieces are 0, 1 and then min(7, 2) = 2 bytes.
    for (int i = 0; at < message.size(); ++i) {
        const std::size_t n = std::min<std::size_t>(sizes[i % std::size(sizes)], message.size() - at);
        sha.AddData(message.data() + at, int32_t(n));
        at += n;
    }
    // A zero-length add after the message must change nothing. For the empty message it is the
    // only add, and FinalDigest accepts it even though FinalDigest throws when nothing was added.
    sha.AddData("", 0);
    // The buffer is sized by DigestLength, so a wrong length for a method shows up as a hex string
    // of the wrong size.
    std::vector<uint8_t> digest(sha.DigestLength());
    sha.FinalDigest(digest.data());
    return Hex(digest);
}

const std::string kTwoBlock256 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const std::string kTwoBlock512 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
const std::string kMillionA(1000000, 'a');

// message points at the shared strings above, so the table holds only pointers and never its own
// copy of the million-byte message.
struct Vector {
    int method;
    const std::string* message;
    const char* digest;
};

const std::string kEmpty;
const std::string kAbc = "abc";

TEST(Sha, MatchesPublishedExampleVectorsWholeAndInPieces)
{
    // Digest width per method, counted from the hex: method 0 gives 20 bytes, 1 gives 32, 2 gives
    // 48 and 3 gives 64.
    const Vector vectors[] = {
        {0, &kEmpty, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {0, &kAbc, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {0, &kTwoBlock256, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {0, &kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {1, &kEmpty, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {1, &kAbc, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {1, &kTwoBlock256, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {1, &kMillionA, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {2, &kEmpty,
         "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
        {2, &kAbc, "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {2, &kTwoBlock512,
         "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
        {2, &kMillionA,
         "9d0e1809716474cb086e834e310a4a1ced149e9c00f248527972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985"},
        {3, &kEmpty,
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417"
         "a"
         "81a538327af927da3e"},
        {3, &kAbc,
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce"
         "8"
         "0e2a9ac94fa54ca49f"},
        {3, &kTwoBlock512,
         "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd2"
         "6"
         "545e96e55b874be909"},
        {3, &kMillionA,
         "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c49a"
         "a"
         "2e4eadb217ad8cc09b"},
    };
    for (const Vector& v : vectors) {
        // Names the method and message size in a failure, since several vectors share the same
        // expected text length.
        SCOPED_TRACE(testing::Message() << "method " << v.method << ", " << v.message->size() << " bytes");
        EXPECT_EQ(Hex(CSHA::Digest(v.method, *v.message)), v.digest);
        EXPECT_EQ(DigestInPieces(v.method, *v.message), v.digest);
    }
}

TEST(Sha, PadsMessagesAtBlockBoundaries)
{
    struct Boundary {
        int method;
        std::size_t length;
        const char* digest;
    };
    // Method 1 pads with one 0x80 byte and an 8-byte length, so 55 + 1 + 8 = 64 fills one block
    // and 56 needs a second. Method 3 does the same with 111 + 1 + 16 = 128. The lengths 63, 64,
    // 65 and 127, 128, 129 straddle a full block.
    const Boundary cases[] = {
        {1, 55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {1, 56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {1, 63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {1, 64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {1, 65, "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {3, 111,
         "fa9121c7b32b9e01733d034cfc78cbf67f926c7ed83e82200ef86818196921760b4beff48404df811b953828274461673c68d04e297b0"
         "e"
         "b7b2b4d60fc6b566a2"},
        {3, 112,
         "c01d080efd492776a1c43bd23dd99d0a2e626d481e16782e75d54c2503b5dc32bd05f0f1ba33e568b88fd2d970929b719ecbb152f58f1"
         "3"
         "0a407c8830604b70ca"},
        {3, 127,
         "828613968b501dc00a97e08c73b118aa8876c26b8aac93df128502ab360f91bab50a51e088769a5c1eff4782ace147dce364255419987"
         "6"
         "374291f5d921629502"},
        {3, 128,
         "b73d1929aa615934e61a871596b3f3b33359f42b8175602e89f7e06e5f658a243667807ed300314b95cacdd579f3e33abdfbe35190951"
         "9"
         "a846d465c59582f321"},
        {3, 129,
         "4f681e0bd53cda4b5a2041cc8a06f2eabde44fb16c951fbd5b87702f07aeab611565b19c47fde30587177ebb852e3971bbd8d3fd30da1"
         "8"
         "d71037dfbd98420429"},
    };
    for (const Boundary& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(Hex(CSHA::Digest(c.method, std::string(c.length, 'a'))), c.digest);
    }
}

// If state carried over from the first digest, the second would not match the single-"abc" result
// checked below.
TEST(Sha, StartsAgainAfterEachDigest)
{
    CSHA sha(CSHA::SHA1);
    std::vector<uint8_t> digest(20);
    sha.AddData("abc", 3);
    sha.FinalDigest(digest.data());
    sha.AddData("abc", 3);
    sha.FinalDigest(digest.data());
    EXPECT_EQ(Hex(digest), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Sha, RefusesIllegalUseWithItsOwnTexts)
{
    auto messageOf = [](auto&& call) {
        try {
            call();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("no exception");
    };
    // Methods outside 0 to 3 are refused in the constructor, before any data can be added.
    EXPECT_EQ(messageOf([] { CSHA sha(4); }), "FileDigest ERROR: in CSHA() Constructor, Illegal Method 4!");
    EXPECT_EQ(messageOf([] { CSHA sha(-1); }), "FileDigest ERROR: in CSHA() Constructor, Illegal Method -1!");

    CSHA sha(CSHA::SHA256);
    uint8_t digest[32];
    // A rejected negative length adds nothing: the FinalDigest that follows still finds no data.
    EXPECT_EQ(messageOf([&] { sha.AddData("abc", -1); }),
              "FileDigest ERROR: in CSHA::AddData(), Data Length should be >= 0!");
    EXPECT_EQ(messageOf([&] { sha.FinalDigest(digest); }),
              "FileDigest ERROR: in CSHA::FinalDigest(), No data Added before call!");
    sha.AddData("abc", 3);
    sha.FinalDigest(digest);
    // A finished digest counts as empty again, so a second FinalDigest without new data is refused
    // like the first.
    EXPECT_EQ(messageOf([&] { sha.FinalDigest(digest); }),
              "FileDigest ERROR: in CSHA::FinalDigest(), No data Added before call!");
}

}  // namespace
