/*
 * Turns the PrintHandler setting into arguments and starts them. SplitCommandLine tokenises the
 * line, BuildHandOffArguments puts the output path into the first argument that holds the
 * placeholder, and HandOff passes the result to the caller's starter. Failures are only written to
 * standard error, since HandOff returns nothing.
 */
#include "HandOff.h"

#include <cstdio>

namespace quorvix::printer {

namespace {

constexpr std::string_view kPlaceholder = "%%1";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && IsBlank(line[i])) ++i;
    if (i == n) return args;

    std::string program;
    // A quoted name runs to the closing quote, and text right after that quote starts the next
    // argument even without a blank: "a b"c gives a b and c.
    if (line[i] == '"') {
        ++i;
        while (i < n && line[i] != '"') program += line[i++];
        if (i < n) ++i;
    } else {
        while (i < n && !IsBlank(line[i])) program += line[i++];
    }
    args.push_back(std::move(program));

    for (;;) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i == n) break;
        std::string arg;
        bool quoted = false;
        // While quoted, blanks belong to the argument, and quoting may open and close
        // mid-argument: a"b c"d gives ab cd.
        while (i < n && (quoted || !IsBlank(line[i]))) {
            const char c = line[i];
            if (c == '\\') {
                std::size_t count = 0;
                while (i < n && line[i] == '\\') {
                    ++count;
                    ++i;
                }
                // 2n backslashes before a quote give n and leave the quote to toggle quoting; 2n+1
                // give n and a literal quote, so three then a quote give one backslash and a
                // quote.
                if (i < n && line[i] == '"') {
                    arg.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(count, '\\');
                }
            } else if (c == '"') {
                // Inside quotes a doubled quote is one literal quote and quoting goes on: "a""b"
                // gives a"b.
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += c;
                ++i;
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

std::vector<std::string> BuildHandOffArguments(const std::string& printHandler, const std::string& outputPath)
{
    auto args = SplitCommandLine(printHandler);
    // A line starting with "" has an empty program name and counts as nothing to start.
    if (args.empty() || args.front().empty()) return {};
    for (auto& arg : args) {
        const auto at = arg.find(kPlaceholder);
        if (at != std::string::npos) {
            // Only the first argument holding the placeholder changes, at its first occurrence;
            // the path goes in after splitting, so its blanks never split it.
            arg.replace(at, kPlaceholder.size(), outputPath);
            break;
        }
    }
    return args;
}

void HandOff(const std::string& printHandler, const std::string& outputPath, const ProgramStarter& start)
{
    const auto args = BuildHandOffArguments(printHandler, outputPath);
    // The job's exit code stays as it is; the spooler's log says what became
    // of the command, since nobody else will.
    if (args.empty()) {
        // A setting of blanks only is left unreported here; only a non-blank line without a
        // program name is said.
        if (printHandler.find_first_not_of(" \t") != std::string::npos)
            std::fprintf(stderr, "mirelo: the hand-off command names no program: %s\n", printHandler.c_str());
        return;
    }
    if (!start)
        std::fprintf(stderr, "mirelo: nobody to hand the output to; it is kept as %s\n", outputPath.c_str());
    else if (!start(args))
        std::fprintf(stderr, "mirelo: can not start the hand-off command \"%s\"\n", args.front().c_str());
}

}  // namespace quorvix::printer
