#include "Ghostscript.h"

#include <ghostscript/gserrors.h>
#include <ghostscript/iapi.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "DeviceSettings.h"
#include "FullDisk.h"
#include "JobCancel.h"
#include "JobFiles.h"

namespace quorvix::printer {

namespace {

// The job is already a file, so the interpreter reads nothing from standard
// input.
int GSDLLCALL NoInput(void*, char*, int)
{
    return 0;
}

// What the interpreter says goes to standard error, as a back end's standard
// output may belong to the spooler. It is also read for the reason of a
// failed write: the interpreter turns that failure into an error of its own
// (/ioerror, or another) and names the system's reason only in its error
// report ("Last OS error: No space left on device"), clearing it after.
class InterpreterMessages {
public:
    void Take(const char* text, int length)
    {
        for (int i = 0; i < length; ++i) {
            if (text[i] != '\n') {
                if (m_line.size() < kLineStart) m_line += text[i];
                continue;
            }
            if (m_line.starts_with(kReasonLead) && NamesNoSpace(m_line.substr(std::strlen(kReasonLead))))
                m_namedNoSpace = true;
            m_line.clear();
        }
    }
    bool NamedNoSpace() const { return m_namedNoSpace; }

private:
    static constexpr const char* kReasonLead = "Last OS error: ";
    // Enough of a line for the lead and the system's words.
    static constexpr std::size_t kLineStart = 160;

    // The report gives the reason in the system's own words.
    static bool NamesNoSpace(const std::string& reason)
    {
        for (int number = 1; number < 256; ++number) {
            const std::error_code error(number, std::generic_category());
            if (quorvix::IsNoSpace(error) && reason == error.message()) return true;
        }
        return false;
    }

