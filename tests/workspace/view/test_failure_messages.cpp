// Commands that fail must say so: each row runs one failing command in the
// framed view, with the fake signing library and every dialog answered here,
// and finds its message in the message-box seam and the document untouched:
// the same working copy, flags and document, and no copy left for nobody.
#include "ChildView.h"
#include "FakeSigningLibrary.h"
#include "FindDlg.h"
#include "FrameWithView.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "ModalAnswerer.h"
#include "PageFixture.h"
#include "PasswordDlg.h"
#include "StandInPrograms.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>

#include <functional>
#include <memory>
#include <optional>

namespace {

// What a failing command must leave as it found it.
struct DocumentState {
    QByteArray working;
    QString original;
    bool modified = false;
    bool isSigned = false;
    bool isProtected = false;

    bool operator==(const DocumentState&) const = default;
};

// The printer dialog answered with a PDF file at path.
class PrintToFile : public CPagreloDialogs {
public:
    explicit PrintToFile(QString path) : m_path(std::move(path)) {}
    bool AskPrinter(QWidget*, QPrinter& printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
        return true;
    }

private:
    QString m_path;
};

class FailureMessagesTest : public FramedViewTest {
protected:
    void SetUp() override
    {
        FramedViewTest::SetUp();
        document = folder.QPath("contract.pdf");
        ASSERT_TRUE(pagefixture::WriteThreePages(document));
    }

