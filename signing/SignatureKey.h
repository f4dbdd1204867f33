#pragma once
// Key files: 2048 bytes that yield a 36-character key, in a public form (coded
// key at offset 11, SHA-384 of bytes 0-1999 at offset 2000) or a private form
// (key material in bytes 0-1951, SHA-384 of its base64 text at offset 2000).
// The form is decided by content alone, never by the file name.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace varnodoc {

class CSignatureKey {
public:
    // Reads and classifies the file; true exactly when it is valid.
    bool Load(const std::string& path);
    // The same from bytes already in memory.
    bool LoadBytes(std::span<const uint8_t> file);

    bool IsValid() const { return m_bValid; }
    bool IsPrivate() const { return m_bPrivate; }
    // The key when valid, otherwise an empty text.
    std::string GetKey() const { return m_bValid ? m_strKey : std::string(); }

    // The first 36 distinct digits and capital letters of a private file's base64 text.
    static std::string PrivateKeyOf(std::string_view base64Text);
    // A public file's coded bytes read through the substitution table, up to the
    // first byte of 20 or less or above 56.
    static std::string PublicKeyOf(std::span<const uint8_t> coded);

private:
    bool m_bValid = false;
    bool m_bPrivate = false;
    std::string m_strKey;
};

}  // namespace varnodoc
