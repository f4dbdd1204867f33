#include "Ghostscript.h"

#include <ghostscript/iapi.h>
#include <unistd.h>

#include "DeviceSettings.h"

namespace quorvix::printer {

namespace {

// The job is already a file, so the interpreter reads nothing from standard
// input, and its messages go to standard error: a back end's standard output
// may belong to the spooler.
int GSDLLCALL NoInput(void*, char*, int) { return 0; }

int GSDLLCALL ToStandardError(void*, const char* text, int length)
{
    int done = 0;
    while (done < length) {
        const ssize_t written = write(2, text + done, static_cast<std::size_t>(length - done));
        if (written <= 0)
            break;
        done += static_cast<int>(written);
    }
    return length;
}

std::string DoublePercent(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        result += c;
        if (c == '%')
            result += '%';
    }
    return result;
}

}  // namespace

const char* OutputExtension(uint32_t format)
{
    switch (format) {
        case FormatTiff:
            return "tif";
        case FormatPdf:
            return "pdf";
        case FormatPostScript:
            return "ps";
        default:
            return "png";
    }
}

std::vector<std::string> GhostscriptArguments(uint32_t format, const std::string& outputPath,
                                              const std::string& jobPath)
{
    std::vector<std::string> args{""};
    switch (format) {
        case FormatTiff:
            args.insert(args.end(), {"-sDEVICE=tiff24nc"});
            break;
        case FormatPdf:
            args.insert(args.end(), {"-sDEVICE=pdfwrite"});
            break;
        default:
            args.insert(args.end(), {"-sDEVICE=png16m", "-dGraphicsAlphaBits=4"});
            break;
    }
    args.insert(args.end(), {"-r150", "-dNOPAUSE", "-dSAFER", "-sOutputFile=" + DoublePercent(outputPath), jobPath});
    return args;
}

bool RunGhostscript(const std::vector<std::string>& arguments)
{
    void* instance = nullptr;
    if (gsapi_new_instance(&instance, nullptr) < 0)
        return false;
    gsapi_set_stdio(instance, NoInput, ToStandardError, ToStandardError);
    std::vector<char*> argv;
    std::vector<std::string> texts = arguments;
    for (auto& text : texts)
        argv.push_back(text.data());
    gsapi_init_with_args(instance, static_cast<int>(argv.size()), argv.data());
    gsapi_exit(instance);
    gsapi_delete_instance(instance);
    return true;
}

}  // namespace quorvix::printer
