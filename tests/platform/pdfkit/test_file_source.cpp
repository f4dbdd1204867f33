// The kit's reader of input files answers every question as a stdio stream
// over the same bytes does, also where a read or a line crosses the edge of
// what it holds at once.
#include "../../../platform/pdfkit/FileSource.h"
#include "TestFolder.h"

#include <qpdf/FileInputSource.hh>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Edge is used in the steps below so that reads and line searches start just before it or run
// across it.
constexpr qpdf_offset_t kEdge = 64 * 1024;  // a multiple of the reader's window

// Line ends of every kind, one run of them lying across a window edge, and a
// last line without an end.
std::string Bytes()
{
    std::string bytes;
    // Line ends cycle through LF, CRLF and CR.
    for (int i = 0; bytes.size() < std::size_t(kEdge) - 3; ++i)
        bytes += "obj " + std::to_string(i) + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r\n" : "\r");
    // The last line may overshoot edge - 3, so the string is cut or padded with x to exactly edge
    // - 2.
    bytes.resize(std::size_t(kEdge) - 2, 'x');
    // The four bytes sit at edge - 2 to edge + 1.
    bytes += "\r\n\n\r";  // crosses the edge
    // Lines go on past twice the edge so the data spans three windows.
    for (int i = 0; bytes.size() < std::size_t(2 * kEdge + 500); ++i)
        bytes += "stream data " + std::to_string(i) + "\n";
    bytes += "%%EOF without end";
    return bytes;
}

struct Step {
    const char* what;
    std::function<std::string(InputSource&)> run;
};

// Returns the bytes read with the position and last offset after the read, so position bookkeeping
// is compared as well as content.
std::string ReadAt(InputSource& in, qpdf_offset_t offset, size_t length)
{
    in.seek(offset, SEEK_SET);
    std::string got(length, '\0');
    got.resize(in.read(got.data(), length));
    // A read that starts past the end returns no bytes and only the positions are compared.
    return got + "|" + std::to_string(in.tell()) + "|" + std::to_string(in.getLastOffset());
}

std::string EolFrom(InputSource& in, qpdf_offset_t offset, int whence = SEEK_SET)
{
    in.seek(offset, whence);
    // The returned offset and the position after the line ends are both compared.
    const qpdf_offset_t eol = in.findAndSkipNextEOL();
    return std::to_string(eol) + "|" + std::to_string(in.tell());
}

std::string Outcome(InputSource& in, const Step& step)
{
    try {
        return step.run(in);
    } catch (const std::exception&) {
        // Any std::exception counts the same, so the two sources must agree on whether a step
        // fails, not on the message.
        return "refused";
    }
}

}  // namespace

TEST(FileSource, AnswersAsAStreamOverTheSameBytes)
{
    TestFolder dir;
    const std::string path = dir.Path("input.pdf");
    const std::string bytes = Bytes();
    std::ofstream(path, std::ios::binary) << bytes;
    const qpdf_offset_t size = qpdf_offset_t(bytes.size());

    const Step steps[] = {
        {"read at the start", [](InputSource& in) { return ReadAt(in, 0, 100); }},
        {"read across an edge", [](InputSource& in) { return ReadAt(in, kEdge - 10, 30); }},
        {"read longer than a window", [&](InputSource& in) { return ReadAt(in, 5, size_t(kEdge) + 1000); }},
        {"read past the end", [&](InputSource& in) { return ReadAt(in, size - 5, 100); }},
        {"read from beyond the end", [&](InputSource& in) { return ReadAt(in, size + 10, 4); }},
        {"line end of each kind", [](InputSource& in) { return EolFrom(in, 0) + EolFrom(in, 10) + EolFrom(in, 18); }},
        {"run of line ends across an edge", [](InputSource& in) { return EolFrom(in, kEdge - 6); }},
        {"a line ending on the edge", [](InputSource& in) { return EolFrom(in, kEdge - 1); }},
        {"last line without an end", [](InputSource& in) { return EolFrom(in, -10, SEEK_END); }},
        {"at the end", [](InputSource& in) { return EolFrom(in, 0, SEEK_END); }},
        {"seek from the current place",
         [](InputSource& in) {
             in.seek(kEdge, SEEK_SET);
             // Both sources should report edge - 100.
             in.seek(-100, SEEK_CUR);
             return std::to_string(in.tell());
         }},
        {"seek before the start", [](InputSource& in) { return (in.seek(-1, SEEK_SET), std::string()); }},
        {"a character read again",
         [](InputSource& in) {
             std::string got = ReadAt(in, kEdge, 3);
             // The third byte read is pushed back, so the next read starts on it again.
             in.unreadCh(got[2]);
             return got + ReadAt(in, in.tell(), 2);
         }},
        {"a line read", [](InputSource& in) { return (in.seek(kEdge - 20, SEEK_SET), in.readLine(50)); }},
        {"back to the start",
         [](InputSource& in) { return (in.seek(500, SEEK_SET), in.rewind(), ReadAt(in, in.tell(), 8)); }},
    };

    FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    // Passing true makes the stdio source close the file itself.
    FileInputSource expected(path.c_str(), stream, true);
    quorvix::FileDescriptor file = quorvix::OpenRegularFile(path, size);
    ASSERT_TRUE(file.IsOpen());
    pdfkit::FileSource source(path, std::move(file), size);
    EXPECT_EQ(source.getName(), path);
    // The steps run in order on the same two sources, so any state left by one step is compared in
    // the next.
    for (const Step& step : steps) EXPECT_EQ(Outcome(source, step), Outcome(expected, step)) << step.what;
}
