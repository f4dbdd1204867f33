#include "SignatureConfig.h"

#include "FileBytes.h"
#include "TextNumber.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace quorvix {
namespace {

// The tags a line is tested for, in the order they are tested: a line
// counts only for the first of its group that it contains, wherever in the
// line that tag stands.
constexpr std::array<std::string_view, 3> kHeaderTags = {"<DocumentName>", "<DefaultSavingPath>", "<SignatureCount>"};
constexpr std::size_t kSignatureCountTag = 2;
// The order of the slot's fields as well.
constexpr std::array<std::string_view, 6> kFieldTags = {"<LeftMargin>", "<TopMargin>", "<Width>",
                                                        "<Height>",     "<Page>",      "<Position>"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct TaggedValue {
    std::size_t tag = 0;
    std::string_view value;
};

// The first tag of the group that the line contains, with its value: the
// text after the tag up to the next '<' of the line, empty when no '<'
// follows.
template <std::size_t N>
std::optional<TaggedValue> FirstTag(std::string_view line, const std::array<std::string_view, N>& tags)
{
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t at = line.find(tags[i]);
        if (at == std::string_view::npos) continue;
        const std::size_t from = at + tags[i].size();
        const std::size_t to = line.find('<', from);
        return TaggedValue{i, to == std::string_view::npos ? std::string_view() : line.substr(from, to - from)};
    }
    return std::nullopt;
}

std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

// A signature number with the line it stands on.
using NumberedLine = std::pair<uint32_t, std::size_t>;

// Every "<Signature%u>" (prefix "<Signature") or "</Signature%u>" of the
// line, as the format writes numbers: from 1, no leading zero, at most the
// largest count a file can give.
void CollectSignatureTags(std::string_view line, std::size_t index, std::string_view prefix,
                          std::vector<NumberedLine>& found)
{
    for (std::size_t at = line.find(prefix); at != std::string_view::npos; at = line.find(prefix, at + 1)) {
        std::size_t i = at + prefix.size();
        if (i >= line.size() || line[i] < '1' || line[i] > '9') continue;
        uint64_t number = 0;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9' && number <= uint64_t(INT32_MAX)) {
            number = number * 10 + uint64_t(line[i] - '0');
            ++i;
        }
        if (number > uint64_t(INT32_MAX) || i >= line.size() || line[i] != '>') continue;
        found.emplace_back(uint32_t(number), index);
    }
}

// One field's values along the file: the lines whose first field tag is
// this field with a value, in line order.
struct FieldLine {
    std::size_t line;
    int32_t value;
};

}  // namespace

std::vector<SignatureSlot> ReadSignatureConfig(std::string_view bytes)
{
    if (bytes.size() > kMaxSignatureConfigBytes) return {};
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    const std::vector<std::string_view> lines = SplitLines(bytes);

    // One pass over the lines gathers all the reading needs: the count, the
    // lines of every start and end tag, and each field's values.
    int32_t count = 0;
    std::vector<NumberedLine> starts;
    std::vector<NumberedLine> ends;
    std::array<std::vector<FieldLine>, kFieldTags.size()> fields;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // An empty value leaves what an earlier line gave.
        if (const auto header = FirstTag(line, kHeaderTags);
            header && header->tag == kSignatureCountTag && !header->value.empty())
            count = TextToLong(header->value);
        CollectSignatureTags(line, i, "<Signature", starts);
        CollectSignatureTags(line, i, "</Signature", ends);
        if (const auto field = FirstTag(line, kFieldTags); field && !field->value.empty())
            fields[field->tag].push_back({i, TextToLong(field->value)});
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());

    // A field's value inside the lines (first, last): the last of its lines
    // there that gave one; 0 without any.
    auto fieldValue = [&](std::size_t field, std::size_t first, std::size_t last) {
        const std::vector<FieldLine>& values = fields[field];
        auto after = std::lower_bound(values.begin(), values.end(), last,
                                      [](const FieldLine& f, std::size_t line) { return f.line < line; });
        if (after == values.begin()) return int32_t(0);
        const FieldLine& found = *std::prev(after);
        return found.line > first ? found.value : int32_t(0);
    };

    // Numbers from 1 up to the count, but only those that have a start tag:
    // a count of two thousand million costs no more than a count of two.
    std::vector<SignatureSlot> slots;
    for (auto s = starts.begin(); s != starts.end();) {
        const uint32_t number = s->first;
        const auto numberEnd =
            std::find_if(s, starts.end(), [number](const NumberedLine& n) { return n.first != number; });
        if (count < 1 || number > uint32_t(count)) break;
        const auto endsBegin = std::lower_bound(ends.begin(), ends.end(), NumberedLine{number, 0});
        const auto endsEnd = std::lower_bound(ends.begin(), ends.end(), NumberedLine{number + 1, 0});

        // An element runs from its start line to the next line with its end
        // tag, or to the end of the file; the search for the next element of
        // the same number goes on after that line.
        std::size_t from = 0;
        while (true) {
            const auto start = std::lower_bound(s, numberEnd, NumberedLine{number, from});
            if (start == numberEnd) break;
            const auto end = std::upper_bound(endsBegin, endsEnd, NumberedLine{number, start->second});
            const bool closed = end != endsEnd;
            const std::size_t last = closed ? end->second : lines.size();
            SignatureSlot slot{0, 0, 0, 0, 0, 0, -1};
            slot.LeftMargin = fieldValue(0, start->second, last);
            slot.TopMargin = fieldValue(1, start->second, last);
            slot.Width = fieldValue(2, start->second, last);
            slot.Height = fieldValue(3, start->second, last);
            slot.Page = fieldValue(4, start->second, last);
            slot.Position = fieldValue(5, start->second, last);
            if (slot.Width > 0 && slot.Height > 0) slots.push_back(slot);
            if (!closed) break;
            from = last + 1;
        }
        s = numberEnd;
    }
    return slots;
}

std::optional<std::vector<SignatureSlot>> LoadSignatureConfig(const std::string& path)
{
    OutsideFileError error = OutsideFileError::None;
    std::int64_t size = 0;
    {
        const FileDescriptor probe = OpenRegularFile(path, std::int64_t(kMaxSignatureConfigBytes), &error, &size);
        if (error == OutsideFileError::TooLarge) return std::vector<SignatureSlot>();
        if (!probe.IsOpen()) return std::nullopt;
        if (size == 0) return std::vector<SignatureSlot>();
    }
    std::string bytes;
    if (!ReadFileBytes(path, std::int64_t(kMaxSignatureConfigBytes), bytes)) return std::nullopt;
    return ReadSignatureConfig(bytes);
}

}  // namespace quorvix
