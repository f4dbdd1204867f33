#pragma once
// The conversion of a job copy through Ghostscript's interpreter interface.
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

// Runs one interpreter instance over the arguments. False only when no
// instance could be created; the interpreter's own result is not judged, the
// output file is.
bool RunGhostscript(const std::vector<std::string>& arguments);

}  // namespace quorvix::printer
