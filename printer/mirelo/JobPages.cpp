/*
 * Scans a job's bytes as lines, keeping only each line's start, and at every line end updates the
 * embedding depth, the pages held, the announced count and whether an end comment came. Finish
 * ends the last line and reports a cut job only when more pages were announced than held and no
 * end came.
 */
#include "JobPages.h"

#include "TextNumber.h"

namespace quorvix::printer {

namespace {

constexpr std::string_view kPages = "%%Pages:";
constexpr std::string_view kPage = "%%Page:";
constexpr std::string_view kTrailer = "%%Trailer";
constexpr std::string_view kEndOfFile = "%%EOF";
constexpr std::string_view kBeginDocument = "%%BeginDocument";
constexpr std::string_view kEndDocument = "%%EndDocument";

bool StartsWith(std::string_view line, std::string_view start)
{
    return line.substr(0, start.size()) == start;
}

}  // namespace

void JobPageReader::Feed(std::string_view bytes)
{
    for (const char c : bytes) {
        // CR LF counts as one line end; a lone CR or LF ends a line each.
        if (c == '\n' && m_afterReturn) {
            // The second half of a CR LF pair ends no second line.
            m_afterReturn = false;
            continue;
        }
        m_afterReturn = c == '\r';
        if (c == '\n' || c == '\r') {
            EndLine();
            continue;
        }
        m_lineBegun = true;
        // Longer lines are still seen as begun, though only their first 64 bytes are kept.
        if (m_line.size() < kLineStart) m_line += c;
    }
}

void JobPageReader::EndLine()
{
    // Empty lines change nothing.
    if (m_lineBegun) {
        const std::string_view line = m_line;
        if (StartsWith(line, kBeginDocument)) {
            ++m_embedded;
        } else if (StartsWith(line, kEndDocument)) {
            // An unmatched end is ignored, so the depth never goes below zero.
            if (m_embedded > 0) --m_embedded;
        } else if (m_embedded == 0) {
            if (StartsWith(line, kPage)) {
                ++m_held;
            } else if (StartsWith(line, kTrailer) || StartsWith(line, kEndOfFile)) {
                m_ended = true;
            } else if (StartsWith(line, kPages) && m_announced < 0 && m_held == 0) {
                // "(atend)" announces nothing here: the number follows in the trailer.
                const ParsedNumber number = ParseNumber(line.substr(kPages.size()));
                // Only a number counts, and only the first one before any page.
                if (number.consumed > 0) m_announced = number.value;
            }
        }
    }
    m_line.clear();
    m_lineBegun = false;
}

std::optional<CutJob> JobPageReader::Finish()
{
    EndLine();
    // With no announcement m_announced is -1, never above the held count. Announced 3, held 2, no
    // end: CutJob{3, 2}.
    if (m_ended || m_announced <= m_held) return std::nullopt;
    return CutJob{m_announced, m_held};
}

std::optional<CutJob> FindCutJob(std::string_view job)
{
    JobPageReader reader;
    reader.Feed(job);
    return reader.Finish();
}

}  // namespace quorvix::printer
