// Writing an accepted signature: the ink with its record, then the line below
// it and the custom text, as the settings say; nothing but the ink's own
// failure when InsertInk fails.
#include "FakeSigningLibrary.h"
#include "MessageBoxRecorder.h"
#include "RecordingDocumentMessages.h"
#include "SignatureWriter.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QFile>

#include <algorithm>

using quorvix::SignatureOutcome;
using quorvix::SignatureRequest;

namespace {

// The pauses the library needs between its calls cost the tests nothing.
class NoPauses final : public quorvix::ISigningPause {
public:
    void Pause(int) override {}

private:
    quorvix::ScopedFake<quorvix::ISigningPause> m_fake{*this};
};

// Members are built in the order they are declared, so `dir` and `messages` must stay above
// `document`, and `document` above `fake`; moving one below a member that uses it would hand over
// an object not yet built.
struct SigningFixture {
    TestFolder dir;
    RecordingDocumentMessages messages;
    CQuorvixDocument document{messages, dir.QPath()};
    FakeSigningLibrary& fake = UseFakeLibrary(document);
    NoPauses noPauses;
    SignatureRequest request;

    // Each test or case builds its own fixture, so every run starts from the same file, the same
    // request and a fake library with no recorded calls.
    SigningFixture()
    {
        // The protection guard has tests of its own; here it stands aside,
        // as it does when the library lacks its export.
        fake.missing.insert("IsDocumentProtected");
        // The working copy gets one known line so a test can see byte for byte what the fake
        // appended: after ink and two lines it must read that line plus "% InsertInk", "%
        // InsertText", "% InsertText".
        QFile working(document.GetWorkingCopy());
        EXPECT_TRUE(working.open(QIODevice::WriteOnly));
        working.write("%PDF-1.4 document\n");
        working.close();
        // The ink text must reach InsertInk unchanged, as the fourth argument after the two file
        // paths, the page and the "1".
        request.m_strInkText = QStringLiteral("x10y20l0x11y21l0c0n2l0");
        request.m_strSigningHeader = QStringLiteral("Tuesday, March 05, 2024 14:07:09 GMT (World Time)");
        request.m_strTimeStampLine = QStringLiteral("05.03.2024 14:07:09 GMT");
        request.m_strKeyFile = QStringLiteral("/keys/signer.pvk");
        // Page 2 comes back as the "2" in the ink and text calls and as the tenth field of every
        // InsertText.
        request.m_nPage = 2;
        // Read as left, top, right, bottom: each line below spans 30 to 110 across, its top starts
        // at the bottom 100, and its box ends at 100 + 20 = 120.
        request.m_rcSignature = {30, 60, 110, 100};
        request.m_lines.m_strSignatureID = QStringLiteral("Lab 3");
        request.m_lines.m_strSignatureText = QStringLiteral("Approved");
        // Size 8 shows up as "8" in InsertText and sets the custom text's gap: 8 / 3 is about 2.67
        // and the cases expect 102, so only the whole 2 is added to 100.
        request.m_lines.m_nSignFontSize = 8;
        request.m_lines.m_bSignFontBold = true;
        // This colour is passed as its decimal value, 16711680.
        request.m_lines.m_crSignColor = 0xFF0000;
    }