    // A fresh frame and view on the document, signed once through the fake
    // library, which from then on finds the working copy protected; and a
    // hand-over root of the test's own.
    void Fresh()
    {
        frame.reset();
        Build(document);
        fake = &UseFakeLibrary(view->Document());
        ASSERT_EQ(SignWithFake(view->Document()), EditOutcome::Applied);
        fake->results["IsDocumentProtected"] = 1;
        view->Document().SetHandOverRoot(HandOverRoot());
        typed.reset();
        // The last row's stand-ins leave PATH as they found it first.
        programs.reset();
        programs = std::make_unique<StandInPrograms>();
    }
    // A stand-in for xdg-email or xdg-open that ends as it does on a desktop
    // with no mail program or viewer chosen.
    void NotSetUp(const QString& program, const QString& gate = {})
    {
        programs->Add(program, 3, gate);
        programs->LeadPath();
        // Nothing else is asked first: no pending edit to save.
        view->Document().SetModified(false);
    }
    QString HandOverRoot() const { return folder.QPath("hand-over"); }
    DocumentState State()
    {
        CQuorvixDocument& d = view->Document();
        return {ReadFile(d.GetWorkingCopy()), d.GetOriginalPath(), d.IsModified(), d.IsSigned(), d.IsProtected()};
    }
    // Hand-over copies anywhere below the root.
    QStringList HandOverFiles() const
    {
        QStringList files;
        for (const QString& sub : QDir(HandOverRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            files += QDir(HandOverRoot() + '/' + sub).entryList(QDir::Files);
        return files;
    }

    TestFolder folder;
    QString document;
    FakeSigningLibrary* fake = nullptr;
    std::unique_ptr<StandInPrograms> programs;
    // What the user types into the next dialog; none: Cancel.
    std::optional<QString> typed;
    MessageBoxRecorder boxes{win::IDOK};
    ModalAnswerer dialogs{[this](QDialog& dialog) {
        if (!typed) return int(QDialog::Rejected);
        if (auto* password = dynamic_cast<CPasswordDlg*>(&dialog)) password->PasswordEdit()->setText(*typed);
        if (auto* find = dynamic_cast<CFindDlg*>(&dialog)) find->TextEdit()->setText(*typed);
        dialog.accept();
        return dialog.result();
    }};
};

TEST_F(FailureMessagesTest, EachFailureIsToldAndChangesNothing)
{
    using Step = std::function<void()>;
    struct Row {
        const char* what;
        Step arrange;
        Step act;
        QString message;  // "" for none at all
        unsigned icon = win::MB_ICONWARNING;
    };
    const Row rows[] = {
        {"Unprotect with a wrong password",
         [this] {
             typed = "wrong";
             fake->results["RemoveDocumentProtection"] = 0;
             fake->results["GetSignaturesCount"] = -1;
         },
         [this] { view->OnCmdMsg(ID_UNPROTECT_DOCUMENT); }, "The password is wrong."},
        {"Unprotect that cannot write with the right password",
         [this] {
             typed = "pw";
             fake->results["RemoveDocumentProtection"] = 0;
             fake->results["GetSignaturesCount"] = 1;
         },
         [this] { view->OnCmdMsg(ID_UNPROTECT_DOCUMENT); }, "The protection could not be removed."},
        // The library cannot read the document with the password it got.
        {"Validate with a wrong password",
         [this] {
             typed = "wrong";
             fake->results["GetSignaturesCount"] = -1;
         },
         [this] { view->OnCmdMsg(ID_VALIDATE_SIGNATURES); }, "The password is wrong."},
        {"Validate with the password cancelled ends quietly", [] {}, [this] { view->OnCmdMsg(ID_VALIDATE_SIGNATURES); },
         ""},
        // Said where nothing else would tell: the printer's file is not there.
        {"Print to a file that cannot be written",
         [this] { view->SetDialogs(std::make_unique<PrintToFile>(folder.QPath("gone/printed.pdf"))); },
         [this] { view->OnCmdMsg(ID_FILE_PRINT); }, "The document was not printed."},
        {"Find a text that is not there", [this] { typed = "zebra"; }, [this] { view->OnCmdMsg(ID_EDIT_FIND); },
         "The text \"zebra\" was not found in the document.", win::MB_ICONINFORMATION},
        // The copy handed over goes again: nobody will read it.
        {"E-Mail with no mail program set up", [this] { NotSetUp("xdg-email"); },
         [this] { view->OnCmdMsg(ID_FILE_EMAIL); },
         "The document cannot be mailed: no mail program is set up on this computer."},
        {"View with no PDF viewer set up", [this] { NotSetUp("xdg-open"); },
         [this] { view->OnCmdMsg(ID_VIEW_IN_ACROBAT); },
         "The document cannot be shown: no PDF viewer is set up on this computer."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Fresh();
        row.arrange();
        const DocumentState before = State();
        boxes.Clear();

        row.act();
        if (!row.message.isEmpty()) {
            EXPECT_TRUE(WaitWithEvents([&] { return !boxes.Asked().empty(); }));
        }
        QCoreApplication::processEvents();
        if (row.message.isEmpty()) {
            EXPECT_TRUE(boxes.Asked().empty());
        } else {
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].text, row.message);
            EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | row.icon);
        }
        EXPECT_TRUE(State() == before);
        EXPECT_EQ(view->GetPageCount(), 3);
        EXPECT_TRUE(HandOverFiles().isEmpty()) << HandOverFiles().join(' ').toStdString();
    }
}

TEST_F(FailureMessagesTest, TheHandOverIsWatchedWithoutHoldingTheWindow)
{
    Fresh();
    const QString gate = folder.QPath("viewer-may-end");
    NotSetUp("xdg-open", gate);
    view->OnCmdMsg(ID_VIEW_IN_ACROBAT);
    // The command is back while the viewer's command still runs: the copy
    // waits for it, and nothing is said yet.
    ASSERT_TRUE(programs->WaitForArguments("xdg-open"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.Asked().empty());
    ASSERT_EQ(HandOverFiles(), QStringList{"contract.pdf"});

    WriteFile(gate, "");
    ASSERT_TRUE(WaitWithEvents([&] { return !boxes.Asked().empty(); }));
    EXPECT_EQ(boxes.Asked()[0].text, view->GetLangString("VD54"));
    EXPECT_TRUE(HandOverFiles().isEmpty());
}

}  // namespace
