#include "PrintJob.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "DeviceKey.h"
#include "DeviceSettings.h"
#include "FileWrite.h"
#include "Ghostscript.h"
#include "JobCancel.h"
#include "JobFiles.h"
#include "JobPages.h"
#include "PngPages.h"

namespace quorvix::printer {

namespace {

void ShowError(const JobContext& context, const std::string& text)
{
    if (context.showError) context.showError(kErrorCaption, text);
}

// A cancelled job leaves nothing behind: its copy, its output and any page
// of it go, and it ends as a failed job, with nothing handed off.
int EndCancelled(const std::vector<std::string>& files)
{
    for (const auto& file : files) unlink(file.c_str());
    std::fprintf(stderr, "mirelo: the job was cancelled\n");
    return kJobFailed;
}

// Why a job copy is no whole job, in words; empty when nothing is missing.
// cut is what the pages read while the job was copied found missing.
std::string WhyNotWhole(const std::string& job, const std::optional<CutJob>& cut)
{
    if (!IsFileNotEmpty(job)) return "the job is empty.";
    if (cut)
        return "the job was cut off: it announces " + std::to_string(cut->announced) + " pages and holds " +
               std::to_string(cut->held) + ".";
    return {};
}

// Why a conversion made no output, in words. A job cut short by a full disk
// is not its driver's fault: where the interpreter did not say why, the
// folder that its output filled does. The folder named is the full one, the
// output's or else the interpreter's scratch place.
std::string WhyNotConverted(Conversion result, bool outputFolderFull, const std::string& output)
{
    const std::string lead = "Can not convert the printing job: ";
    const std::error_code noSpace = std::make_error_code(std::errc::no_space_on_device);
    if (result == Conversion::NoSpace || (outputFolderFull && result != Conversion::TimedOut))
        return lead + WriteFailureText(noSpace, output);
    if (result == Conversion::NoScratchSpace) return lead + WriteFailureText(noSpace, InterpreterTempFolder() + "/");
    return kErrorText;
}

}  // namespace

int RunJob(const JobContext& context)
{
    std::string why;
    const auto job = CreateUniqueTempFile({}, "tmp", &why);
    if (!job) {
        ShowError(context, "Can not make a file for the printing job: " + why);
        return kJobFailed;
    }
    // A cut copy would be converted, or kept, as if it were the whole job.
    JobPageReader jobPages;
    if (const std::error_code error = CopyJob(context.inputFd, *job, &jobPages)) {
        unlink(job->c_str());
        if (error == std::errc::operation_canceled) return EndCancelled({});
        ShowError(context, "Can not copy the printing job: " + WriteFailureText(error, *job));
        return kJobFailed;
    }

    const DeviceSettings settings = ReadDeviceSettings();
    // Converted, the job would be handed to nobody.
    if (settings.bPrintHandlerTooLong) {
        unlink(job->c_str());
        ShowError(context, std::string("The ") + kPrintHandler + " setting is longer than " +
                               std::to_string(kHandlerBufferBytes - 1) + " bytes; the printing job is not handled.");
        return kJobFailed;
    }
    // Kept as it came, a job is never seen by the interpreter; and one cut
    // off between two pages it converts without a complaint. Either way the
    // pages that came would be handed off as the whole job.
    if (const std::string notWhole = WhyNotWhole(*job, jobPages.Finish()); !notWhole.empty()) {
        unlink(job->c_str());
        ShowError(context, "Can not handle printing job: " + notWhole);
        return kJobFailed;
    }
    const auto output = CreateUniqueTempFile({}, OutputExtension(settings.Format), &why);
    if (!output) {
        unlink(job->c_str());
        ShowError(context, "Can not make a file for the printed output: " + why);
        return kJobFailed;
    }
    if (CancelRequested()) return EndCancelled({*job, *output});

    std::vector<std::string> pages;
    if (settings.Format == FormatPostScript) {
        // A job that could not be moved would hand off an empty file.
        if (std::rename(job->c_str(), output->c_str()) != 0) {
            const std::string reason = std::strerror(errno);
            unlink(job->c_str());
            ShowError(context, "Can not keep the printing job: " + reason);
            return kJobFailed;
        }
    } else {
        const Conversion result = context.convert
                                      ? context.convert(GhostscriptArguments(settings.Format, *output, *job),
                                                        std::chrono::seconds(settings.ConversionTimeLimit))
                                      : Conversion::NoInterpreter;
        // Seen before the job copy goes, which frees room of its own.
        const bool folderFull = IsFolderFull(*output);
        unlink(job->c_str());
        if (result == Conversion::Cancelled || CancelRequested()) return EndCancelled({*output});
        if (result == Conversion::NoInterpreter) return kJobFailed;
        // A failed or stopped conversion may have written part of a
        // document; nobody is to take it for the job's result.
        if (result != Conversion::Converted || !IsFileNotEmpty(*output)) {
            unlink(output->c_str());
            ShowError(context, WhyNotConverted(result, folderFull, *output));
            return kJobFailed;
        }
        // Each page of a PNG job becomes a picture file of its own; the
        // first keeps the output's name and is the one handed off.
        std::error_code error;
        if (settings.Format == FormatPng) error = SplitPngPages(*output, pages);
        // Ghostscript writes and closes the output but leaves it to the
        // system to reach the disk: an output counts only once it is there.
        if (!error) error = SyncFile(*output);
        if (error) {
            for (const auto& page : pages) unlink(page.c_str());
            unlink(output->c_str());
            ShowError(context, error == std::errc::bad_message
                                   ? std::string(kErrorText)
                                   : "Can not write the printed output: " + WriteFailureText(error, *output));
            return kJobFailed;
        }
    }

    // Until it is handed off the job is the spooler's to cancel.
    if (CancelRequested()) {
        pages.push_back(*output);
        return EndCancelled(pages);
    }
    // Without a command the output still counts: it is the user's, and the
    // user must learn where it is.
    if (settings.PrintHandler.find_first_not_of(" \t") == std::string::npos) {
        if (context.showNote)
            context.showNote(kErrorCaption, std::string("No ") + kPrintHandler +
                                                " command is set; the printed output is kept as " + *output);
        return kJobSucceeded;
    }
    HandOff(settings.PrintHandler, *output, context.start);
    return kJobSucceeded;
}

}  // namespace quorvix::printer
