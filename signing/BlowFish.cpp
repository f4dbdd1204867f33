/*
 * Implements Blowfish on 64-bit blocks held as two 32-bit halves. Initialize copies the standard
 * P-array and S-boxes and folds the key into P. It then encrypts a running block again and again
 * to overwrite all of P and then every S-box, so it must run before any block is processed.
 * EncryptBlock and DecryptBlock run the same rounds with P read in opposite orders. Encrypt and
 * Decrypt move buffers through them big-endian, eight bytes at a time, in the chosen mode.
 */
#include "BlowFish.h"

#include "BlowFishTables.h"

#include <cstring>

namespace varnodoc {

namespace {

CBlowFish::SBlock Load(const uint8_t* p)
{
    return {uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3],
            uint32_t(p[4]) << 24 | uint32_t(p[5]) << 16 | uint32_t(p[6]) << 8 | p[7]};
}

void Store(const CBlowFish::SBlock& block, uint8_t* p)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = uint8_t(block.left >> (24 - 8 * i));
        p[4 + i] = uint8_t(block.right >> (24 - 8 * i));
    }
}

}  // namespace

void CBlowFish::Initialize(const uint8_t* key, std::size_t keyLength)
{
    Initialize(key, keyLength, SBlock{});
}

void CBlowFish::Initialize(const uint8_t* key, std::size_t keyLength, SBlock chain)
{
    static constexpr uint8_t zeroKey = 0;
    if (keyLength == 0 || !key) {
        key = &zeroKey;
        keyLength = 1;
    }
    if (keyLength > 56) keyLength = 56;
    m_initialChain = m_chain = chain;
    std::memcpy(m_p, kBlowFishInitialP, sizeof m_p);
    std::memcpy(m_s, kBlowFishInitialS, sizeof m_s);
    std::size_t j = 0;
    for (uint32_t& p : m_p) {
        uint32_t data = 0;
        for (int k = 0; k < 4; ++k) {
            // Key bytes wrap around: with the 3-byte key "abc", P[0] takes a, b, c, a and P[1]
            // takes b, c, a, b.
            data = data << 8 | key[j];
            j = (j + 1) % keyLength;
        }
        p ^= data;
    }
    // The block starts as all zeros from SBlock's member initializers. Each result is both stored
    // and encrypted again, so every later entry depends on the entries already replaced.
    SBlock block;
    for (int i = 0; i < 18; i += 2) {
        EncryptBlock(block);
        m_p[i] = block.left;
        m_p[i + 1] = block.right;
    }
    for (auto& box : m_s)
        for (int i = 0; i < 256; i += 2) {
            EncryptBlock(block);
            box[i] = block.left;
            box[i + 1] = block.right;
        }
}

uint32_t CBlowFish::F(uint32_t x) const
{
    return ((m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xFF]) ^ m_s[2][(x >> 8) & 0xFF]) + m_s[3][x & 0xFF];
}

void CBlowFish::EncryptBlock(SBlock& block) const
{
    uint32_t l = block.left, r = block.right;
    for (int i = 0; i < 16; i += 2) {
        l ^= m_p[i];
        r ^= F(l);
        r ^= m_p[i + 1];
        l ^= F(r);
    }
    // The halves swap after the last round, which lets DecryptBlock reuse the same loop shape with
    // P read from 17 downward.
    block.left = r ^ m_p[17];
    block.right = l ^ m_p[16];
}

void CBlowFish::DecryptBlock(SBlock& block) const
{
    uint32_t l = block.left, r = block.right;
    for (int i = 17; i > 1; i -= 2) {
        l ^= m_p[i];
        r ^= F(l);
        r ^= m_p[i - 1];
        l ^= F(r);
    }
    block.left = r ^ m_p[0];
    block.right = l ^ m_p[1];
}

void CBlowFish::Encrypt(const uint8_t* in, uint8_t* out, std::size_t length, int mode) const
{
    SBlock chain = m_chain;
    for (std::size_t at = 0; at + 8 <= length; at += 8) {
        SBlock block = Load(in + at);
        if (mode == CBC) {
            block.left ^= chain.left;
            block.right ^= chain.right;
            EncryptBlock(block);
            chain = block;
        } else if (mode == CFB) {
            // CFB encrypts the previous ciphertext block, never the data itself, and XORs the
            // result in; Decrypt does the same and also uses EncryptBlock.
            EncryptBlock(chain);
            block.left ^= chain.left;
            block.right ^= chain.right;
            chain = block;
        } else {
            EncryptBlock(block);
        }
        Store(block, out + at);
    }
}

void CBlowFish::Decrypt(const uint8_t* in, uint8_t* out, std::size_t length, int mode) const
{
    SBlock chain = m_chain;
    for (std::size_t at = 0; at + 8 <= length; at += 8) {
        const SBlock input = Load(in + at);
        SBlock block = input;
        if (mode == CBC) {
            DecryptBlock(block);
            block.left ^= chain.left;
            block.right ^= chain.right;
            // CBC chains on the ciphertext as it was read, kept in input before decryption changes
            // block.
            chain = input;
        } else if (mode == CFB) {
            EncryptBlock(chain);
            block.left ^= chain.left;
            block.right ^= chain.right;
            chain = input;
        } else {
            DecryptBlock(block);
        }
        Store(block, out + at);
    }
}

}  // namespace varnodoc
