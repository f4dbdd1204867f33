// The argument vectors Mirelo builds: Ghostscript's, and the hand-off
// command's from the `PrintHandler` setting.
#include <gtest/gtest.h>

#include "Ghostscript.h"
#include "HandOff.h"

using namespace quorvix::printer;
using Args = std::vector<std::string>;

namespace {

// Each format number picks a Ghostscript device and an output extension. The first argument is
// empty, the output path follows -sOutputFile=, and the job path comes last. Only format 0 adds
// -dGraphicsAlphaBits=4.
TEST(GhostscriptArguments, MatchTheFormatTable)
{
    struct Case {
        uint32_t format;
        const char* extension;
        Args expected;
    };
    const std::string out = "/w/tmp0000ABCD.x";
    const std::string job = "/w/tmp0000ABCC.tmp";
    const Case cases[] = {
        {0,
         "png",
         {"", "-sDEVICE=png16m", "-dGraphicsAlphaBits=4", "-r150", "-dNOPAUSE", "-dSAFER", "-sOutputFile=" + out, job}},
        {1, "tif", {"", "-sDEVICE=tiff24nc", "-r150", "-dNOPAUSE", "-dSAFER", "-sOutputFile=" + out, job}},
        {2, "pdf", {"", "-sDEVICE=pdfwrite", "-r150", "-dNOPAUSE", "-dSAFER", "-sOutputFile=" + out, job}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GhostscriptArguments(c.format, out, job), c.expected) << c.format;
        EXPECT_STREQ(OutputExtension(c.format), c.extension);
    }
    // Format 3 has no Ghostscript row, and its output keeps the extension "ps".
    EXPECT_STREQ(OutputExtension(3), "ps");
}

// Only the output path has each % doubled, so "/w/100% %d/%08X.pdf" becomes "/w/100%%
// %%d/%%08X.pdf". The job path is passed exactly as given.
TEST(GhostscriptArguments, DoublePercentInTheOutputPathOnly)
{
    const auto args = GhostscriptArguments(2, "/w/100% %d/%08X.pdf", "/w/100% %d/job.tmp");
    EXPECT_EQ(args[args.size() - 2], "-sOutputFile=/w/100%% %%d/%%08X.pdf");
    EXPECT_EQ(args.back(), "/w/100% %d/job.tmp");
}

// Blanks and tabs separate arguments. Quotes group text and join it to adjacent text, and an empty
// pair gives an empty argument. A backslash escapes a quote, two backslashes before a quote give
// one backslash, and backslashes elsewhere are kept. A doubled quote inside quotes gives one
// quote, and an unclosed quote runs to the end of the line.
TEST(SplitCommandLine, FollowsTheQuotingRules)
{
    struct Case {
        const char* line;
        Args expected;
    };
    const Case cases[] = {
        {"", {}},
        {" \t ", {}},
        {"quorvix", {"quorvix"}},
        {"  quorvix   a\tb  ", {"quorvix", "a", "b"}},
        {"\"/opt/my apps/quorvix\" \"%%1\"", {"/opt/my apps/quorvix", "%%1"}},
        {"prog \"a b\"c d", {"prog", "a bc", "d"}},
        {"prog \"\" x", {"prog", "", "x"}},
        {"prog a\\\"b", {"prog", "a\"b"}},
        {"prog a\\\\\"b c\"", {"prog", "a\\b c"}},
        {"prog a\\\\b", {"prog", "a\\\\b"}},
        {"prog \"say \"\"hi\"\"\"", {"prog", "say \"hi\""}},
        {"prog \"unterminated arg", {"prog", "unterminated arg"}},
        {"C:\\bin\\q.exe x", {"C:\\bin\\q.exe", "x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.line;
}

// Only the first "%%1" is replaced, even inside a longer argument. Later "%%1", "%1" and "%%2"
// stay as written. A path full of quotes and shell characters stays one argument. An empty or
// blank handler, or an empty program name, gives no arguments.
TEST(BuildHandOffArguments, PutsThePathInPlaceOfTheFirstPlaceholder)
{
    struct Case {
        const char* handler;
        std::string path;
        Args expected;
    };
    const std::string spaced = "/home/ada/my files/0000ABCD.pdf";
    const std::string hostile = "/tmp/x\"; touch pwned; \"$(reboot)`id`'%%1.pdf";
    const Case cases[] = {
        {"quorvix %%1", spaced, {"quorvix", spaced}},
        {"quorvix \"%%1\"", spaced, {"quorvix", spaced}},
        {"quorvix %%1", "", {"quorvix", ""}},
        {"quorvix --open=%%1 -x", spaced, {"quorvix", "--open=" + spaced, "-x"}},
        {"quorvix %%1 %%1", spaced, {"quorvix", spaced, "%%1"}},
        {"quorvix", spaced, {"quorvix"}},
        {"quorvix %1 %%2", spaced, {"quorvix", "%1", "%%2"}},
        {"quorvix %%1", hostile, {"quorvix", hostile}},
        {"quorvix %%1 tail", hostile, {"quorvix", hostile, "tail"}},
        {"", spaced, {}},
        {"   ", spaced, {}},
        {"\"\" %%1", spaced, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildHandOffArguments(c.handler, c.path), c.expected) << c.handler << " | " << c.path;
}

// An empty handler never calls the starter. A handler calls it once with the arguments
// BuildHandOffArguments would give.
TEST(HandOff, StartsNothingWithoutACommand)
{
    int calls = 0;
    Args seen;
    const ProgramStarter start = [&](const Args& args) {
        ++calls;
        seen = args;
        return true;
    };
    HandOff("", "/o.pdf", start);
    EXPECT_EQ(calls, 0);
    HandOff("viewer %%1", "/o.pdf", start);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, (Args{"viewer", "/o.pdf"}));
}

}  // namespace
