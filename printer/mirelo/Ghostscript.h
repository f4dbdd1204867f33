#pragma once
// The conversion of a job copy through Ghostscript's interpreter interface.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvix::printer {

// The output file's extension for a format (0 to 3).
const char* OutputExtension(uint32_t format);

// The argument vector for formats 0 to 2: an empty program name, the device,
// the options, the output file and the job copy last. Every '%' of the
// output path is doubled, since Ghostscript reads one there as a page pattern.
std::vector<std::string> GhostscriptArguments(uint32_t format, const std::string& outputPath,
                                              const std::string& jobPath);

enum class Conversion {
    NoInterpreter,   // no instance could be created
    Failed,          // the interpreter reported an error, or printed no page
    NoSpace,         // a file could not be written for lack of space (a full
                     // disk or quota, or the file-size limit)
    NoScratchSpace,  // as NoSpace, where the interpreter's scratch place,
                     // in InterpreterTempFolder(), was full
    TimedOut,        // still running at the time limit, and stopped
    Cancelled,       // stopped because the job was cancelled
    Converted,
};

// Runs one interpreter instance over the arguments in a child process, so a
// job that never ends can be stopped at the time limit, and any job at once
// when it is cancelled. The interpreter's
// only scratch place is a fresh private folder, removed afterwards: with
// -dSAFER it may then touch nothing but the job, its output, that folder and
// its own resources.
Conversion RunGhostscript(const std::vector<std::string>& arguments, std::chrono::milliseconds timeLimit);

// The folder that holds the interpreter's private scratch folder.
std::string InterpreterTempFolder();

}  // namespace quorvix::printer
