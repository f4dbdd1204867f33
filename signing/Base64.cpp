/*
 * Converts bytes to and from Base64 text, with a 256-entry decoding table built at compile time.
 * Encode takes whole 3-byte groups and writes four alphabet characters for each, breaking lines as
 * it goes, then finishes a 1- or 2-byte tail with padding. Decode collects four table values at a
 * time, ignores whatever the table marks as skipped, and turns padding into fewer output bytes.
 * The two length functions size buffers for this text.
 */
#include "Base64.h"

#include <array>

namespace varnodoc {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kGroupsPerLine = 19;
// Table values below zero are not data: Decode drops kSkip characters, and kPad stands for '='.
constexpr int8_t kSkip = -1;
constexpr int8_t kPad = -2;

constexpr std::array<int8_t, 256> MakeDecodeTable()
{
    std::array<int8_t, 256> table{};
    for (auto& entry : table) entry = kSkip;
    for (int i = 0; i < 64; ++i) table[uint8_t(kAlphabet[i])] = int8_t(i);
    table[uint8_t('=')] = kPad;
    return table;
}

constexpr std::array<int8_t, 256> kDecodeTable = MakeDecodeTable();

}  // namespace

std::size_t CBase64::GetEncodedLength(std::size_t n)
{
    const std::size_t characters = (n + 2) / 3 * 4;
    // For n = 57 this gives 76 characters, plus one line-break pair, plus 1, which is 79.
    return characters + characters / 76 * 2 + 1;
}

std::size_t CBase64::GetDecodedLength(std::string_view text)
{
    std::size_t length = text.size() / 4 * 3;
    std::size_t padding = 0;
    if (text.ends_with("=="))
        padding = 2;
    else if (text.ends_with("="))
        padding = 1;
    // For "TWE=", 4 / 4 * 3 = 3, less 1 padding character, gives 2.
    return length >= padding ? length - padding : 0;
}

std::string CBase64::Encode(const uint8_t* data, std::size_t n)
{
    std::string text;
    text.reserve(GetEncodedLength(n));
    std::size_t groups = 0;
    std::size_t at = 0;
    for (; at + 3 <= n; at += 3) {
        const uint32_t v = uint32_t(data[at]) << 16 | uint32_t(data[at + 1]) << 8 | data[at + 2];
        text += kAlphabet[v >> 18];
        text += kAlphabet[(v >> 12) & 63];
        text += kAlphabet[(v >> 6) & 63];
        text += kAlphabet[v & 63];
        if (++groups % kGroupsPerLine == 0) text += "\r\n";
    }
    // This handles the n - at bytes left after the whole groups; for "Ma", v = 0x4D6100 gives 'T',
    // 'W', 'E' and one '='.
    if (n - at == 1) {
        const uint32_t v = uint32_t(data[at]) << 16;
        text += kAlphabet[v >> 18];
        text += kAlphabet[(v >> 12) & 63];
        text += "==";
    } else if (n - at == 2) {
        const uint32_t v = uint32_t(data[at]) << 16 | uint32_t(data[at + 1]) << 8;
        text += kAlphabet[v >> 18];
        text += kAlphabet[(v >> 12) & 63];
        text += kAlphabet[(v >> 6) & 63];
        text += '=';
    }
    return text;
}

std::vector<uint8_t> CBase64::Decode(std::string_view text)
{
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 2);
    int8_t group[4];
    int kept = 0;
    for (char c : text) {
        if (c == '\0') break;
        const int8_t value = kDecodeTable[uint8_t(c)];
        if (value == kSkip) continue;
        group[kept++] = value;
        if (kept < 4) continue;
        kept = 0;
        auto bits = [](int8_t v) { return uint32_t(v < 0 ? 0 : v); };
        const uint32_t v = bits(group[0]) << 18 | bits(group[1]) << 12 | bits(group[2]) << 6 | bits(group[3]);
        std::size_t bytes = 3;
        // "TWE=" decodes to 19, 22, 4 and kPad, and the pad counts as zero bits through bits();
        // group[3] is kPad but group[2] is not, so 2 bytes are kept: 0x4D and 0x61.
        if (group[3] == kPad) bytes = group[2] == kPad ? 1 : 2;
        out.push_back(uint8_t(v >> 16));
        if (bytes > 1) out.push_back(uint8_t(v >> 8));
        if (bytes > 2) out.push_back(uint8_t(v));
    }
    // A partial last group never comes from Encode; keep what whole bytes it holds.
    if (kept >= 2) {
        auto bits = [](int8_t v) { return uint32_t(v < 0 ? 0 : v); };
        const uint32_t v = bits(group[0]) << 18 | bits(group[1]) << 12 | (kept > 2 ? bits(group[2]) << 6 : 0);
        out.push_back(uint8_t(v >> 16));
        if (kept == 3) out.push_back(uint8_t(v >> 8));
    }
    return out;
}

}  // namespace varnodoc
