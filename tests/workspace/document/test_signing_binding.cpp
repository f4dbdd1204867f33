// The binding to the signing library: the call discipline every call site
// relies on (with the fake), and the real module loaded from the program
// folder.
#include "FakeSigningLibrary.h"
#include "FileSizeLimit.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "PdfFixtures.h"
#include "ProgramFolder.h"
#include "QuorvixDocument.h"
#include "RecordingDocumentMessages.h"
#include "TestFolder.h"
#include "VarnodocLibrary.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLoggingCategory>

#include <functional>
#include <mutex>

namespace {

// What one call of each result kind gave: a number export, a text export
// whose preset is "" and one whose preset is null.
struct Outcome {
    // Result of GetSignaturesCount, compared directly with the number each case expects.
    SigningInt number;
    // Result of GetSignatureDate, the export whose preset is "", so a throwing call still yields
    // an empty text; has_value tells a skipped call from one that returned text.
    SigningText date;
    // Result of EncryptSignatureFile, the export whose preset is null; the table tells its null
    // text apart from an empty one.
    SigningText record;
};

// Makes one call of each result kind against any CSigningLibrary, so the same three calls run on
// the fake under every arranged case and the fake records each call that reaches it.
Outcome CallEachKind(CSigningLibrary& library)
{
    return {library.GetSignaturesCount("in.pdf", ""), library.GetSignatureDate("in.pdf", 1, "", "key.pvk"),
            library.EncryptSignatureFile("x1y2l0c0n2l0", "key.pvk")};
}

// Qt's loader reports each time it really loads a module from disk; these
// are the reports seen while a LoaderReports lives, from any thread.
class LoaderReports {
public:
    // Turns on the loader's debug category and routes every Qt message through Record, keeping the
    // earlier handler so it can be restored.
    LoaderReports()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.core.library.debug=true"));
        // A plain function pointer carries no object, which is why Record and the state it fills
        // are static.
        s_previous = qInstallMessageHandler(&Record);
    }
    ~LoaderReports()
    {
        // Restores the earlier handler, then turns the category off; s_reports is not cleared, so
        // a later LoaderReports also sees older reports.
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QStringLiteral("qt.core.library.debug=false"));
    }
    LoaderReports(const LoaderReports&) = delete;
    LoaderReports& operator=(const LoaderReports&) = delete;

    // Counts entries equal to exactly "<path>" loaded library; QStringList::count matches whole
    // entries, so a report about another path or of another kind is not counted.
    qsizetype LoadsOf(const QString& path) const
    {
        const std::lock_guard lock(s_mutex);
        return s_reports.count(QStringLiteral("\"%1\" loaded library").arg(path));
    }
    // Every collected report, one per line, for the failure message.
    std::string All() const
    {
        const std::lock_guard lock(s_mutex);
        return s_reports.join('\n').toStdString();
    }

private:
    // May run on whichever thread loads a module, such as a load-ahead thread, hence the lock.
    static void Record(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        // Only the loader's category is kept; messages of other categories are dropped while this
        // handler is installed.
        if (qstrcmp(context.category, "qt.core.library") != 0) return;
        const std::lock_guard lock(s_mutex);
        s_reports << text;
    }
    static inline std::mutex s_mutex;
    // Never cleared, so it holds reports from every LoaderReports lifetime in the process.
    static inline QStringList s_reports;
    static inline QtMessageHandler s_previous = nullptr;
};

}  // namespace

