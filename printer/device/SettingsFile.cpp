/*
 * Reads and edits the settings text line by line. Lines splits it into records of byte offsets, a
 * kind and whether the line lies in the General section, and both public functions walk those
 * records. SettingsFileValue returns the first matching General value. WithSettingsFileValue
 * splices by offsets, so every byte outside the touched or added line is copied as it stands.
 */
#include "SettingsFile.h"

#include <vector>

namespace quorvix::printer {

namespace {

constexpr std::string_view kGeneral = "General";

enum class Kind { Blank, Comment, Section, Value, Other };

// name and value are views into the text that was split, so they are valid only while that text
// lives.
struct Line {
    std::size_t begin = 0;  // first byte
    std::size_t end = 0;    // past the content, before any "\r\n" or "\n"
    std::size_t next = 0;   // first byte of the next line
    Kind kind = Kind::Other;
    std::string_view name;   // of a section or a value
    std::string_view value;  // of a value
    bool general = false;    // in the General section
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The order of the tests decides the kind: a line starting with ';' or '#' is a comment even when
// it holds '=', and "[a=b]" is a section. A line with neither brackets nor '=' stays Other. For
// example, "  Dorvel = /tmp/x/ " gives the name "Dorvel" and the value "/tmp/x/".
void Classify(Line& line, std::string_view content)
{
    const std::string_view trimmed = Trim(content);
    if (trimmed.empty()) {
        line.kind = Kind::Blank;
    } else if (trimmed.front() == ';' || trimmed.front() == '#') {
        line.kind = Kind::Comment;
    } else if (trimmed.front() == '[' && trimmed.back() == ']') {
        line.kind = Kind::Section;
        line.name = Trim(trimmed.substr(1, trimmed.size() - 2));
    } else if (const auto equals = trimmed.find('='); equals != std::string_view::npos) {
        line.kind = Kind::Value;
        line.name = Trim(trimmed.substr(0, equals));
        line.value = Trim(trimmed.substr(equals + 1));
    }
}

std::vector<Line> Lines(std::string_view text)
{
    std::vector<Line> lines;
    bool general = true;  // lines before any section belong to it
    std::size_t at = 0;
    while (at < text.size()) {
        Line line;
        line.begin = at;
        const auto feed = text.find('\n', at);
        line.next = feed == std::string_view::npos ? text.size() : feed + 1;
        line.end = feed == std::string_view::npos ? text.size() : feed;
        // The '\r' of a "\r\n" end is left out of the content, and so is a lone '\r' at the end of
        // a last line that has no '\n'.
        if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
        Classify(line, text.substr(line.begin, line.end - line.begin));
        // Each header switches the flag, and only one named exactly "General" (case counts, blanks
        // trimmed) turns it on, so a later [General] section counts too.
        if (line.kind == Kind::Section) general = line.name == kGeneral;
        line.general = general;
        lines.push_back(line);
        at = line.next;
    }
    return lines;
}

}  // namespace

std::optional<std::string> SettingsFileValue(std::string_view text, std::string_view name)
{
    for (const Line& line : Lines(text))
        if (line.general && line.kind == Kind::Value && line.name == name) return std::string(line.value);
    return std::nullopt;
}

std::string WithSettingsFileValue(std::string_view text, std::string_view name, std::string_view value)
{
    const std::vector<Line> lines = Lines(text);
    std::string entry = std::string(name) + "=" + std::string(value);
    for (const Line& line : lines) {
        if (line.general && line.kind == Kind::Value && line.name == name) {
            // Only the bytes from begin to end are replaced, so the line's own "\r\n" or "\n" and
            // everything after it are kept.
            std::string result(text.substr(0, line.begin));
            result += entry;
            result += text.substr(line.end);
            return result;
        }
    }
    // New lines follow the file's own line ends.
    const std::string_view newline = !lines.empty() && lines.front().next > lines.front().end + 1 ? "\r\n" : "\n";
    // After the last line of the first "[General]" section that is not
    // blank; without one, after the last such line before any section when
    // those lines hold a value.
    const Line* inSection = nullptr;
    const Line* beforeSections = nullptr;
    bool valuesBeforeSections = false;
    bool sectionSeen = false;
    bool firstGeneralDone = false;
    for (const Line& line : lines) {
        if (line.kind == Kind::Section) {
            // The General header itself is a non-blank line, so inSection is set as soon as it is
            // met. The next header of any name then closes that first General section for good.
            if (sectionSeen && inSection != nullptr) firstGeneralDone = true;
            sectionSeen = true;
        }
        if (line.kind == Kind::Blank) continue;
        if (!sectionSeen) {
            beforeSections = &line;
            valuesBeforeSections = valuesBeforeSections || line.kind == Kind::Value;
        } else if (line.general && !firstGeneralDone) {
            inSection = &line;
        }
    }
    // Example: for "a=1\n[Other]\n" the entry goes after "a=1". For "[Other]\nb=2\n", or when only
    // comments come before the first section, last stays null and a new header is put on top.
    const Line* last = inSection != nullptr ? inSection : valuesBeforeSections ? beforeSections : nullptr;
    std::string result;
    if (last == nullptr) {
        result = "[" + std::string(kGeneral) + "]" + std::string(newline) + entry + std::string(newline);
        // A blank line parts the new section from the old text, but only when there is old text.
        if (!text.empty()) result += newline;
        result += text;
        return result;
    }
    result = text.substr(0, last->next);
    // The chosen line may be the last one and have no line end; one is added so the entry starts a
    // line of its own.
    if (result.back() != '\n') result += newline;
    result += entry;
    result += newline;
    result += text.substr(last->next);
    return result;
}

}  // namespace quorvix::printer