    // Keeps only the calls named `name`, in the order the fake recorded them; the result is empty
    // if there were none.
    std::vector<FakeCall> Calls(const QString& name) const
    {
        std::vector<FakeCall> found;
        for (const FakeCall& call : fake.calls)
            if (call.name == name) found.push_back(call);
        return found;
    }
};

// With every line setting off, a signature is one InsertInk call: working copy in, output copy
// out, then page, ink, author, header and key file.
TEST(SignatureWriter, WritesTheInkWithItsRecordOnTheRectanglesPage)
{
    SigningFixture f;
    // `m_bInsertTimeStamp` is switched off here and the other line settings are left alone, so the
    // single recorded call shows they write nothing.
    f.request.m_lines.m_bInsertTimeStamp = false;
    EXPECT_EQ(quorvix::WriteSignature(f.document, f.request), SignatureOutcome::Signed);
    ASSERT_EQ(f.fake.CallNames(), QStringList{"InsertInk"});
    const QStringList& args = f.fake.calls.front().args;
    EXPECT_EQ(args.mid(2), (QStringList{"2", "1", "x10y20l0x11y21l0c0n2l0", "Zelvoran Quorvix",
                                        "Tuesday, March 05, 2024 14:07:09 GMT (World Time)", "/keys/signer.pvk"}));
    EXPECT_EQ(args[0], f.document.GetWorkingCopy());
    EXPECT_EQ(args[1], f.document.GetOutputCopy());
    // After the call the output copy must match the working copy byte for byte.
    EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), ReadFile(f.document.GetOutputCopy()));
}

TEST(SignatureWriter, SettingsChooseTheLinesBelowTheSignature)
{
    struct Line {
        const char* text;
        int top;
    };
    struct Case {
        const char* what;
        bool timeStamp, identificator, customText;
        const char* id;
        std::vector<Line> lines;
    };
    // Only one of time stamp and identificator fills the first line, and the time stamp wins when
    // both are on. An empty identifier still yields an InsertText, with empty text.
    const Case cases[] = {
        {"time stamp", true, false, false, "Lab 3", {{"05.03.2024 14:07:09 GMT", 100}}},
        {"time stamp wins over the identificator", true, true, false, "Lab 3", {{"05.03.2024 14:07:09 GMT", 100}}},
        {"identificator alone", false, true, false, "Lab 3", {{"Lab 3", 100}}},
        {"empty identificator", false, true, false, "", {{"", 100}}},
        // The custom text's top is the bottom plus a third of the point size, in millimetres.
        {"custom text", false, false, true, "Lab 3", {{"Approved", 102}}},
        {"both lines", true, false, true, "Lab 3", {{"05.03.2024 14:07:09 GMT", 100}, {"Approved", 102}}},
        {"no lines", false, false, false, "Lab 3", {}},
    };
    // A fresh fixture per case, so calls from one case never count in the next.
    for (const Case& c : cases) {
        SigningFixture f;
        f.request.m_lines.m_bInsertTimeStamp = c.timeStamp;
        f.request.m_lines.m_bInsertIdentificator = c.identificator;
        f.request.m_lines.m_bInsertText = c.customText;
        f.request.m_lines.m_strSignatureID = QString::fromUtf8(c.id);
        EXPECT_EQ(quorvix::WriteSignature(f.document, f.request), SignatureOutcome::Signed) << c.what;
        const std::vector<FakeCall> texts = f.Calls("InsertText");
        // A wrong number of lines stops the whole test here, because the loop below indexes
        // `c.lines` by the calls found.
        ASSERT_EQ(texts.size(), c.lines.size()) << c.what;
        for (size_t i = 0; i < texts.size(); ++i) {
            // left, top, right, bottom + 20, face, size, bold, italic, colour, page, text, author
            EXPECT_EQ(texts[i].args.mid(2),
                      (QStringList{"30", QString::number(c.lines[i].top), "110", "120", "Arial", "8", "1", "0",
                                   "16711680", "2", QString::fromUtf8(c.lines[i].text), "Zelvoran Quorvix"}))
                << c.what;
        }
    }
}

