#pragma once
// The text of the printer's settings file, which stands in for its registry
// key: "Name=value" lines in the "[General]" section, or before any section.
// A value is the text after the first '=' to the end of its line, blanks at
// both ends cut, taken as it stands, as a registry value is: no quotes,
// escapes or lists. So a command line keeps its own quotes, commas and
// semicolons, and a value is never rewritten by reading and writing it.
// Lines that begin with ';' or '#' are comments.
#include <optional>
#include <string>
#include <string_view>

namespace quorvix::printer {

// The first value of that name in the General section; nothing when there is none.
std::optional<std::string> SettingsFileValue(std::string_view text, std::string_view name);

// The text with the value's first line replaced by "name=value", or that line
// added to the General section (which is made, at the top, when missing).
// Every other line stays byte for byte. The value holds no line break.
std::string WithSettingsFileValue(std::string_view text, std::string_view name, std::string_view value);

}  // namespace quorvix::printer
