// Protection with the real signing library: a document signed twice is saved
// with a password through the offer, then validated, unprotected and
// protected again, and every result is checked with qpdf and poppler.
#include "BrowseDialog.h"
#include "ChildView.h"
#include "ChooserAnswerer.h"
#include "DocumentAuthor.h"
#include "FrameWithView.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "ModalAnswerer.h"
#include "PasswordDlg.h"
#include "PdfFixtures.h"
#include "ProgramFolder.h"
#include "QuorvixApp.h"
#include "SigningProgramFolder.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include <memory>

namespace {

class RealProtectionTest : public FramedViewTest {
protected:
    void SetUp() override
    {
        FramedViewTest::SetUp();
        keyFile = programFolder.KeyFile();
        document = folder.QPath("contract.pdf");
        fixtures::FixtureSpec spec;
        spec.pages.resize(2);
        fixtures::WritePdf(document.toStdString(), spec);
        Build(document);
    }

    // One signature through the document's edit path, as accepting the
    // signature window makes it.
    void Sign(int page)
    {
        DocumentEdit edit;
        edit.m_kind = EditKind::Signature;
        edit.m_write = [this, page](CSigningLibrary& library, const QString& in, const QString& out) {
            return library.InsertInk(in, out, page, 1, "x20y20l0x80y60l0x140y30l0c0n2l0", quorvix::kDocumentAuthor,
                                     "14.12.2026 10:15:00 GMT (internal PC clock)", keyFile);
        };
        ASSERT_EQ(view->Document().Apply(edit), EditOutcome::Applied);
    }
    void Type(const QString& typed)
    {
        dialogs.AnswerWith([typed](QDialog& dialog) {
            auto& password = dynamic_cast<CPasswordDlg&>(dialog);
            // As the user puts it in: typed or pasted, not set behind the field's back.
            password.PasswordEdit()->insert(typed);
            password.accept();
            return password.result();
        });
    }

    SigningProgramFolder programFolder{11};
    TestFolder folder;
    QString keyFile;
    QString document;
    QStringList boxes;
    MessageBoxRecorder boxRecorder{[this](const win::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        return win::IDYES;
    }};
    ModalAnswerer dialogs;
};

}  // namespace

TEST_F(RealProtectionTest, SignedDocumentIsSavedProtectedValidatedAndUnprotected)
{
    Sign(1);
    Sign(2);
    const QString saved = folder.QPath("saved.pdf");
    ChooserAnswerer chooser(saved);
    Type("pw");
    view->OnCmdMsg(ID_FILE_SAVE_AS_PDF);
    ASSERT_EQ(boxes, (QStringList{view->GetLangString("VD4"), view->GetLangString("VD5")}));
    ASSERT_TRUE(view->Document().IsProtected());

    // The saved file: readable only with the password, whole, sealed, shown.
    CSigningLibrary& library = view->Document().SigningLibrary();
    EXPECT_EQ(library.GetSignaturesCount(saved, "pw"), 2);
    EXPECT_EQ(library.GetSignaturesCount(saved, ""), -1);
    EXPECT_EQ(library.IsDocumentProtected(saved), 1);
    EXPECT_EQ(fixtures::QpdfCheck(saved.toStdString(), "pw"), "");
    const QByteArray bytes = ReadFile(saved);
    EXPECT_TRUE(
        QRegularExpression("/DocumentHash /[0-9A-Z]{24}XXXXXX[^X]").match(QString::fromLatin1(bytes)).hasMatch());
    EXPECT_FALSE(bytes.contains("/DocumentHash /" + QByteArray(24, 'X')));
    EXPECT_EQ(ReadFile(view->Document().GetWorkingCopy()), bytes);
    EXPECT_FALSE(fixtures::RenderPage(saved.toStdString(), 0).isNull());
    // Any reader opens it without the password, and may not edit it.
    const fixtures::PdfFacts facts = fixtures::ReadPdf(saved.toStdString());
    EXPECT_TRUE(facts.encrypted);
    EXPECT_EQ(facts.pages, 2);
    EXPECT_FALSE(facts.permissions.at("modify"));

    // Validate asks the password and finds both signatures unmodified: each
    // is read with the key file the main window found in the program folder
    // at start, without which neither its date nor its data could be read.
    boxes.clear();
    Type("pw");
    view->OnCmdMsg(ID_VALIDATE_SIGNATURES);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Document contains 2 signatures:\n\nSignature 1:\nDate: 14.12.2026 10:15:00"))
        << boxes[0].toStdString();
    EXPECT_EQ(boxes[0].count("Signature Data was not modified."), 2) << boxes[0].toStdString();

    // A wrong password changes nothing and says so; the right one leaves
    // both copies the unprotected document.
    boxes.clear();
    Type("wrong");
    view->OnCmdMsg(ID_UNPROTECT_DOCUMENT);
    EXPECT_EQ(boxes, QStringList{"The password is wrong."});
    EXPECT_EQ(ReadFile(view->Document().GetWorkingCopy()), bytes);
    boxes.clear();
    Type("pw");
    view->OnCmdMsg(ID_UNPROTECT_DOCUMENT);
    EXPECT_EQ(boxes, QStringList{view->GetLangString("VD8")});
    const QString working = view->Document().GetWorkingCopy();
    EXPECT_EQ(library.IsDocumentProtected(working), 0);
    EXPECT_EQ(library.GetSignaturesCount(working, ""), 2);
    EXPECT_EQ(ReadFile(view->Document().GetOutputCopy()), ReadFile(working));

    // Protect again, then once more: already protected.
    boxes.clear();
    view->Document().SetModified(false);
    Type("pw");
    view->OnCmdMsg(ID_PROTECT_DOCUMENT);
    EXPECT_EQ(boxes, QStringList{view->GetLangString("VD5")});
    EXPECT_EQ(library.GetSignaturesCount(working, "pw"), 2);
    EXPECT_EQ(fixtures::QpdfCheck(working.toStdString(), "pw"), "");
    boxes.clear();
    view->OnCmdMsg(ID_PROTECT_DOCUMENT);
    EXPECT_EQ(boxes, QStringList{view->GetLangString("VD6")});
}

