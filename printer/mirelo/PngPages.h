#pragma once
// Ghostscript's PNG device writes every page of a job into the one output
// file, one PNG image after another, where viewers show the first only. The
// pages are therefore parted into files of their own.
#include <string>
#include <system_error>
#include <vector>

namespace quorvix::printer {

// The file of page n (from 2) of a PNG output: the output's name with "-n"
// before its extension.
std::string PngPageName(const std::string& output, int page);

// Keeps the first image under the output's own name and moves every further
// one into a new file beside it, named by PngPageName; pages gets the files
// made. A page file's name already taken fails the split rather than replace
// that file. On any failure no page file is left and the output is not to be
// handed off; a file that is no sequence of whole PNG images gives
// bad_message and is left as it was.
std::error_code SplitPngPages(const std::string& output, std::vector<std::string>& pages);

}  // namespace quorvix::printer
