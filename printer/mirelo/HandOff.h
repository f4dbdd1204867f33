#pragma once
// The hand-off of a finished output to the `PrintHandler` command.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvix::printer {

// Splits a command line into arguments by the quoting rules of the platform
// the setting comes from: blanks separate, double quotes group, a backslash
// escapes a quote, "" inside quotes is a quote. The program name ends at the
// next quote or blank and takes no escapes.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The arguments to start: `PrintHandler` split, with the first "%%1" replaced
// by the output path inside its argument (the path stays one argument
// whatever it holds). Empty when there is nothing to start.
std::vector<std::string> BuildHandOffArguments(const std::string& printHandler, const std::string& outputPath);

using ProgramStarter = std::function<bool(const std::vector<std::string>&)>;

// Starts the command when there is one; a command that cannot be started, or
// an output kept for want of anyone to start it for (no starter), is said on
// standard error, and not reported to the caller.
void HandOff(const std::string& printHandler, const std::string& outputPath, const ProgramStarter& start);

}  // namespace quorvix::printer
