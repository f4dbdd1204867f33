// Signature files in the framed view, with the real signing library and key
// files made for the test: what Capture writes with the key the frame found,
// what Load brings back, the keys it refuses, and what of a loaded signature
// goes into the document. The files Load refuses, a failed write and when the
// commands are enabled are the command target's own (its test).
#include "ChildView.h"
#include "ChooserAnswerer.h"
#include "FrameWithView.h"
#include "KeyFileMaker.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "PageFixture.h"
#include "PageInk.h"
#include "ProgramFolder.h"
#include "ScopedInterfaceLanguage.h"
#include "SignaturePreview.h"
#include "SignatureWriter.h"
#include "SigningProgramFolder.h"
#include "StrokePoints.h"
#include "TestFolder.h"
#include "ViewTestSupport.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QSettings>

#include <cstddef>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

using Points = StrokePoints;

struct StrokeLook {
    uint32_t width;
    uint32_t color;
    friend bool operator==(const StrokeLook&, const StrokeLook&) = default;
};

std::vector<StrokeLook> LooksOf(const quorvix::CStrokeList& strokes)
{
    std::vector<StrokeLook> looks;
    for (auto pos = strokes.GetHeadPosition(); pos;) {
        const quorvix::CStroke* stroke = strokes.GetNext(pos);
        looks.push_back({stroke->m_nPenWidth, stroke->m_color});
    }
    return looks;
}

class SignatureFilesTest : public FramedViewTest {
protected:
    void SetUp() override
    {
        FramedViewTest::SetUp();
        if (HasFailure()) return;
        document = folder.QPath("one.pdf");
        ASSERT_TRUE(pagefixture::WritePlain(document, {"Sign here"}));
    }

    CChildView& Build() { return FramedViewTest::Build(document); }
    // The signature window over a rectangle, with two strokes in it drawn
    // in a pen that loading does not keep.
    CSignaturePreview& SignatureWithStrokes()
    {
        view->OnCmdMsg(ID_TOOL_SIGNATURE);
        view->Tools().SetOverlayPage(0);
        view->Tools().SetRect(ToolWindow::Signature, {30, 40, 110, 80});
        EXPECT_TRUE(SettleView(*view));
        CSignaturePreview& window = *view->Tools().Signature();
        quorvix::AppendNewStroke(window.GetStrokes(), 4, 0x0000FF)->m_pointArray = {{10, 12}, {40, 50}, {70, 20}};
        quorvix::AppendNewStroke(window.GetStrokes(), 4, 0x0000FF)->m_pointArray = {{100, 30}, {120, 60}};
        return window;
    }
    QString Seal(const QString& ink, const QString& key)
    {
        return view->Document().SigningLibrary().EncryptSignatureFile(ink, key).value_or(QString());
    }
    QString Open(const QString& record, const QString& key)
    {
        return view->Document().SigningLibrary().DecryptSignatureFile(record, key).value_or(QString());
    }

    SigningProgramFolder programFolder{29};
    TestFolder folder;
    std::mt19937_64 random{23};
    const QString& keyFile = programFolder.KeyFile();
    QString document;
    MessageBoxRecorder boxes{win::IDOK};
    ChooserAnswerer chooser;
};