// The ink must go in first and each line after it, all on the same working copy.
TEST(SignatureWriter, LinesGoInAfterTheInkEachOverTheOneBefore)
{
    SigningFixture f;
    f.request.m_lines.m_bInsertTimeStamp = true;
    f.request.m_lines.m_bInsertText = true;
    EXPECT_EQ(quorvix::WriteSignature(f.document, f.request), SignatureOutcome::Signed);
    ASSERT_EQ(f.fake.CallNames(), (QStringList{"InsertInk", "InsertText", "InsertText"}));
    // The time stamp line first, then the custom text below it, as they stand on the page.
    const std::vector<FakeCall> texts = f.Calls("InsertText");
    // `mid(12)` skips the two paths and the ten placement and font fields, leaving only text and
    // author.
    EXPECT_EQ(texts[0].args.mid(12), (QStringList{"05.03.2024 14:07:09 GMT", "Zelvoran Quorvix"}));
    EXPECT_EQ(texts[1].args.mid(12), (QStringList{"Approved", "Zelvoran Quorvix"}));
    // Each call works on what the one before wrote, so nothing is lost.
    for (const FakeCall& call : f.fake.calls)
        EXPECT_EQ(call.args[0], f.document.GetWorkingCopy()) << call.name.toStdString();
    // The three appended markers prove that each call built on the file the previous call left
    // behind.
    EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), "%PDF-1.4 document\n% InsertInk\n% InsertText\n% InsertText\n");
}

// Any way the ink fails to go in, no line follows it, the file stays as it was and the document is
// neither signed nor modified.
TEST(SignatureWriter, InkThatIsNotWrittenGetsNoLines)
{
    struct Case {
        const char* what;
        std::function<void(FakeSigningLibrary&)> arrange;
        SignatureOutcome outcome;
    };
    const Case cases[] = {
        {"InsertInk returns 0", [](FakeSigningLibrary& l) { l.results["InsertInk"] = 0; }, SignatureOutcome::InkFailed},
        {"InsertInk throws", [](FakeSigningLibrary& l) { l.throwing.insert("InsertInk"); },
         SignatureOutcome::InkFailed},
        {"InsertInk missing", [](FakeSigningLibrary& l) { l.missing.insert("InsertInk"); },
         SignatureOutcome::NoInkExport},
        {"library missing", [](FakeSigningLibrary& l) { l.libraryMissing = true; }, SignatureOutcome::NoInkExport},
        {"document protected",
         [](FakeSigningLibrary& l) {
             // Taking the export off the fixture's missing list lets the protection check run, and
             // a result of 1 makes it report the document protected, which must end in Refused.
             l.missing.remove("IsDocumentProtected");
             l.results["IsDocumentProtected"] = 1;
         },
         SignatureOutcome::Refused},
    };
    for (const Case& c : cases) {
        SigningFixture f;
        // Both line settings are on, so an empty InsertText list shows that the failure itself
        // held the lines back, not the settings.
        f.request.m_lines.m_bInsertText = true;
        f.request.m_lines.m_bInsertIdentificator = true;
        c.arrange(f.fake);
        EXPECT_EQ(quorvix::WriteSignature(f.document, f.request), c.outcome) << c.what;
        EXPECT_TRUE(f.Calls("InsertText").empty()) << c.what;
        EXPECT_EQ(ReadFile(f.document.GetWorkingCopy()), "%PDF-1.4 document\n") << c.what;
        EXPECT_FALSE(f.document.IsSigned() || f.document.IsModified()) << c.what;
        // A refusal says why; ink the library could not write is told too.
        const std::vector<QString> told = c.outcome == SignatureOutcome::Refused     ? std::vector<QString>{"VD23"}
                                          : c.outcome == SignatureOutcome::InkFailed ? std::vector<QString>{"VD65"}
                                                                                     : std::vector<QString>{};
        EXPECT_EQ(f.messages.keys, told) << c.what;
    }
}

