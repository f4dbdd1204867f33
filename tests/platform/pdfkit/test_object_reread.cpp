// The reader of objects that qpdf gives up on: an integer beyond 64 bits,
// and only such an integer, becomes a real; the object's bytes are found
// where they end, and nothing else is taken for them.
#include "../../../platform/pdfkit/ObjectReread.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using pdfkit::ObjectText;
using Status = ObjectText::Status;

TEST(ObjectReread, ReadsIntegersBeyond64BitsAsRealsAndNothingElse)
{
    // Object 5, generation 0 is the head that every case but the object-stream member expects.
    const QPDFObjGen five(5, 0);
    struct Case {
        const char* name;
        std::string bytes;
        // No header stands for a member of an object stream, whose bytes have no "N G obj" in
        // front.
        std::optional<QPDFObjGen> header;
        // Whether the bytes reach the end of the file: there a missing endobj still gives Read,
        // and empty bytes give NotThere rather than Cut.
        bool endsTheFile;
        Status status;
        std::string object;  // when read
        // Whether any integer was rewritten; it stays false when the long digits sit only in a
        // string, a name, a real or a comment.
        bool longNumbers;
    } cases[] = {
        {"on a page", "5 0 obj\n<< /Type /Page /StructParents 99999999999999999999 >>\nendobj\n", five, false,
         Status::Read, "\n<< /Type /Page /StructParents 99999999999999999999. >>\n", true},
        {"negative, before a delimiter", "5 0 obj [0 -99999999999999999999]endobj", five, false, Status::Read,
         " [0 -99999999999999999999.]", true},
        {"several", "5 0 obj [99999999999999999999 1 +99999999999999999999] endobj", five, false, Status::Read,
         " [99999999999999999999. 1 +99999999999999999999.] ", true},
        {"the ends of the 64-bit range",
         "5 0 obj [9223372036854775807 -9223372036854775808 9223372036854775808 -9223372036854775809] endobj", five,
         false, Status::Read, " [9223372036854775807 -9223372036854775808 9223372036854775808. -9223372036854775809.] ",
         true},
        {"in a string, a name, a real and a comment",
         "5 0 obj << /N99999999999999999999 (99999999999999999999) /R 99999999999999999999.5 %99999999999999999999\n"
         ">> endobj",
         five, false, Status::Read,
         " << /N99999999999999999999 (99999999999999999999) /R 99999999999999999999.5 %99999999999999999999\n>> ",
         false},
        {"a member of an object stream", "<< /Count 99999999999999999999 >> ", std::nullopt, true, Status::Read,
         "<< /Count 99999999999999999999. >> ", true},
        {"a stream", "5 0 obj << /Length 99999999999999999999 >> stream\nxx\nendstream endobj", five, false,
         Status::Stream, "", true},
        {"another object", "6 0 obj << >> endobj", five, false, Status::NotThere, "", false},
        {"another generation", "5 1 obj << >> endobj", five, false, Status::NotThere, "", false},
        {"no object at all", "<< /Type /Page >>", five, true, Status::NotThere, "", false},
        {"cut in its head", "5 0", five, false, Status::Cut, "", false},
        {"cut in the object", "5 0 obj << /Count 99999999999999999999", five, false, Status::Cut, "", false},
        {"cut in a string", "5 0 obj << /T (endobj", five, false, Status::Cut, "", false},
        {"without endobj at the end of the file", "5 0 obj << /Count 99999999999999999999 >>", five, true, Status::Read,
         " << /Count 99999999999999999999. >>", true},
        {"nothing", "", five, false, Status::Cut, "", false},
        {"nothing at the end of the file", "", five, true, Status::NotThere, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ObjectText text = pdfkit::ObjectWithLongNumbersAsReals(c.bytes, c.header, c.endsTheFile);
        // The statuses are compared as ints so that a failure prints their numbers.
        EXPECT_EQ(static_cast<int>(text.status), static_cast<int>(c.status));
        // Only a read object has bytes to check: as the cases show, they start just after "obj",
        // stop before "endobj" and keep their whitespace.
        if (c.status == Status::Read) {
            EXPECT_EQ(text.bytes, c.object);
        }
        // A stream reports longNumbers too, as the case with a long /Length expects true.
        if (c.status == Status::Read || c.status == Status::Stream) {
            EXPECT_EQ(text.longNumbers, c.longNumbers);
        }
    }

    // Bytes that hold no PDF at all end without harm.
    std::string noise;
    // The noise is the same on every run: 7919 is odd, so each run of 256 bytes holds every byte
    // value once.
    for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 7919) % 256);
    for (bool ends : {false, true}) {
        // The results are dropped; each call only has to return.
        pdfkit::ObjectWithLongNumbersAsReals(noise, five, ends);
        // With a matching head in front, the noise is read as the object's own body.
        pdfkit::ObjectWithLongNumbersAsReals("5 0 obj " + noise, five, ends);
        pdfkit::ObjectWithLongNumbersAsReals(noise, std::nullopt, ends);
    }
}
