#pragma once
// Whether a PostScript job arrived whole, told from its document structuring
// comments: a driver announces the number of pages in the job's header
// ("%%Pages: 3"), opens each page with "%%Page:" and closes the job with
// "%%Trailer" or "%%EOF". A job that announces more pages than it holds and
// has no end was cut off on its way, even when it stops neatly between two
// pages, where the interpreter sees nothing wrong. Without an announced
// number, or with an end, nothing can be said and the job counts as whole.
// Documents embedded in the job (between "%%BeginDocument" and
// "%%EndDocument") carry comments of their own, which are not the job's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvix::printer {

struct CutJob {
    int32_t announced = 0;  // pages the header announces
    int32_t held = 0;       // pages the job holds
};

// Reads a job's bytes piece by piece, in constant memory.
class JobPageReader {
public:
    void Feed(std::string_view bytes);
    // The pages missing once every byte was fed; nothing for a whole job.
    std::optional<CutJob> Finish();

private:
    void EndLine();

    // Enough of each line to know its comment and number.
    static constexpr std::size_t kLineStart = 64;
    std::string m_line;
    bool m_lineBegun = false;
    bool m_afterReturn = false;
    int m_embedded = 0;
    int32_t m_announced = -1;
    int32_t m_held = 0;
    bool m_ended = false;
};

// The pages missing from a job held in memory.
std::optional<CutJob> FindCutJob(std::string_view job);

}  // namespace quorvix::printer
