#pragma once
// Blowfish as published: 16 rounds, the standard key schedule and the initial
// values from the digits of pi. Records are sealed in ECB mode; CBC and CFB with
// 64-bit feedback are there for completeness.
#include <cstddef>
#include <cstdint>

namespace varnodoc {

enum BlowFishMode { ECB = 0, CBC = 1, CFB = 2 };  // any other value acts as ECB

class CBlowFish {
public:
    struct SBlock {
        uint32_t left = 0;
        uint32_t right = 0;
    };

    // Keys longer than 56 bytes are cut to 56; the bytes enter the schedule
    // cyclically. An empty key is taken as one zero byte.
    void Initialize(const uint8_t* key, std::size_t keyLength, SBlock chain);
    void Initialize(const uint8_t* key, std::size_t keyLength);  // chain block of zeros

    // Process length / 8 whole blocks and ignore any remainder. Each call starts
    // from the running chain block and leaves it unchanged.
    void Encrypt(const uint8_t* in, uint8_t* out, std::size_t length, int mode = ECB) const;
    void Decrypt(const uint8_t* in, uint8_t* out, std::size_t length, int mode = ECB) const;

    void EncryptBlock(SBlock& block) const;
    void DecryptBlock(SBlock& block) const;
    void ResetChain() { m_chain = m_initialChain; }

    static std::size_t GetOutputLength(std::size_t n) { return (n + 7) / 8 * 8; }

private:
    uint32_t F(uint32_t x) const;

    SBlock m_initialChain;
    SBlock m_chain;
    uint32_t m_p[18] = {};
    uint32_t m_s[4][256] = {};
};

}  // namespace varnodoc
