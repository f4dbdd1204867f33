#pragma once
// Option lists of the kit: "key=value" or "key value" pairs separated by
// blanks. A value is a bare word or a braced string; inside braces a
// backslash takes the next character literally, so a password may hold blanks,
// braces or text that looks like another option without changing the list.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pdfkit {

class OptionList {
public:
    // Throws KitError (kErrOptionSyntax) naming apiName for a broken list.
    // A key among flags may stand alone, meaning "true".
    static OptionList Parse(std::string_view text, const char* apiName,
                            std::initializer_list<std::string_view> flags = {});

    bool Has(std::string_view key) const;
    // The value with its braces and escapes removed; "" when absent.
    std::string Text(std::string_view key) const;
    // A braced list of words or braced strings ("{nomodify noforms}").
    std::vector<std::string> List(std::string_view key) const;
    // "true" or "false"; anything else throws KitError (kErrOptionValue).
    bool Bool(std::string_view key, bool fallback) const;
    // Throws KitError (kErrUnknownOption) for a key outside known.
    void AllowOnly(std::initializer_list<std::string_view> known) const;

private:
    struct Entry {
        std::string key;
        std::string raw;  // inner text of a braced value, escapes kept
        bool braced = false;
    };
    const Entry* Find(std::string_view key) const;

    std::vector<Entry> m_entries;
    std::string m_apiName;
};

// text as one braced string value of an option list, escaped as needed.
std::string BracedString(std::string_view text);

}  // namespace pdfkit