    std::string m_line;
    bool m_namedNoSpace = false;
};

int GSDLLCALL PassMessages(void* messages, const char* text, int length)
{
    static_cast<InterpreterMessages*>(messages)->Take(text, length);
    int done = 0;
    while (done < length) {
        const ssize_t written = write(2, text + done, static_cast<std::size_t>(length - done));
        if (written <= 0) break;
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
        if (c == '%') result += '%';
    }
    return result;
}

// How the converting child ends.
constexpr int kChildConverted = 0;
constexpr int kChildFailed = 1;
constexpr int kChildNoInterpreter = 2;
constexpr int kChildNoSpace = 3;
constexpr int kChildNoScratchSpace = 4;

volatile sig_atomic_t g_pastSizeLimit = 0;

extern "C" void NotePastSizeLimit(int)
{
    g_pastSizeLimit = 1;
}

// A job cut short by a full disk must not be blamed on its driver. A write
// past the file-size limit is only noted, and fails as it would without the
// note.
bool RanOutOfSpace(int error)
{
    return g_pastSizeLimit != 0 || quorvix::IsNoSpace({error, std::generic_category()});
}

constexpr auto kWaitStep = std::chrono::milliseconds(10);

// Stops the conversion at once; it has nothing to save.
void StopConversion(pid_t child)
{
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

int ConvertHere(const std::vector<std::string>& arguments, const std::string& scratch)
{
    struct sigaction noted {};
    noted.sa_handler = NotePastSizeLimit;
    sigemptyset(&noted.sa_mask);
    sigaction(SIGXFSZ, &noted, nullptr);
    InterpreterMessages messages;
    void* instance = nullptr;
    if (gsapi_new_instance(&instance, &messages) < 0) return kChildNoInterpreter;
    gsapi_set_stdio(instance, NoInput, PassMessages, PassMessages);
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv;
    for (auto& text : texts) argv.push_back(text.data());
    errno = 0;
    const int ran = gsapi_init_with_args(instance, static_cast<int>(argv.size()), argv.data());
    const int ranError = errno;
    // Seen while the interpreter's scratch files still take their room.
    const bool scratchFull = IsFolderFull(scratch);
    // Some devices write a blank page for a job that printed none.
    int pages = -1;
    const bool counted = gsapi_get_param(instance, "PageCount", &pages, gs_spt_int) >= 0;
    // Some devices write their output, or its end, only when closed; a write
    // that fails then leaves its reason in errno, and the results say nothing
    // of it: the output is cut all the same.
    errno = 0;
    const int closed = gsapi_exit(instance);
    const bool cutShort = RanOutOfSpace(errno);
    gsapi_delete_instance(instance);
    const bool ok = (ran == 0 || ran == gs_error_Quit) && closed >= 0 && (!counted || pages > 0);
    if (ok && !cutShort) return kChildConverted;
    if (!cutShort && !RanOutOfSpace(ranError) && !messages.NamedNoSpace()) return kChildFailed;
    return scratchFull ? kChildNoScratchSpace : kChildNoSpace;
}

// The conversion's end must reach waitpid even when Mirelo was started with
// child signals ignored, which would have the system reap it unseen.
class ChildSignalsReported {
public:
    ChildSignalsReported()
    {
        struct sigaction reported {};
        reported.sa_handler = SIG_DFL;
        sigemptyset(&reported.sa_mask);
        m_restore = sigaction(SIGCHLD, &reported, &m_previous) == 0;
    }
    ~ChildSignalsReported()
    {
        if (m_restore) sigaction(SIGCHLD, &m_previous, nullptr);
    }
    ChildSignalsReported(const ChildSignalsReported&) = delete;
    ChildSignalsReported& operator=(const ChildSignalsReported&) = delete;

private:
    struct sigaction m_previous {};
    bool m_restore = false;
};

Conversion WaitForConversion(pid_t child, std::chrono::milliseconds timeLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        if (ended < 0 && errno != EINTR) return Conversion::Failed;
        if (CancelRequested()) {
            StopConversion(child);
            return Conversion::Cancelled;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            StopConversion(child);
            std::fprintf(stderr, "mirelo: the conversion was stopped at its time limit of %lld s\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(timeLimit).count()));
            return Conversion::TimedOut;
        }
        WaitForCancel(kWaitStep);
    }
    if (!WIFEXITED(status)) {
        std::fprintf(stderr, "mirelo: the conversion ended abnormally\n");
        return Conversion::Failed;
    }
    switch (WEXITSTATUS(status)) {
        case kChildConverted:
            return Conversion::Converted;
        case kChildNoInterpreter:
            return Conversion::NoInterpreter;
        case kChildNoSpace:
            return Conversion::NoSpace;
        case kChildNoScratchSpace:
            return Conversion::NoScratchSpace;
        default:
            return Conversion::Failed;
    }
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

Conversion RunGhostscript(const std::vector<std::string>& arguments, std::chrono::milliseconds timeLimit)
{
    // Left to itself the interpreter takes the shared temporary folder (all
    // of /tmp without TMPDIR) as its scratch place, and -dSAFER leaves that
    // open to the job for reading, replacing and deleting.
    const QTemporaryDir scratch(QString::fromStdString(InterpreterTempFolder()) + "/mirelo-XXXXXX");
    if (!scratch.isValid()) {
        std::fprintf(stderr, "mirelo: no private temporary folder for the conversion\n");
        return Conversion::Failed;
    }
    const std::string scratchPath = QFile::encodeName(scratch.path()).toStdString();

    const ChildSignalsReported reported;
    std::fflush(nullptr);
    const pid_t parent = getpid();
    // The child must never take a cancel for the job's own: until it has the
    // signals' default handling back, they wait.
    const sigset_t cancelSignals = CancelSignalSet();
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, &cancelSignals, &mask);
    const pid_t child = fork();
    if (child == 0) DefaultCancelSignals();
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    if (child < 0) {
        std::fprintf(stderr, "mirelo: can not start the conversion\n");
        return Conversion::Failed;
    }
    if (child == 0) {
#ifdef __linux__
        // A job cancelled by ending Mirelo takes its conversion with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(kChildFailed);
#endif
        setenv("TMPDIR", scratchPath.c_str(), 1);
        _exit(ConvertHere(arguments, scratchPath));
    }
    return WaitForConversion(child, timeLimit);
}

std::string InterpreterTempFolder()
{
    return QFile::encodeName(QDir::tempPath()).toStdString();
}

}  // namespace quorvix::printer