// Runs the same three calls under five arrangements of the fake and checks what each kind of
// result becomes and how many calls reached the library.
TEST(SigningBinding, FollowsTheCallDisciplineForEveryKindOfResult)
{
    const QString kAll[] = {"GetSignaturesCount", "GetSignatureDate", "EncryptSignatureFile"};
    struct Case {
        const char* what;
        std::function<void(FakeSigningLibrary&)> arrange;
        Outcome expected;
        int expectedCalls;
    };
    // A missing library or missing exports leave every result empty with no call made; throwing
    // exports still count as calls but give each call site's preset (0, "", null); failing and
    // answering exports pass the library's own values through.
    const Case cases[] = {
        {"library missing", [](FakeSigningLibrary& f) { f.libraryMissing = true; }, {}, 0},
        {"exports missing",
         [&](FakeSigningLibrary& f) {
             // Every export that CallEachKind uses is marked missing, so none can be called.
             for (const QString& name : kAll) f.missing.insert(name);
         },
         {},
         0},
        {"exports throw",
         [&](FakeSigningLibrary& f) {
             for (const QString& name : kAll) f.throwing.insert(name);
         },
         {0, QStringLiteral(""), QString()},
         3},
        {"exports fail",
         [](FakeSigningLibrary& f) {
             // -1 and null texts are the library's own failure answers; they must come back
             // unchanged, unlike the presets of a throw.
             f.results["GetSignaturesCount"] = -1;
             f.texts["GetSignatureDate"] = QString();
             f.texts["EncryptSignatureFile"] = QString();
         },
         {-1, QStringLiteral(""), QString()},
         3},
        {"exports answer",
         [](FakeSigningLibrary& f) {
             f.results["GetSignaturesCount"] = 7;
             f.texts["GetSignatureDate"] = "14.12.2026 11:03";
             f.texts["EncryptSignatureFile"] = "c2VjcmV0";
         },
         {7, QStringLiteral("14.12.2026 11:03"), QStringLiteral("c2VjcmV0")},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fake per case, so calls and settings from one case never reach the next.
        FakeSigningLibrary fake;
        c.arrange(fake);
        const Outcome got = CallEachKind(fake);
        EXPECT_EQ(got.number, c.expected.number);
        // Without a value the dereference below would be invalid, so a mismatch here ends the
        // test.
        ASSERT_EQ(got.date.has_value(), c.expected.date.has_value());
        if (got.date) {
            EXPECT_EQ(*got.date, *c.expected.date);
        }
        ASSERT_EQ(got.record.has_value(), c.expected.record.has_value());
        if (got.record) {
            EXPECT_EQ(*got.record, *c.expected.record);
            // QString compares a null text equal to an empty one, so only isNull tells the null
            // preset of EncryptSignatureFile from "".
            EXPECT_EQ(got.record->isNull(), c.expected.record->isNull());
        }
        // 0 for the missing cases, since no call reaches the fake when the library or export is
        // absent; 3 otherwise, one per call.
        EXPECT_EQ(static_cast<int>(fake.calls.size()), c.expectedCalls);
    }
}

TEST(SigningBinding, PassesArgumentsInTheLibrarysOrderAndCopiesTextsAtOnce)
{
    FakeSigningLibrary fake;
    fake.results["InsertInk"] = 0;
    fake.texts["GetSignatureDate"] = "first";
    // Read before the checksum call replaces the library's text buffer; the check below shows the
    // date holds its own copy.
    const SigningText date = fake.GetSignatureDate("a.pdf", 2, "pw", "k.pvk");
    fake.texts["GetSignatureChecksum"] = "second";
    fake.GetSignatureChecksum("a.pdf", 2, "pw", "k.pvk");
    // Numbers among the arguments are recorded as text, so 3 and 1 appear as "3" and "1" in the
    // argument list.
    fake.InsertInk("in.pdf", "out.pdf", 3, 1, "x1y2l0c0n2l0", "Zelvoran Quorvix", "head", "k.pvk");
    // The library's buffer now holds the checksum; the date kept its own copy.
    EXPECT_EQ(date, QStringLiteral("first"));
    ASSERT_EQ(fake.calls.size(), 3u);
    // The recorded arguments follow the export's parameter order: file, then 2 as text, then
    // password and key file.
    EXPECT_EQ(fake.calls[0].args, (QStringList{"a.pdf", "2", "pw", "k.pvk"}));
    EXPECT_EQ(fake.calls[2].args,
              (QStringList{"in.pdf", "out.pdf", "3", "1", "x1y2l0c0n2l0", "Zelvoran Quorvix", "head", "k.pvk"}));
}

// A missing export yields no value and records no call, while the next export on the same fake
// still runs.
TEST(SigningBinding, AMissingExportSkipsOnlyItsOwnStep)
{
    FakeSigningLibrary fake;
    fake.missing.insert("IsDocumentProtected");
    EXPECT_FALSE(fake.IsDocumentProtected("a.pdf").has_value());
    fake.results["GetSignaturesCount"] = 2;
    EXPECT_EQ(fake.GetSignaturesCount("a.pdf", ""), 2);
    EXPECT_EQ(fake.CallNames(), QStringList{"GetSignaturesCount"});
}

TEST(SigningBinding, TellsASignatureFilesOutcomeByTheLibrarysWholeSentence)
{
    using Outcome = SignatureFileOutcome;
    struct Case {
        QString text;
        Outcome outcome;
    };
    // Each known reason sentence maps to its own outcome; any other text, even a sentence cut
    // short or "", counts as opened ink text, and a null text as Failed.
    const Case cases[] = {
        {"Cannot load the key.", Outcome::CannotLoadKey},
        {"The key is not private. Cannot extract the data.", Outcome::KeyNotPrivate},
        {"BlowFish Key is not valid.", Outcome::KeyNotValid},
        {"Signature hash cannot be decrypted. Probably, the Private key is not valid.", Outcome::CannotDecrypt},
        {"Signature checksum is not valid.", Outcome::ChecksumNotValid},
        {"x10y10l0x20y30l0c0n2l0", Outcome::Opened},
        // Only the whole sentence is a reason.
        {"Cannot load the key", Outcome::Opened},
        {"the data is not here", Outcome::Opened},
        {"", Outcome::Opened},
        {QString(), Outcome::Failed},
    };
    // One fake serves every case; each round overwrites the text that DecryptSignatureFile
    // returns.
    FakeSigningLibrary fake;
    for (const Case& c : cases) {
        fake.texts["DecryptSignatureFile"] = c.text;
        const std::optional<OpenedSignatureFile> opened = fake.OpenSignatureFile("record", "key.pvk");
        // OpenSignatureFile gives a value for every text, null included; only a missing export
        // gives none, as checked after the loop.
        ASSERT_TRUE(opened.has_value()) << c.text.toStdString();
        EXPECT_EQ(opened->outcome, c.outcome) << c.text.toStdString();
        // The ink text is the library's text only when opened; for every reason and for Failed it
        // is a null QString.
        EXPECT_EQ(opened->inkText, c.outcome == Outcome::Opened ? c.text : QString()) << c.text.toStdString();
    }
    fake.missing.insert("DecryptSignatureFile");
    EXPECT_FALSE(fake.OpenSignatureFile("record", "key.pvk").has_value());
}

TEST(SigningBinding, TriesAFailedLoadAgainOnTheNextCommandAndKeepsASuccessfulOne)
{
    FakeSigningLibrary fake;
    fake.libraryMissing = true;
    EXPECT_FALSE(fake.IsDocumentProtected("a.pdf").has_value());
    EXPECT_FALSE(fake.IsDocumentProtected("a.pdf").has_value());
    // Each failed load is tried again on the next call, so two calls make two attempts.
    EXPECT_EQ(fake.loadAttempts, 2);
    fake.libraryMissing = false;
    EXPECT_EQ(fake.IsDocumentProtected("a.pdf"), 0);
    EXPECT_EQ(fake.IsDocumentProtected("a.pdf"), 0);
    // After the first success the module is kept: two more calls add only one attempt, for 3 in
    // all.
    EXPECT_EQ(fake.loadAttempts, 3);
    EXPECT_TRUE(fake.IsLoaded());
}

TEST(SigningBinding, LoadsTheRealLibraryFromTheProgramFolderOnceItIsThere)
{
    TestFolder programFolder;
    // The override points the program folder at an empty folder, so the module is not there yet.
    win::SetProgramFolderOverride(programFolder.QPath());
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    {
        CVarnodocLibrary library;
        // The module path is taken from the program folder at construction, under kFileName.
        EXPECT_EQ(library.ModulePath(), programFolder.QPath(CVarnodocLibrary::kFileName));
        // With no module on disk the call gives no value and the library stays unloaded.
        EXPECT_FALSE(library
                         .InsertText(dir.QPath("in.pdf"), dir.QPath("out.pdf"), 20, 20, 120, 40, "Arial", 14, 0, 0, 0,
                                     1, "note", "t")
                         .has_value());
        EXPECT_FALSE(library.IsLoaded());
        // Copying the built module in lets the same object load it on its next call, without being
        // recreated.
        ASSERT_TRUE(QFile::copy(QString::fromStdString(ProgramDir()) + "/" + CVarnodocLibrary::kFileName,
                                programFolder.QPath(CVarnodocLibrary::kFileName)));
        EXPECT_EQ(library.InsertText(dir.QPath("in.pdf"), dir.QPath("out.pdf"), 20, 20, 120, 40, "Arial", 14, 0, 0, 0,
                                     1, "note", "t"),
                  1);
        EXPECT_EQ(fixtures::QpdfCheck(dir.Path("out.pdf")), "");
        EXPECT_EQ(library.IsDocumentProtected(dir.QPath("out.pdf")), 0);
        // The text exports are found the same way.
        EXPECT_TRUE(library.DecryptSignatureFile("not a record", "").has_value());
    }
    // Cleared after the library is destroyed, so later tests find the module in the real program
    // folder again.
    win::SetProgramFolderOverride({});
}

// A command that needs the library while its load ahead is still under way
// finds the module there; were it loaded a second time beside the first, Qt
// would count it twice and keep its record past every holder.
TEST(SigningBinding, ACommandDuringTheLoadAheadLoadsTheModuleOnce)
{
    TestFolder programFolder;  // a path no earlier load ahead has seen
    const QString module = programFolder.QPath(CVarnodocLibrary::kFileName);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(ProgramDir()) + "/" + CVarnodocLibrary::kFileName, module));
    // Created before the library, so every load of the module is recorded, including one from the
    // load-ahead thread.
    LoaderReports reports;
    {
        CVarnodocLibrary library(module);
        // LoadAhead starts loading in the background; the call right after may find that load
        // still under way.
        library.LoadAhead();
        EXPECT_TRUE(library.LoadSigningLibrary());
        // The library is destroyed only once the load ahead has finished, and the report count is
        // read after that.
        ASSERT_TRUE(WaitFor([&] { return !library.IsLoadingAhead(); }));
    }
    // Exactly one loader report for this path; a second load beside the first would show as 2.
    EXPECT_EQ(reports.LoadsOf(module), 1) << reports.All();
}

