#pragma once
// One print job from start to exit code.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Ghostscript.h"
#include "HandOff.h"

namespace quorvix::printer {

inline constexpr int kJobSucceeded = 1;
inline constexpr int kJobFailed = 0;

inline constexpr const char* kErrorCaption = "Printing";
inline constexpr const char* kErrorText =
    "Can not handle printing job. Please check if printers driver is a PostScript driver.";

struct JobContext {
    using Converter = std::function<Conversion(const std::vector<std::string>&, std::chrono::milliseconds)>;

    int inputFd = 0;
    // Converts with an argument vector within a time limit.
    Converter convert;
    // Starts the hand-off command.
    ProgramStarter start;
    // Shows an error (caption, text) without waiting for anyone.
    std::function<void(const std::string&, const std::string&)> showError;
    // Tells the user something they must know (caption, text), likewise.
    std::function<void(const std::string&, const std::string&)> showNote;
};

// Copies the job, reads the settings, converts or keeps it, tests the output
// and hands it off. Returns kJobSucceeded or kJobFailed.
int RunJob(const JobContext& context);

}  // namespace quorvix::printer