// A line that does not go in leaves the signature and the other line, and
// one box names what is missing.
TEST(SignatureWriter, AFailedLineIsNamedInOneBoxAndLeavesTheRest)
{
    // `failing` counts InsertText calls from 1 in the order they are made; `box` is the exact
    // warning expected, or empty when none should appear.
    struct Case {
        const char* what;
        bool timeStamp, identificator;
        std::vector<int> failing;  // which InsertText calls give 0, from 1
        bool exportMissing;
        const char* box;  // "" for no box
    };
    const Case cases[] = {
        {"time stamp",
         true,
         false,
         {1},
         false,
         "The signature is in the document, but the time-stamp line could not be added below it."},
        {"identifier",
         false,
         true,
         {1},
         false,
         "The signature is in the document, but the identifier line could not be added below it."},
        {"custom text",
         true,
         false,
         {2},
         false,
         "The signature is in the document, but the custom text line could not be added below it."},
        {"both",
         true,
         false,
         {1, 2},
         false,
         "The signature is in the document, but the time-stamp line and the custom text line could not be added "
         "below it."},
        {"InsertText missing",
         true,
         false,
         {},
         true,
         "The signature is in the document, but the time-stamp line and the custom text line could not be added "
         "below it."},
        {"none", true, false, {}, false, ""},
    };
    // Custom text is always on, so every case tries two lines: the time stamp or the identifier,
    // then the custom text.
    for (const Case& c : cases) {
        SigningFixture f;
        MessageBoxRecorder boxes;
        f.request.m_lines.m_bInsertTimeStamp = c.timeStamp;
        f.request.m_lines.m_bInsertIdentificator = c.identificator;
        f.request.m_lines.m_bInsertText = true;
        if (c.exportMissing) f.fake.missing.insert("InsertText");
        int texts = 0;
        // Before each InsertText the hook counts it and sets that call's result: 0 if its number
        // is listed in `failing`, otherwise 1. In "both", calls 1 and 2 each get 0.
        f.fake.onCall = [&](const FakeCall& call) {
            if (call.name != "InsertText") return;
            ++texts;
            f.fake.results["InsertText"] =
                std::find(c.failing.begin(), c.failing.end(), texts) == c.failing.end() ? 1 : 0;
        };
        // A failed line still leaves the document Signed and modified, since the ink went in
        // first.
        EXPECT_EQ(quorvix::WriteSignature(f.document, f.request), SignatureOutcome::Signed) << c.what;
        EXPECT_TRUE(f.document.IsSigned() && f.document.IsModified()) << c.what;
        const QByteArray working = ReadFile(f.document.GetWorkingCopy());
        EXPECT_EQ(working.count("InsertInk"), 1) << c.what;
        // A failing or missing InsertText appends nothing, so the markers count only the lines
        // that succeeded: for example 2 - 1 = 1 in "time stamp", and 0 in "both".
        EXPECT_EQ(working.count("InsertText"), c.exportMissing ? 0 : 2 - qsizetype(c.failing.size())) << c.what;
        // An empty `box` starts with the terminating zero, so `*c.box` is false exactly for
        // "none".
        if (*c.box) {
            // However many lines fail, exactly one box names them all, as a warning with only an
            // OK button.
            ASSERT_EQ(boxes.Asked().size(), 1u) << c.what;
            EXPECT_EQ(boxes.Asked()[0].text.toStdString(), c.box) << c.what;
            EXPECT_EQ(boxes.Asked()[0].caption, "Quorvix");
            EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONWARNING);
        } else {
            EXPECT_TRUE(boxes.Asked().empty()) << c.what;
        }
    }
}

// The box speaks the language it is given, the names of the lines and the
// word between them included.
TEST(SignatureWriter, TheMissingLinesAreNamedInTheLanguageGiven)
{
    SigningFixture f;
    MessageBoxRecorder boxes;
    f.request.m_lines.m_bInsertTimeStamp = true;
    f.request.m_lines.m_bInsertText = true;
    // A missing InsertText export makes both lines fail, so the box has to join two names with the
    // German word between them.
    f.fake.missing.insert("InsertText");
    const QString german = QString::fromStdString(SourceDir()) + "/resources/languages/German.lng";
    // Each key the writer asks for is looked up in the German language file from the source tree.
    const auto inGerman = [&](const QString& key) { return quorvix::MessageText("German", german, key); };
    EXPECT_EQ(quorvix::WriteSignature(f.document, f.request, {}, nullptr, inGerman), SignatureOutcome::Signed);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].text, QString::fromUtf8("Die Unterschrift steht im Dokument, aber Folgendes konnte "
                                                       "nicht darunter eingefügt werden: die Zeitstempelzeile und "
                                                       "die Zeile mit dem eigenen Text."));
}

}  // namespace