TEST(SigningBinding, TheLibrarysWarningsGoToTheDocumentsMessagesAndOpenNoBoxOfTheirOwn)
{
    // The recorder answers IDOK to any message box and records it, so a box opened on the
    // library's behalf would show in Asked.
    MessageBoxRecorder recorder(win::IDOK);
    RecordingDocumentMessages messages;
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    {
        // The document holds its own CVarnodocLibrary pointed at the built module; its warnings
        // are expected in the document's messages.
        CQuorvixDocument document(messages, dir.QPath());
        document.SetSigningLibrary(std::make_unique<CVarnodocLibrary>(QString::fromStdString(ProgramDir()) + "/" +
                                                                      CVarnodocLibrary::kFileName));
        // A point size of 0 is refused by the library's PDF kit, which warns.
        EXPECT_EQ(document.SigningLibrary().InsertText(dir.QPath("in.pdf"), dir.QPath("out.pdf"), 10, 10, 50, 20,
                                                       "Arial", 0, 0, 0, 0, 1, "A", "Zelvoran Quorvix"),
                  0);
    }
    // Read after the document is gone: one warning with the library's prefix, no keyed document
    // message and no box.
    ASSERT_EQ(messages.warnings.size(), 1u);
    EXPECT_TRUE(messages.warnings[0].startsWith("Common exception occurred: [")) << messages.warnings[0].toStdString();
    EXPECT_TRUE(messages.keys.empty());
    EXPECT_TRUE(recorder.Asked().empty());
}

