/*
 * Parses an option list into an ordered set of entries. The list is a run of pairs, each a key
 * then '=' or blanks then a value, where a value is a bare word or a braced string that may nest
 * braces and escape characters with a backslash. Parse runs one Scanner over the text, and the
 * accessors look an entry up by key and turn its raw text into a string, a list or a boolean. Text
 * and List undo the escapes that BracedString adds. Syntax errors carry the API name given to
 * Parse and the offset where scanning stopped.
 */
#include "pdfkit/OptionList.h"

#include "pdfkit/KitError.h"

#include <algorithm>

namespace pdfkit {
namespace {

// Longer lists are not something any caller writes; refuse them rather than
// spend time on them.
constexpr std::size_t kMaxOptionListBytes = 64 * 1024;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Keys are ASCII letters, digits and underscore only, and any other character ends the key, so
// "a=b" splits at '='.
bool IsKeyChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A tokenizer over one level of an option list.
class Scanner {
public:
    // The Scanner holds a view and a reference, not copies, so text and apiName must outlive it;
    // m_pos is the one cursor every method advances.
    Scanner(std::string_view text, const std::string& apiName) : m_text(text), m_apiName(apiName) {}

    bool AtEnd()
    {
        SkipBlanks();
        return m_pos >= m_text.size();
    }

    std::string Key()
    {
        SkipBlanks();
        std::size_t start = m_pos;
        while (m_pos < m_text.size() && IsKeyChar(m_text[m_pos])) ++m_pos;
        if (m_pos == start) Fail("option name expected");
        return std::string(m_text.substr(start, m_pos - start));
    }

    // A flag needs no value unless '=', "true" or "false" follows it.
    bool FlagStandsAlone()
    {
        // Looks ahead on a copy of the position, so a flag left standing alone consumes nothing
        // more. With flag "x", "x y=1" stands alone while "x = 1" and "x false" do not; "x falsey"
        // stands alone, and "falsey" is read as the next key.
        std::size_t pos = m_pos;
        while (pos < m_text.size() && IsBlank(m_text[pos])) ++pos;
        if (pos < m_text.size() && m_text[pos] == '=') return false;
        std::string_view rest = m_text.substr(pos);
        for (std::string_view word : {std::string_view("true"), std::string_view("false")})
            if (rest.substr(0, word.size()) == word && (rest.size() == word.size() || IsBlank(rest[word.size()])))
                return false;
        return true;
    }

    // After a key: '=' or blanks, then a value.
    void Separator()
    {
        // Records whether a blank came right after the key before blanks are skipped, so "a 1" and
        // "a = 1" pass but "a:1" fails. Text that ends after the separator fails for want of a
        // value.
        bool blank = m_pos < m_text.size() && IsBlank(m_text[m_pos]);
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == '=') {
            ++m_pos;
            SkipBlanks();
        } else if (!blank) {
            Fail("'=' or a blank expected after option name");
        }
        if (m_pos >= m_text.size()) Fail("option value missing");
    }

    // A bare word or a braced string; braced gives the inner text, escapes kept.
    std::string Value(bool& braced)
    {
        SkipBlanks();
        if (m_pos >= m_text.size()) Fail("value missing");
        if (m_text[m_pos] == '{') {
            braced = true;
            return Braced();
        }
        braced = false;
        std::size_t start = m_pos;
        while (m_pos < m_text.size() && !IsBlank(m_text[m_pos])) {
            char c = m_text[m_pos];
            // A bare word may not hold braces or backslashes; a value that needs them must be
            // braced.
            if (c == '{' || c == '}' || c == '\\') Fail("brace or backslash in an unbraced value");
            ++m_pos;
        }
        return std::string(m_text.substr(start, m_pos - start));
    }

    [[noreturn]] void Fail(const char* what) const
    {
        // The offset is m_pos where scanning stopped, counted within the text this Scanner was
        // given.
        throw KitError(kErrOptionSyntax, m_apiName,
                       std::string("option list: ") + what + " at offset " + std::to_string(m_pos));
    }

private:
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) ++m_pos;
    }

    std::string Braced()
    {
        // Depth counting keeps nested braces in the inner text, so "{a {b} c}" gives "a {b} c". A
        // backslash skips the character after it, so an escaped brace leaves depth unchanged; the
        // backslash stays in the result for Unescape to remove.
        ++m_pos;  // '{'
        std::size_t start = m_pos;
        int depth = 1;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == '\\') {
                if (m_pos + 1 >= m_text.size()) Fail("backslash at the end of the list");
                m_pos += 2;
                continue;
            }
            if (c == '{')
                ++depth;
            else if (c == '}' && --depth == 0) {
                std::string inner(m_text.substr(start, m_pos - start));
                ++m_pos;
                // A closing brace must be followed by a blank or the end, so "{a}b" fails instead
                // of running two values together.
                if (m_pos < m_text.size() && !IsBlank(m_text[m_pos])) Fail("blank expected after a closing brace");
                return inner;
            }
            ++m_pos;
        }
        // Fail throws, so text that ends inside braces returns no value.
        Fail("closing brace missing");
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    const std::string& m_apiName;
};