TEST_F(SignatureFilesTest, CaptureWritesTheRecordAndLoadBringsTheStrokesBack)
{
    CChildView& v = Build();
    CSignaturePreview& window = SignatureWithStrokes();
    const Points drawn = PointsOf(window.GetStrokes());
    const QString path = folder.QPath("me.vrk");
    chooser.AnswerWith(path);
    ASSERT_TRUE(v.OnCmdMsg(ID_CAPTURE_SIGNATURE_TO_FILE));
    ASSERT_EQ(chooser.Asked().size(), 1u);
    EXPECT_EQ(chooser.Asked()[0].kind, quorvix::BrowseRequest::Kind::Save);
    EXPECT_EQ(chooser.Asked()[0].defaultExtension, "vrk");
    EXPECT_TRUE(chooser.Asked()[0].flags & quorvix::OFN_HIDEREADONLY);
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_EQ(window.GetStrokes().GetCount(), 2) << "the window keeps its strokes";

    // "signature", CR LF, and the record as the library seals it, nothing after.
    const QByteArray bytes = ReadFile(path);
    ASSERT_TRUE(bytes.startsWith("signature\r\n"));
    const QString record = QString::fromUtf8(bytes.mid(11));
    EXPECT_EQ(record, Seal(window.GetRawInkText(), keyFile));
    EXPECT_EQ(Open(record, keyFile), window.GetRawInkText());

    window.Clear();
    ASSERT_TRUE(v.OnCmdMsg(ID_LOAD_SIGNATURE_FROM_FILE));
    EXPECT_EQ(chooser.Asked().back().kind, quorvix::BrowseRequest::Kind::Open);
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_EQ(PointsOf(window.GetStrokes()), drawn);
    EXPECT_EQ(LooksOf(window.GetStrokes()), (std::vector<StrokeLook>{{2, 0}, {2, 0}}));
}
TEST_F(SignatureFilesTest, KeysThatCannotOpenTheRecordShowTheLibrarysText)
{
    CChildView& v = Build();
    CSignaturePreview& window = SignatureWithStrokes();
    const QString path = folder.QPath("me.vrk");
    chooser.AnswerWith(path);
    v.OnCmdMsg(ID_CAPTURE_SIGNATURE_TO_FILE);
    const QString record = QString::fromUtf8(ReadFile(path).mid(11));
    const Points before = PointsOf(window.GetStrokes());

    // The public form of the same key, then another private key.
    ASSERT_TRUE(QFile::remove(keyFile));
    const QString publicKey = programFolder.QPath("signer.puk");
    ASSERT_TRUE(keygen::WriteKeyFile(
        publicKey.toStdString(),
        keygen::MakePublicKeyFile(keygen::KeyOfPrivateMaterial(programFolder.Material()), random)));
    ASSERT_EQ(frame->FindSignatureKeyFile(), publicKey);
    const QString otherKey = programFolder.QPath("other.pvk");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(SourceDir()) + "/resources/languages/German.lng",
                            programFolder.QPath("German.lng")));
    const QMap<QString, QString> kGermanReasons = {
        {"The key is not private. Cannot extract the data.",
         QString::fromUtf8("Der Schlüssel ist nicht privat. Die Daten können nicht entnommen werden.")},
        {"Signature hash cannot be decrypted. Probably, the Private key is not valid.",
         QString::fromUtf8("Der Hashwert der Unterschrift kann nicht entschlüsselt werden. Vermutlich ist der private "
                           "Schlüssel ungültig.")},
        {"Signature checksum is not valid.", QString::fromUtf8("Die Prüfsumme der Unterschrift ist ungültig.")},
    };
    for (const QString& key : {publicKey, otherKey}) {
        if (key == otherKey) {
            ASSERT_TRUE(QFile::remove(publicKey));
            ASSERT_TRUE(keygen::WriteKeyFile(otherKey.toStdString(),
                                             keygen::MakePrivateKeyFile(keygen::RandomMaterial(random))));
            ASSERT_EQ(frame->FindSignatureKeyFile(), otherKey);
        }
        boxes.Clear();
        v.OnCmdMsg(ID_LOAD_SIGNATURE_FROM_FILE);
        const QString expected = Open(record, key);
        if (key == publicKey) {
            EXPECT_EQ(expected, "The key is not private. Cannot extract the data.");
        }
        ASSERT_FALSE(expected.isEmpty());
        ASSERT_EQ(boxes.Asked().size(), 1u) << key.toStdString();
        EXPECT_EQ(boxes.Asked()[0].text, expected);
        EXPECT_EQ(PointsOf(window.GetStrokes()), before);

        // In German the library's reason is told in German.
        boxes.Clear();
        {
            ScopedInterfaceLanguage language("German");
            v.OnCmdMsg(ID_LOAD_SIGNATURE_FROM_FILE);
        }
        ASSERT_EQ(boxes.Asked().size(), 1u) << key.toStdString();
        ASSERT_TRUE(kGermanReasons.contains(expected)) << expected.toStdString();
        EXPECT_EQ(boxes.Asked()[0].text, kGermanReasons.value(expected));
    }
}

