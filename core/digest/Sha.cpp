/*
 * Computes SHA-1, SHA-256, SHA-384 and SHA-512 digests over data given in pieces. AddData counts
 * the message length in bits and gathers bytes in a block buffer, compressing each full block
 * through Transform. Transform runs the 32-bit rounds for SHA-1 and SHA-256 on 64-byte blocks, or
 * the 64-bit rounds for SHA-384 and SHA-512 on 128-byte blocks. FinalDigest pads the last block,
 * appends the length, writes the state words big-endian and resets the object, so one object can
 * hash one message after another. Digest runs that whole sequence over a message already in
 * memory.
 */
#include "Sha.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quorvix {

namespace {

constexpr uint32_t kSha1Init[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
constexpr uint32_t kSha256Init[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
constexpr uint64_t kSha384Init[8] = {0xcbbb9d5dc1059ed8ULL, 0x629a292a367cd507ULL, 0x9159015a3070dd17ULL,
                                     0x152fecd8f70e5939ULL, 0x67332667ffc00b31ULL, 0x8eb44a8768581511ULL,
                                     0xdb0c2e0d64f98fa7ULL, 0x47b5481dbefa4fa4ULL};
constexpr uint64_t kSha512Init[8] = {0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL,
                                     0xa54ff53a5f1d36f1ULL, 0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL,
                                     0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL};

constexpr uint32_t kSha256K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr uint64_t kSha512K[80] = {
    0x428a2f98d728ae22ULL, 0x7137449123ef65cdULL, 0xb5c0fbcfec4d3b2fULL, 0xe9b5dba58189dbbcULL, 0x3956c25bf348b538ULL,
    0x59f111f1b605d019ULL, 0x923f82a4af194f9bULL, 0xab1c5ed5da6d8118ULL, 0xd807aa98a3030242ULL, 0x12835b0145706fbeULL,
    0x243185be4ee4b28cULL, 0x550c7dc3d5ffb4e2ULL, 0x72be5d74f27b896fULL, 0x80deb1fe3b1696b1ULL, 0x9bdc06a725c71235ULL,
    0xc19bf174cf692694ULL, 0xe49b69c19ef14ad2ULL, 0xefbe4786384f25e3ULL, 0x0fc19dc68b8cd5b5ULL, 0x240ca1cc77ac9c65ULL,
    0x2de92c6f592b0275ULL, 0x4a7484aa6ea6e483ULL, 0x5cb0a9dcbd41fbd4ULL, 0x76f988da831153b5ULL, 0x983e5152ee66dfabULL,
    0xa831c66d2db43210ULL, 0xb00327c898fb213fULL, 0xbf597fc7beef0ee4ULL, 0xc6e00bf33da88fc2ULL, 0xd5a79147930aa725ULL,
    0x06ca6351e003826fULL, 0x142929670a0e6e70ULL, 0x27b70a8546d22ffcULL, 0x2e1b21385c26c926ULL, 0x4d2c6dfc5ac42aedULL,
    0x53380d139d95b3dfULL, 0x650a73548baf63deULL, 0x766a0abb3c77b2a8ULL, 0x81c2c92e47edaee6ULL, 0x92722c851482353bULL,
    0xa2bfe8a14cf10364ULL, 0xa81a664bbc423001ULL, 0xc24b8b70d0f89791ULL, 0xc76c51a30654be30ULL, 0xd192e819d6ef5218ULL,
    0xd69906245565a910ULL, 0xf40e35855771202aULL, 0x106aa07032bbd1b8ULL, 0x19a4c116b8d2d0c8ULL, 0x1e376c085141ab53ULL,
    0x2748774cdf8eeb99ULL, 0x34b0bcb5e19b48a8ULL, 0x391c0cb3c5c95a63ULL, 0x4ed8aa4ae3418acbULL, 0x5b9cca4f7763e373ULL,
    0x682e6ff3d6b2b8a3ULL, 0x748f82ee5defb2fcULL, 0x78a5636f43172f60ULL, 0x84c87814a1f0ab72ULL, 0x8cc702081a6439ecULL,
    0x90befffa23631e28ULL, 0xa4506cebde82bde9ULL, 0xbef9a3f7b2c67915ULL, 0xc67178f2e372532bULL, 0xca273eceea26619cULL,
    0xd186b8c721c0c207ULL, 0xeada7dd6cde0eb1eULL, 0xf57d4f7fee6ed178ULL, 0x06f067aa72176fbaULL, 0x0a637dc5a2c898a6ULL,
    0x113f9804bef90daeULL, 0x1b710b35131c471bULL, 0x28db77f523047d84ULL, 0x32caab7b40c72493ULL, 0x3c9ebe0a15c9bebcULL,
    0x431d67c49c100d4cULL, 0x4cc5d4becb3e42b6ULL, 0x597f299cfc657e2aULL, 0x5fcb6fab3ad6faecULL, 0x6c44198c4a475817ULL};

// Callers pass shift counts from 1 to 31 (or 1 to 63 for the 64-bit form).
constexpr uint32_t Rotr32(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}
constexpr uint32_t Rotl32(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}
constexpr uint64_t Rotr64(uint64_t x, int n)
{
    return (x >> n) | (x << (64 - n));
}

uint32_t LoadBigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint64_t LoadBigEndian64(const uint8_t* p)
{
    return uint64_t(LoadBigEndian32(p)) << 32 | LoadBigEndian32(p + 4);
}

// Writes the low `bytes` bytes of value, most significant first. With bytes = 4 and value
// 0x0102030405, it writes 02 03 04 05; the higher bits are dropped.
void StoreBigEndian(uint8_t* p, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        p[i] = uint8_t(value);
        value >>= 8;
    }
}

}  // namespace

CSHA::CSHA(int32_t method) : m_nMethod(method)
{
    // The range is checked before Reset, which keeps DigestLength's table index and Reset's choice
    // of initial state within the four methods.
    if (method < SHA1 || method > SHA512)
        throw std::runtime_error("FileDigest ERROR: in CSHA() Constructor, Illegal Method " + std::to_string(method) +
                                 "!");
    Reset();
}

std::size_t CSHA::DigestLength() const
{
    static constexpr std::size_t lengths[] = {20, 32, 48, 64};
    return lengths[m_nMethod];
}

void CSHA::Reset()
{
    // Both state arrays are cleared, so the words of the family not in use stay zero.
    std::memset(m_state32, 0, sizeof m_state32);
    std::memset(m_state64, 0, sizeof m_state64);
    if (m_nMethod == SHA1)
        std::memcpy(m_state32, kSha1Init, sizeof kSha1Init);
    else if (m_nMethod == SHA256)
        std::memcpy(m_state32, kSha256Init, sizeof kSha256Init);
    else if (m_nMethod == SHA384)
        std::memcpy(m_state64, kSha384Init, sizeof kSha384Init);
    else
        std::memcpy(m_state64, kSha512Init, sizeof kSha512Init);
    // m_block is not cleared: the count now says no bytes are waiting, and every byte is written
    // again before a Transform reads it.
    m_bitCount32 = 0;
    m_bitCount64[0] = m_bitCount64[1] = 0;
    m_bDataAdded = false;
}

void CSHA::AddData(const void* data, int32_t length)
{
    // The length is checked before the count or buffer changes, so a refused call leaves the
    // message as it was.
    if (length < 0) throw std::runtime_error("FileDigest ERROR: in CSHA::AddData(), Data Length should be >= 0!");
    const auto* bytes = static_cast<const uint8_t*>(data);
    const bool wide = m_nMethod >= SHA384;
    const std::size_t blockSize = wide ? 128 : 64;
    std::size_t waiting;
    const uint64_t addedBits = uint64_t(length) * 8;
    if (wide) {
        // The bytes already waiting in m_block come from the count before this call's bits are
        // added.
        waiting = std::size_t(m_bitCount64[1] / 8 % blockSize);
        // The bit count is 128 bits kept in two words; when the low word wraps, the high word
        // gains one.
        const uint64_t low = m_bitCount64[1] + addedBits;
        if (low < m_bitCount64[1]) ++m_bitCount64[0];
        m_bitCount64[1] = low;
    } else {
        // For example, SHA-256 with 10 bytes waiting and 100 added: 54 bytes fill the block, one
        // Transform runs, and the other 46 bytes go to the start of m_block.
        waiting = std::size_t(m_bitCount32 / 8 % blockSize);
        m_bitCount32 += addedBits;
    }
    std::size_t rest = std::size_t(length);
    if (waiting) {
        const std::size_t missing = blockSize - waiting;
        // Too few bytes to fill the block: they are appended and nothing is compressed.
        if (rest < missing) {
            if (rest) std::memcpy(m_block + waiting, bytes, rest);
            m_bDataAdded = true;
            return;
        }
        std::memcpy(m_block + waiting, bytes, missing);
        Transform();
        bytes += missing;
        rest -= missing;
    }
    // Whole blocks are copied into the block buffer and compressed from there.
    while (rest >= blockSize) {
        std::memcpy(m_block, bytes, blockSize);
        Transform();
        bytes += blockSize;
        rest -= blockSize;
    }
    // Any tail shorter than a block starts at offset 0, and the next call finds its length again
    // from the count.
    if (rest) std::memcpy(m_block, bytes, rest);
    m_bDataAdded = true;
}

void CSHA::FinalDigest(uint8_t* output)
{
    if (!m_bDataAdded) throw std::runtime_error("FileDigest ERROR: in CSHA::FinalDigest(), No data Added before call!");
    const bool wide = m_nMethod >= SHA384;
    const std::size_t blockSize = wide ? 128 : 64;
    const std::size_t lengthBytes = wide ? 16 : 8;
    // For SHA-256 with 55 bytes waiting, the 0x80 byte makes 56, which still leaves 8 bytes for
    // the length, so one block ends the message. With 56 bytes waiting it makes 57, which forces
    // an extra zero-padded block.
    std::size_t waiting = std::size_t((wide ? m_bitCount64[1] : m_bitCount32) / 8 % blockSize);
    m_block[waiting++] = 0x80;
    if (waiting > blockSize - lengthBytes) {
        std::memset(m_block + waiting, 0, blockSize - waiting);
        Transform();
        waiting = 0;
    }
    // Zeros run up to the length field at the end of the block.
    std::memset(m_block + waiting, 0, blockSize - lengthBytes - waiting);
    if (wide) {
        // The length goes last, big-endian: 16 bytes (high word, then low) for the 128-byte
        // blocks, 8 bytes for the 64-byte ones.
        StoreBigEndian(m_block + 112, m_bitCount64[0], 8);
        StoreBigEndian(m_block + 120, m_bitCount64[1], 8);
    } else {
        StoreBigEndian(m_block + 56, m_bitCount32, 8);
    }
    Transform();
    if (wide) {
        // SHA-384 writes only the first six of its eight words, 48 bytes; SHA-1 writes five 32-bit
        // words, 20 bytes. Both agree with DigestLength.
        const int words = m_nMethod == SHA384 ? 6 : 8;
        for (int i = 0; i < words; ++i) StoreBigEndian(output + 8 * i, m_state64[i], 8);
    } else {
        const int words = m_nMethod == SHA1 ? 5 : 8;
        for (int i = 0; i < words; ++i) StoreBigEndian(output + 4 * i, m_state32[i], 4);
    }
    // The reset makes the object ready for a new message, and a second FinalDigest with no data in
    // between throws.
    Reset();
}

void CSHA::Transform()
{
    if (m_nMethod >= SHA384)
        Transform64();
    else
        Transform32();
}

void CSHA::Transform32()
{
    uint32_t w[80];
    // SHA-1 widens the 16 block words to 80 with a one-bit rotate, then runs four stages of 20
    // rounds, each stage with its own function and constant.
    if (m_nMethod == SHA1) {
        for (int t = 0; t < 16; ++t) w[t] = LoadBigEndian32(m_block + 4 * t);
        for (int t = 16; t < 80; ++t) w[t] = Rotl32(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        uint32_t a = m_state32[0], b = m_state32[1], c = m_state32[2], d = m_state32[3], e = m_state32[4];
        for (int t = 0; t < 80; ++t) {
            uint32_t f, k;
            if (t < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (t < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (t < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const uint32_t temp = Rotl32(a, 5) + f + e + k + w[t];
            e = d;
            d = c;
            c = Rotl32(b, 30);
            b = a;
            a = temp;
        }
        // The working values are added back into the state; unsigned wraparound gives the sum
        // modulo 2^32.
        m_state32[0] += a;
        m_state32[1] += b;
        m_state32[2] += c;
        m_state32[3] += d;
        m_state32[4] += e;
        return;
    }
    // SHA-256 uses only the first 64 words of w. v[0] to v[7] hold the eight working values and
    // move down one place each round.
    for (int t = 0; t < 16; ++t) w[t] = LoadBigEndian32(m_block + 4 * t);
    for (int t = 16; t < 64; ++t) {
        const uint32_t s0 = Rotr32(w[t - 15], 7) ^ Rotr32(w[t - 15], 18) ^ (w[t - 15] >> 3);
        const uint32_t s1 = Rotr32(w[t - 2], 17) ^ Rotr32(w[t - 2], 19) ^ (w[t - 2] >> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    uint32_t v[8];
    std::memcpy(v, m_state32, sizeof v);
    for (int t = 0; t < 64; ++t) {
        const uint32_t S1 = Rotr32(v[4], 6) ^ Rotr32(v[4], 11) ^ Rotr32(v[4], 25);
        const uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
        const uint32_t t1 = v[7] + S1 + ch + kSha256K[t] + w[t];
        const uint32_t S0 = Rotr32(v[0], 2) ^ Rotr32(v[0], 13) ^ Rotr32(v[0], 22);
        const uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        const uint32_t t2 = S0 + maj;
        v[7] = v[6];
        v[6] = v[5];
        v[5] = v[4];
        v[4] = v[3] + t1;
        v[3] = v[2];
        v[2] = v[1];
        v[1] = v[0];
        v[0] = t1 + t2;
    }
    for (int i = 0; i < 8; ++i) m_state32[i] += v[i];
}

void CSHA::Transform64()
{
    uint64_t w[80];
    // SHA-384 and SHA-512 share these 80 rounds and differ only in initial state and output
    // length.
    for (int t = 0; t < 16; ++t) w[t] = LoadBigEndian64(m_block + 8 * t);
    for (int t = 16; t < 80; ++t) {
        const uint64_t s0 = Rotr64(w[t - 15], 1) ^ Rotr64(w[t - 15], 8) ^ (w[t - 15] >> 7);
        const uint64_t s1 = Rotr64(w[t - 2], 19) ^ Rotr64(w[t - 2], 61) ^ (w[t - 2] >> 6);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    uint64_t v[8];
    std::memcpy(v, m_state64, sizeof v);
    for (int t = 0; t < 80; ++t) {
        const uint64_t S1 = Rotr64(v[4], 14) ^ Rotr64(v[4], 18) ^ Rotr64(v[4], 41);
        const uint64_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
        const uint64_t t1 = v[7] + S1 + ch + kSha512K[t] + w[t];
        const uint64_t S0 = Rotr64(v[0], 28) ^ Rotr64(v[0], 34) ^ Rotr64(v[0], 39);
        const uint64_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        const uint64_t t2 = S0 + maj;
        v[7] = v[6];
        v[6] = v[5];
        v[5] = v[4];
        v[4] = v[3] + t1;
        v[3] = v[2];
        v[2] = v[1];
        v[1] = v[0];
        v[0] = t1 + t2;
    }
    for (int i = 0; i < 8; ++i) m_state64[i] += v[i];
}

std::vector<uint8_t> CSHA::Digest(int32_t method, std::string_view message)
{
    CSHA sha(method);
    std::vector<uint8_t> digest(sha.DigestLength());
    // AddData takes 32-bit lengths: feed longer messages in pieces.
    constexpr std::size_t piece = 1u << 30;
    // do-while runs AddData at least once, so an empty message yields its digest instead of
    // FinalDigest's exception. Each piece of at most 2^30 bytes fits int32_t: a 3 GiB message goes
    // in three pieces.
    do {
        const std::size_t n = std::min(message.size(), piece);
        sha.AddData(message.data(), int32_t(n));
        message.remove_prefix(n);
    } while (!message.empty());
    sha.FinalDigest(digest.data());
    return digest;
}

}  // namespace quorvix
