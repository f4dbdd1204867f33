#pragma once
// Message digests SHA-1, SHA-256, SHA-384 and SHA-512 as FIPS 180 defines
// them, over data given in any number of pieces. Written here so that the key
// file check, the signature tag and the document seal need no crypto library.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvix {

class CFileDigest {
public:
    virtual ~CFileDigest() = default;
    virtual void AddData(const void* data, int32_t length) = 0;
    virtual void FinalDigest(uint8_t* output) = 0;
    virtual void Reset() = 0;

protected:
    virtual void Transform() = 0;
};

class CSHA : public CFileDigest {
public:
    enum Method : int32_t { SHA1 = 0, SHA256 = 1, SHA384 = 2, SHA512 = 3 };

    // Throws std::runtime_error for a method other than 0 to 3.
    explicit CSHA(int32_t method);

    // Throws std::runtime_error for a negative length and changes nothing.
    void AddData(const void* data, int32_t length) override;
    // Writes DigestLength() bytes and starts a new message. Throws
    // std::runtime_error when no data was added since the last start.
    void FinalDigest(uint8_t* output) override;
    void Reset() override;

    int32_t Method() const { return m_nMethod; }
    std::size_t DigestLength() const;

    // One-call helpers over a whole message.
    static std::vector<uint8_t> Digest(int32_t method, std::string_view message);

protected:
    void Transform() override;

private:
    void Transform32();
    void Transform64();

    bool m_bDataAdded = false;
    int32_t m_nMethod;
    uint32_t m_state32[8] = {};
    uint64_t m_bitCount32 = 0;  // SHA-1/256 message length in bits
    uint8_t m_block[128] = {};
    uint64_t m_state64[8] = {};
    uint64_t m_bitCount64[2] = {};  // SHA-384/512 length in bits: high, low
};

}  // namespace quorvix