TEST_F(SignatureFilesTest, ALoadedSignatureGoesInAsTheWindowShowsIt)
{
    CChildView& v = Build();
    ChangeViewSettings(v, {{"UseSntp", 0}, {"InsertTimeStamp", 0}});
    struct NoPause final : quorvix::ISigningPause {
        void Pause(int) override {}
    } noPause;
    const quorvix::ScopedFake<quorvix::ISigningPause> pauseFake(noPause);
    CSignaturePreview& window = SignatureWithStrokes();
    // Window pixels, as a file carries them: a zigzag from inside the window
    // (302 x 151 pixels) down past its bottom and back, then out past its
    // right edge, all of it on the page. Each part inside has points enough
    // for the library to draw it.
    const QString ink = QStringLiteral(
        "x10y10l0x20y30l0x30y10l0x40y30l0x50y10l0x60y600l0"
        "x70y10l0x80y30l0x90y10l0x100y30l0x110y10l0x500y30l0c0n2l0");
    const QString path = folder.QPath("long.vrk");
    WriteFile(path, "signature\r\n" + Seal(ink, keyFile).toUtf8());
    chooser.AnswerWith(path);
    v.OnCmdMsg(ID_LOAD_SIGNATURE_FROM_FILE);
    ASSERT_EQ(window.GetRawInkText(), ink);

    window.OnAccept();
    ASSERT_TRUE(v.Document().IsSigned());
    const QString working = v.Document().GetWorkingCopy();
    // The window lies over 30, 40 to 110, 80; the pen may reach a little past.
    EXPECT_GT(DarkPixels(working, 0, {30, 40, 110, 80}), DarkPixels(document, 0, {30, 40, 110, 80}) + 20);
    const quorvix::MmRect outside[] = {{0, 82, 210, 297}, {112, 0, 210, 297}, {0, 0, 210, 38}, {0, 0, 28, 297}};
    for (const quorvix::MmRect& rc : outside)
        EXPECT_EQ(DarkPixels(working, 0, rc), DarkPixels(document, 0, rc)) << rc.left << "," << rc.top;
}

TEST_F(SignatureFilesTest, CaptureWithoutAKeyFileSavesNothing)
{
    ASSERT_TRUE(QFile::remove(keyFile));
    CChildView& v = Build();
    SignatureWithStrokes();
    chooser.AnswerWith(folder.QPath("me.vrk"));
    v.OnCmdMsg(ID_CAPTURE_SIGNATURE_TO_FILE);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].text, "Cannot encrypt signature data");
    EXPECT_EQ(boxes.Asked()[0].flags, win::MB_OK | win::MB_ICONWARNING);
    EXPECT_TRUE(chooser.Asked().empty());
    EXPECT_FALSE(QFile::exists(folder.QPath("me.vrk")));
}

}  // namespace

// The open document's own file, chosen in Capture's chooser, is replaced
// only after the question every save chooser asks; the document goes on
// from its working copy either way.
TEST_F(SignatureFilesTest, CaptureOverTheOpenDocumentAsksFirst)
{
    CChildView& v = Build();
    SignatureWithStrokes();
    const QByteArray original = QCryptographicHash::hash(ReadFile(document), QCryptographicHash::Sha256);
    // The document is chosen; a chooser shown again after No is cancelled.
    std::size_t turns = 0;
    chooser.AnswerWith([&](const quorvix::BrowseRequest&) -> std::optional<quorvix::BrowseAnswer> {
        if (turns++ % 2 == 1) return std::nullopt;
        return document;
    });
    const QString question = "one.pdf already exists.\nDo you want to replace it?";

    boxes.AnswerWith(win::IDNO);
    v.OnCmdMsg(ID_CAPTURE_SIGNATURE_TO_FILE);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].text, question);
    EXPECT_EQ(QCryptographicHash::hash(ReadFile(document), QCryptographicHash::Sha256), original);

    boxes.Clear();
    boxes.AnswerWith(win::IDYES);
    v.OnCmdMsg(ID_CAPTURE_SIGNATURE_TO_FILE);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].text, question);
    EXPECT_TRUE(ReadFile(document).startsWith("signature\r\n"));
    EXPECT_TRUE(ReadFile(v.Document().GetWorkingCopy()).startsWith("%PDF"));
}