TEST_F(RealProtectionTest, DecliningTheOfferSealsWithoutEncrypting)
{
    Sign(1);
    boxRecorder.AnswerWith([this](const win::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        return win::IDNO;
    });
    const QString saved = folder.QPath("saved.pdf");
    ChooserAnswerer chooser(saved);
    view->OnCmdMsg(ID_FILE_SAVE_AS_PDF);
    EXPECT_EQ(boxes, QStringList{view->GetLangString("VD4")});
    EXPECT_TRUE(view->Document().IsProtected());
    CSigningLibrary& library = view->Document().SigningLibrary();
    EXPECT_EQ(library.IsDocumentProtected(saved), 0);
    EXPECT_EQ(library.GetSignaturesCount(saved, ""), 1);
    EXPECT_EQ(fixtures::QpdfCheck(saved.toStdString()), "");
    EXPECT_TRUE(
        QRegularExpression("/DocumentHash /[0-9A-Z]{24}XXXXXX").match(QString::fromLatin1(ReadFile(saved))).hasMatch());
}

// A document whose page tree the library refuses as damaged is still shown;
// Validate Signatures tells the library's warning and then that the document
// could not be read (it may hold signatures), and the program goes on.
TEST_F(RealProtectionTest, ValidatingADocumentWithADamagedPageTreeTellsWhatWasFound)
{
    const QString damaged = folder.QPath("damaged.pdf");
    fixtures::WriteDeepPageTree(damaged.toStdString(), 30000, fixtures::PageTreeShape::Ladder);
    frame->OpenDocumentInView(damaged);
    ASSERT_TRUE(SettleView(*view));
    boxes.clear();
    view->OnCmdMsg(ID_VALIDATE_SIGNATURES);
    EXPECT_EQ(boxes,
              (QStringList{"Common exception occurred: [3202][open_pdi_document]", view->GetLangString("VD68")}));
}

// A password longer than the library keeps: the field keeps what the library
// takes, so the document is saved protected with it, and the same long
// password typed again opens and unprotects it.
TEST_F(RealProtectionTest, ALongPasswordProtectsWithWhatTheLibraryKeeps)
{
    Sign(1);
    const QString longPassword = QString(100, 'p') + QString(30, QChar(0xE4));  // 160 bytes in UTF-8
    const QString kept = QString(100, 'p') + QString(13, QChar(0xE4));          // 126 bytes
    const QString saved = folder.QPath("saved.pdf");
    ChooserAnswerer chooser(saved);
    Type(longPassword);
    view->OnCmdMsg(ID_FILE_SAVE_AS_PDF);
    ASSERT_EQ(boxes, (QStringList{view->GetLangString("VD4"), view->GetLangString("VD5")}));
    CSigningLibrary& library = view->Document().SigningLibrary();
    EXPECT_EQ(library.IsDocumentProtected(saved), 1);
    EXPECT_EQ(library.GetSignaturesCount(saved, kept), 1);
    EXPECT_EQ(fixtures::QpdfCheck(saved.toStdString(), kept.toStdString()), "");
    EXPECT_TRUE(fixtures::ReadPdf(saved.toStdString()).encrypted);

    boxes.clear();
    Type(longPassword);
    view->OnCmdMsg(ID_UNPROTECT_DOCUMENT);
    EXPECT_EQ(boxes, QStringList{view->GetLangString("VD8")});
    EXPECT_EQ(library.IsDocumentProtected(view->Document().GetWorkingCopy()), 0);

    // Protect takes it as well.
    boxes.clear();
    view->Document().SetModified(false);
    Type(longPassword);
    view->OnCmdMsg(ID_PROTECT_DOCUMENT);
    EXPECT_EQ(boxes, QStringList{view->GetLangString("VD5")});
    EXPECT_EQ(library.GetSignaturesCount(view->Document().GetWorkingCopy(), kept), 1);
}