std::string Unescape(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Drops each backslash and keeps the character after it, so a backslash before a brace
        // yields the brace and two backslashes yield one; a lone backslash at the very end is
        // kept.
        if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
        out += raw[i];
    }
    return out;
}

}  // namespace

OptionList OptionList::Parse(std::string_view text, const char* apiName, std::initializer_list<std::string_view> flags)
{
    OptionList list;
    list.m_apiName = apiName;
    // The length is checked before any scanning, so an oversized list fails without being parsed.
    if (text.size() > kMaxOptionListBytes) throw KitError(kErrOptionSyntax, apiName, "option list too long");
    Scanner scan(text, list.m_apiName);
    while (!scan.AtEnd()) {
        Entry entry;
        entry.key = scan.Key();
        // Only keys named in flags may stand without a value; every other key goes through
        // Separator and Value.
        if (std::find(flags.begin(), flags.end(), entry.key) != flags.end() && scan.FlagStandsAlone())
            entry.raw = "true";
        else {
            scan.Separator();
            entry.raw = scan.Value(entry.braced);
        }
        // A repeated option replaces the earlier one.
        list.m_entries.erase(std::remove_if(list.m_entries.begin(), list.m_entries.end(),
                                            [&](const Entry& e) { return e.key == entry.key; }),
                             list.m_entries.end());
        // Because the earlier entry is erased, a repeated key moves to the end: "a=1 b=2 a=3"
        // leaves b=2 then a=3, and each key appears once.
        list.m_entries.push_back(std::move(entry));
    }
    return list;
}

// Linear search; Parse keeps keys unique, so the first match is the only one.
const OptionList::Entry* OptionList::Find(std::string_view key) const
{
    for (const Entry& e : m_entries)
        if (e.key == key) return &e;
    return nullptr;
}

bool OptionList::Has(std::string_view key) const
{
    return Find(key) != nullptr;
}

std::string OptionList::Text(std::string_view key) const
{
    const Entry* e = Find(key);
    if (!e) return {};
    return e->braced ? Unescape(e->raw) : e->raw;
}

std::vector<std::string> OptionList::List(std::string_view key) const
{
    std::vector<std::string> items;
    const Entry* e = Find(key);
    if (!e) return items;
    if (!e->braced) {
        items.push_back(e->raw);
        return items;
    }
    // A braced value is split into items by scanning its inner text again, so "{a {b c} d}" gives
    // a, "b c" and d. Offsets in errors raised here count from the start of that inner text.
    Scanner scan(e->raw, m_apiName);
    while (!scan.AtEnd()) {
        bool braced = false;
        std::string item = scan.Value(braced);
        items.push_back(braced ? Unescape(item) : item);
    }
    return items;
}

bool OptionList::Bool(std::string_view key, bool fallback) const
{
    const Entry* e = Find(key);
    if (!e) return fallback;
    // Goes through Text, so "{true}" counts as true as well as "true".
    std::string value = Text(key);
    if (value == "true") return true;
    if (value == "false") return false;
    throw KitError(kErrOptionValue, m_apiName, "option '" + e->key + "' takes true or false, not '" + value + "'");
}

void OptionList::AllowOnly(std::initializer_list<std::string_view> known) const
{
    // Throws on the first entry, in list order, whose key is not in known.
    for (const Entry& e : m_entries)
        if (std::find(known.begin(), known.end(), e.key) == known.end())
            throw KitError(kErrUnknownOption, m_apiName, "unknown option '" + e.key + "'");
}

std::string BracedString(std::string_view text)
{
    // Escapes exactly the characters that Value refuses unbraced, so Text returns the input:
    // BracedString("a{b") is "{a\{b}", and Text of that entry gives "a{b".
    std::string out = "{";
    for (char c : text) {
        if (c == '{' || c == '}' || c == '\\') out += '\\';
        out += c;
    }
    out += '}';
    return out;
}

}  // namespace pdfkit
