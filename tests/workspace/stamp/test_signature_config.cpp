// Reading a signing configuration: the line scanner the files were written
// for, with its quirks, held against a table of files and broken inputs and
// against the plain rescanning reading on random files.
#include "SignatureConfig.h"
#include "TestFolder.h"
#include "TextNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using quorvix::SignatureSlot;

namespace quorvix {
// Lets gtest print a slot in failure messages as its seven fields in declaration order, ending
// with Reserved.
void PrintTo(const SignatureSlot& s, std::ostream* os)
{
    *os << "{" << s.LeftMargin << "," << s.TopMargin << "," << s.Width << "," << s.Height << "," << s.Page << ","
        << s.Position << "," << s.Reserved << "}";
}
}  // namespace quorvix

namespace {

using namespace std::string_literals;
using Slots = std::vector<SignatureSlot>;

// Reserved is always -1; position defaults to 0, the value for elements with no Position tag,
// while slots read from Element pass 1, since it always writes Position 1.
SignatureSlot Slot(int left, int top, int width, int height, int page, int position = 0)
{
    return {left, top, width, height, page, position, -1};
}

// One element as a configuration writes it, a tag a line.
std::string Element(int n, int left, int top, int width, int height, int page)
{
    const std::string tag = "Signature" + std::to_string(n);
    // Every tag on its own line, as the scanner needs, since it reads at most one field per line.
    return "  <" + tag + ">\n    <LeftMargin>" + std::to_string(left) + "</LeftMargin>\n    <TopMargin>" +
           std::to_string(top) + "</TopMargin>\n    <Width>" + std::to_string(width) + "</Width>\n    <Height>" +
           std::to_string(height) + "</Height>\n    <Page>" + std::to_string(page) +
           "</Page>\n    <Position>1</Position>\n  </" + tag + ">\n";
}

// Header fields on lines of their own, then the count line, then the body; a header on the count's
// line would hide the count.
std::string Config(int count, const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<Signatures>\n  <DocumentName>contract.pdf</DocumentName>\n"
           "  <DefaultSavingPath>C:\\signed</DefaultSavingPath>\n  <SignatureCount>" +
           std::to_string(count) + "</SignatureCount>\n" + body + "</Signatures>\n";
}

TEST(SignatureConfig, ReadsTheFileAsTheLineScannerDoes)
{
    // Forty digits, far beyond 32 bits: read as a number it saturates to INT32_MAX, or INT32_MIN
    // with a leading minus.
    const std::string big40 = "1234567890123456789012345678901234567890";
    struct Case {
        const char* what;
        std::string bytes;
        Slots expected;
    };
    // For the saturating count, big40 reads as 2147483647, so both Signature2147483647 and
    // Signature648 (2147483648 % 1000) lie within it, and slots come out by signature number, 648
    // first. In the one-line file the count reads 1, but fields are read only from lines after the
    // start tag, so the slot has no width or height and is dropped.
    const Case cases[] = {
        {"two places",
         Config(2, Element(1, 20, 230, 60, 25, 1) + Element(2, 110, 230, 60, 25, 2)),
         {Slot(20, 230, 60, 25, 1, 1), Slot(110, 230, 60, 25, 2, 1)}},
        {"count 2 with three elements",
         Config(2, Element(1, 1, 1, 10, 10, 1) + Element(2, 2, 2, 10, 10, 1) + Element(3, 3, 3, 10, 10, 1)),
         {Slot(1, 1, 10, 10, 1, 1), Slot(2, 2, 10, 10, 1, 1)}},
        {"no height drops the slot",
         Config(2, "<Signature1>\n<Width>5</Width>\n<Page>1</Page>\n</Signature1>\n" + Element(2, 2, 2, 10, 10, 1)),
         {Slot(2, 2, 10, 10, 1, 1)}},
        {"no slot with width and height",
         Config(2, "<Signature1>\n<Width>5</Width>\n</Signature1>\n<Signature2>\n<Height>5</Height>\n</Signature2>\n"),
         {}},
        {"two Signature1 elements come first, in file order",
         Config(2, Element(2, 9, 9, 10, 10, 1) + Element(1, 1, 1, 10, 10, 1) + Element(1, 5, 5, 10, 10, 2)),
         {Slot(1, 1, 10, 10, 1, 1), Slot(5, 5, 10, 10, 2, 1), Slot(9, 9, 10, 10, 1, 1)}},
        {"a value on the next line is empty",
         Config(1, "<Signature1>\n<Width>5</Width>\n<Height>5</Height>\n<Page>\n2\n</Page>\n</Signature1>\n"),
         {Slot(0, 0, 5, 5, 0)}},
        {"a value without a closing '<' is empty",
         Config(1, "<Signature1>\n<Width>5</Width>\n<Height>5</Height>\n<Page>2\n</Signature1>\n"),
         {Slot(0, 0, 5, 5, 0)}},
        {"no page reads as page 0",
         Config(1, "<Signature1>\n<Width>5</Width>\n<Height>7</Height>\n</Signature1>\n"),
         {Slot(0, 0, 5, 7, 0)}},
        {"an empty value leaves the earlier one",
         Config(1, "<Signature1>\n<Width>5</Width>\n<Width></Width>\n<Height>7</Height>\n</Signature1>\n"),
         {Slot(0, 0, 5, 7, 0)}},
        {"the whole file on one line",
         "<Signatures><SignatureCount>1</SignatureCount><Signature1><Width>5</Width><Height>5</Height>"
         "</Signature1></Signatures>",
         {}},
        {"attributes hide the tags",
         Config(2,
                "<Signature1 id=\"a\">\n<Width>5</Width>\n<Height>5</Height>\n</Signature1>\n"
                "<Signature2>\n<Width unit=\"mm\">5</Width>\n<Height>5</Height>\n</Signature2>\n"),
         {}},
        {"tags in comments count",
         Config(1, "<!-- <Signature1> -->\n<!-- <Width>40</Width> -->\n<Height>9</Height>\n</Signature1>\n"),
         {Slot(0, 0, 40, 9, 0)}},
        {"no end tag runs to the end of the file",
         "<SignatureCount>1</SignatureCount>\n<Signature1>\n<Width>5</Width>\n<Height>6</Height>\n<Page>3</Page>",
         {Slot(0, 0, 5, 6, 3)}},
        {"the first tag of the test order counts, not the first in the line",
         Config(1, "<Signature1>\n<Height>5</Height><Width>7</Width>\n<Height>6</Height>\n</Signature1>\n"),
         {Slot(0, 0, 7, 6, 0)}},
        {"a document name on the count's line hides the count",
         "<DocumentName>a</DocumentName><SignatureCount>1</SignatureCount>\n" + Element(1, 1, 1, 5, 5, 1),
         {}},
        {"the last count with a value counts",
         "<SignatureCount>1</SignatureCount>\n" + Element(1, 1, 1, 5, 5, 1) + Element(2, 2, 2, 5, 5, 1) +
             "<SignatureCount>2</SignatureCount>\n<SignatureCount></SignatureCount>\n",
         {Slot(1, 1, 5, 5, 1, 1), Slot(2, 2, 5, 5, 1, 1)}},
        {"an end tag on the start line does not close",
         Config(1, "<Signature1></Signature1>\n<Width>5</Width>\n<Height>5</Height>\n</Signature1>\n"),
         {Slot(0, 0, 5, 5, 0)}},
        {"tag names are case-sensitive",
         Config(1, "<signature1>\n<Width>5</Width>\n<Height>5</Height>\n</signature1>\n"),
         {}},
        {"leading zeros make another tag", Config(1, "<Signature01>\n<Width>5</Width>\n<Height>5</Height>\n"), {}},
        {"CR LF line ends",
         "<SignatureCount>1</SignatureCount>\r\n<Signature1>\r\n<Width>5\r\n<Width>8</Width>\r\n"
         "<Height>5</Height>\r\n<Page>2\r\n</Signature1>\r\n",
         {Slot(0, 0, 8, 5, 0)}},
        {"a byte order mark",
         "\xEF\xBB\xBF<SignatureCount>1</SignatureCount>\n" + Element(1, 3, 4, 5, 6, 1),
         {Slot(3, 4, 5, 6, 1, 1)}},
        {"numbers as atoi reads them",
         Config(1,
                "<Signature1>\n<LeftMargin>12mm</LeftMargin>\n<TopMargin>abc</TopMargin>\n<Width> +7</Width>\n"
                "<Height>" +
                    big40 + "</Height>\n<Page>-" + big40 + "</Page>\n</Signature1>\n"),
         {Slot(12, 0, 7, INT32_MAX, INT32_MIN)}},
        {"non-numeric sizes drop the slot",
         Config(1, "<Signature1>\n<Width>wide</Width>\n<Height>5</Height>\n</Signature1>\n"),
         {}},
        {"a count beyond 32 bits saturates",
         "<SignatureCount>" + big40 + "</SignatureCount>\n" + Element(2147483647, 1, 1, 5, 5, 1) +
             Element(2147483648u % 1000, 2, 2, 5, 5, 1),
         {Slot(2, 2, 5, 5, 1, 1), Slot(1, 1, 5, 5, 1, 1)}},
        {"a negative count reads nothing", Config(-1, Element(1, 1, 1, 5, 5, 1)), {}},
        {"empty", "", {}},
        {"zero bytes are only characters",
         Config(1, "<Signature1>\n<Width>5\0</Width>\n<Height>5</Height>\n</Signature1>\n"s),
         {Slot(0, 0, 5, 5, 0)}},
    };
    // Each whole expected list is compared, so dropped slots and their order both matter; the case
    // name marks a failure.
    for (const Case& c : cases) EXPECT_EQ(quorvix::ReadSignatureConfig(c.bytes), c.expected) << c.what;
}

TEST(SignatureConfig, HugeCountsAndFilesStayCheap)
{
    // A count of two thousand million with elements far apart: no rescans.
    std::string bytes = "<SignatureCount>2000000000</SignatureCount>\n" + Element(1, 1, 1, 5, 5, 1);
    // 19998 empty elements between the two real ones; with no width and height they hold no slot.
    for (int n = 2; n < 20000; ++n)
        bytes += "<Signature" + std::to_string(n) + ">\n</Signature" + std::to_string(n) + ">\n";
    // Signature1999999999 is below the count, so it is read though it stands far down the file.
    bytes += Element(1999999999, 9, 9, 5, 5, 1);
    const auto started = std::chrono::steady_clock::now();
    const Slots read = quorvix::ReadSignatureConfig(bytes);
    // A reader that rescanned the file for each number up to the count would pass over it two
    // thousand million times; the bound leaves much room for slow machines.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(read, (Slots{Slot(1, 1, 5, 5, 1, 1), Slot(9, 9, 5, 5, 1, 1)}));

    // Over 1 MiB holds no slot, however valid its start.
    std::string over = Config(1, Element(1, 1, 1, 5, 5, 1));
    // The unpadded file gives one slot, so the empty result below comes from its size alone.
    EXPECT_EQ(quorvix::ReadSignatureConfig(over).size(), 1u);
    // Spaces after the closing tag make it one byte over kMaxSignatureConfigBytes.
    over.resize(quorvix::kMaxSignatureConfigBytes + 1, ' ');
    EXPECT_TRUE(quorvix::ReadSignatureConfig(over).empty());
}

TEST(SignatureConfig, LoadTellsAnUnopenableFileFromOneWithoutSlots)
{
    TestFolder dir;
    const std::string good = dir.Path("good.xml"), big = dir.Path("big.xml"), empty = dir.Path("empty.xml");
    WriteFile(good, Config(1, Element(1, 1, 1, 5, 5, 1)));
    WriteFile(big, std::string(quorvix::kMaxSignatureConfigBytes + 1, ' '));
    WriteFile(empty, std::string());
    EXPECT_EQ(quorvix::LoadSignatureConfig(good), (Slots{Slot(1, 1, 5, 5, 1, 1)}));
    // An oversized file and an empty one both open, so each gives an empty list rather than no
    // value.
    EXPECT_EQ(quorvix::LoadSignatureConfig(big), Slots{});
    EXPECT_EQ(quorvix::LoadSignatureConfig(empty), Slots{});
    // A missing path and a directory cannot be read as files and give nullopt.
    EXPECT_EQ(quorvix::LoadSignatureConfig(dir.Path("missing.xml")), std::nullopt);
    EXPECT_EQ(quorvix::LoadSignatureConfig(dir.Path()), std::nullopt);
}

// The reading as the file format was first read: the file again from the
// start for every signature number up to the count.
Slots RescanningReader(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string current;
    bool open = false;
    // Splits on '\n' only, dropping one '\r' right before it; a '\r' elsewhere stays in the line.
    // open marks text after the last '\n', so "a\nb" gives two lines and "a\n" one.
    for (char ch : bytes) {
        if (ch == '\n') {
            if (!current.empty() && current.back() == '\r') current.pop_back();
            lines.push_back(current);
            current.clear();
            open = false;
        } else {
            current += ch;
            open = true;
        }
    }
    if (open) lines.push_back(current);
    // Text from just after the tag up to the next '<' on the same line, else empty:
    // "<Width>5</Width>" gives "5", "<Page>2" gives "". Callers first check that the tag is on the
    // line.
    auto value = [](const std::string& line, const std::string& tag) {
        const std::size_t from = line.find(tag) + tag.size();
        const std::size_t to = line.find('<', from);
        return to == std::string::npos ? std::string() : line.substr(from, to - from);
    };
    // Lines holding a document name or saving path are skipped even if they hold the count; each
    // later count with a value replaces the earlier, and an empty one keeps it.
    int count = 0;
    for (const std::string& line : lines) {
        if (line.find("<DocumentName>") != std::string::npos) continue;
        if (line.find("<DefaultSavingPath>") != std::string::npos) continue;
        if (line.find("<SignatureCount>") == std::string::npos) continue;
        const std::string v = value(line, "<SignatureCount>");
        if (!v.empty()) count = quorvix::TextToLong(v);
    }
    // The test order: on a line holding several field tags, only the first of this list counts,
    // and the break below ends the line even if that value is empty.
    const char* fieldTags[] = {"<LeftMargin>", "<TopMargin>", "<Width>", "<Height>", "<Page>", "<Position>"};
    Slots result;
    // The random files hold no number above 3; counting further finds nothing.
    for (int n = 1; n <= std::min(count, 3); ++n) {
        // Each signature number starts a fresh pass from the first line, so every element with
        // that number yields a slot, in file order, before any of the next number.
        const std::string start = "<Signature" + std::to_string(n) + ">";
        const std::string end = "</Signature" + std::to_string(n) + ">";
        std::size_t i = 0;
        while (i < lines.size()) {
            // i already points past the start line, so an end tag on that same line does not close
            // the element and fields are read only from later lines.
            if (lines[i++].find(start) == std::string::npos) continue;
            // Fields absent from the element stay 0.
            SignatureSlot slot = Slot(0, 0, 0, 0, 0);
            int32_t* fields[] = {&slot.LeftMargin, &slot.TopMargin, &slot.Width,
                                 &slot.Height,     &slot.Page,      &slot.Position};
            // Without an end tag the element runs to the end of the file.
            for (; i < lines.size(); ++i) {
                if (lines[i].find(end) != std::string::npos) {
                    ++i;
                    break;
                }
                for (int f = 0; f < 6; ++f) {
                    if (lines[i].find(fieldTags[f]) == std::string::npos) continue;
                    const std::string v = value(lines[i], fieldTags[f]);
                    // An empty value leaves the field's earlier value in place.
                    if (!v.empty()) *fields[f] = quorvix::TextToLong(v);
                    break;
                }
            }
            // Only slots with positive width and height are kept; scanning goes on after the end
            // tag for another element of the same number.
            if (slot.Width > 0 && slot.Height > 0) result.push_back(slot);
        }
    }
    return result;
}

TEST(SignatureConfig, ReadsAsTheRescanningReaderOnRandomFiles)
{
    const std::vector<std::string> pieces = {
        "<Signature1>",
        "<Signature2>",
        "<Signature3>",
        "</Signature1>",
        "</Signature2>",
        "</Signature3>",
        "<SignatureCount>",
        "<DocumentName>",
        "<LeftMargin>",
        "<TopMargin>",
        "<Width>",
        "<Height>",
        "<Page>",
        "<Position>",
        "</Width>",
        "<",
        "3",
        "12",
        "-4",
        "x",
        " ",
        "\r",
        "\n",
        "\n",
        "\n",
        "\r\n",
        "\n",
    };
    // Fixed seed, so a failing file comes back the same on every run and is printed with the
    // failure.
    std::mt19937 random(23);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        // Up to 59 pieces per file; newlines are listed several times so files break into many
        // short lines.
        const int length = int(random() % 60);
        for (int i = 0; i < length; ++i) bytes += pieces[random() % pieces.size()];
        ASSERT_EQ(quorvix::ReadSignatureConfig(bytes), RescanningReader(bytes)) << bytes;
    }
}

}  // namespace
