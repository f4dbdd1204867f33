// Whether a PostScript job arrived whole, from its structuring comments:
// whole jobs, jobs that say nothing, and jobs cut off on their way.
#include <gtest/gtest.h>

#include <string>

#include "JobPages.h"

using quorvix::printer::FindCutJob;
using quorvix::printer::JobPageReader;

namespace {

const std::string kPage = "%%Page: 1 1\n0 0 9 9 rectfill showpage\n";

TEST(JobPagesTest, TellsCutJobsFromWholeOnes)
{
    struct Case {
        const char* what;
        std::string job;
        int announced;  // 0: whole
        int held;
    };
    const std::string three = "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n";
    const std::string embedded = "%%BeginDocument: inner.eps\n%%Pages: 1\n" + kPage + "%%EOF\n%%EndDocument\n";
    const Case cases[] = {
        {"cut between pages", three + kPage + kPage, 3, 2},
        {"cut before any page", three, 3, 0},
        {"cut inside a page", three + kPage + "%%Page: 2 2\n0 0 9", 3, 2},
        {"carriage returns alone", "%!PS\r%%Pages: 2\r%%Page: 1 1\rshowpage\r", 2, 1},
        {"an embedded document's end is not the job's", three + kPage + embedded, 3, 1},
        {"every page there", three + kPage + kPage + kPage, 0, 0},
        {"trailer", three + kPage + "%%Trailer\n", 0, 0},
        {"end of file marker, CR LF", "%!PS\r\n%%Pages: 3\r\n" + kPage + "%%EOF\r\n", 0, 0},
        {"count at the end", "%!PS\n%%Pages: (atend)\n" + kPage, 0, 0},
        {"no comments at all", "%!PS\n0 0 9 9 rectfill showpage\n", 0, 0},
        {"a count that is no number", "%!PS\n%%Pages: many\n", 0, 0},
        {"a later count is the trailer's", "%!PS\n" + kPage + "%%Pages: 5\n", 0, 0},
        {"a very long line", "%!PS\n%%Pages: 2\n" + std::string(100000, 'x') + "\n" + kPage, 2, 1},
        {"empty", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto cut = FindCutJob(c.job);
        ASSERT_EQ(cut.has_value(), c.announced != 0);
        if (cut) {
            EXPECT_EQ(cut->announced, c.announced);
            EXPECT_EQ(cut->held, c.held);
        }
        // Fed a byte at a time, as pieces of a read may split any line or
        // line end, it finds the same.
        JobPageReader reader;
        for (const char byte : c.job) reader.Feed(std::string_view(&byte, 1));
        EXPECT_EQ(reader.Finish().has_value(), cut.has_value());
    }
}

}  // namespace