// A temporary folder that cannot take the output (here: a file-size limit, as
// a full disk): the library's box says what failed in its terms, and the
// program's own message follows it; the document is as it was.
TEST(SigningBinding, AnEditTheTemporaryFolderCannotTakeIsToldInTheProgramsWordsAfterTheLibrarysBox)
{
    // One list for both kinds of message records their order: the library's warning with a
    // "library " prefix, the program's key with "message ".
    class InOrder : public IDocumentMessages {
    public:
        int ShowDocumentMessage(const QString& key, unsigned) override
        {
            told << "message " + key;
            return win::IDOK;
        }
        void ShowLibraryWarning(const QString& text) override { told << "library " + text; }
        QStringList told;
    } messages;
    MessageBoxRecorder recorder(win::IDOK);
    TestFolder dir;
    fixtures::WritePdf(dir.Path("in.pdf"), {});
    CQuorvixDocument document(messages, dir.QPath());
    document.SetSigningLibrary(
        std::make_unique<CVarnodocLibrary>(QString::fromStdString(ProgramDir()) + "/" + CVarnodocLibrary::kFileName));
    ASSERT_TRUE(document.Open(dir.QPath("in.pdf")));
    // The working copy's bytes before the edit, to show the failed edit leaves them untouched.
    const QByteArray opened = ReadFile(document.GetWorkingCopy());
    DocumentEdit edit;
    edit.m_kind = EditKind::Text;
    // The edit's writer reads the file at in and writes the result to out through the library.
    edit.m_write = [](CSigningLibrary& library, const QString& in, const QString& out) {
        return library.InsertText(in, out, 10, 10, 80, 20, "Arial", 12, 0, 0, 0, 1, "note", "Zelvoran Quorvix");
    };
    // Loaded before the limit is set, so the limit is in force only while Apply writes.
    ASSERT_TRUE(document.LoadSigningLibrary());
    {
        // The limit holds only within this scope; IsSet must succeed, or the edit would not fail
        // for the reason under test.
        FileSizeLimit limit(256);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_EQ(document.Apply(edit), EditOutcome::Failed);
    }
    // Two entries: first the library's own warning, then the program's message under key VD65.
    ASSERT_EQ(messages.told.size(), 2) << messages.told.join('\n').toStdString();
    EXPECT_TRUE(messages.told[0].startsWith("library Common exception occurred: [")) << messages.told[0].toStdString();
    EXPECT_EQ(messages.told[1], "message VD65");
    // The failed edit leaves the working copy's bytes and the modified flag as they were after
    // opening.
    EXPECT_EQ(ReadFile(document.GetWorkingCopy()), opened);
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(recorder.Asked().empty());
}
