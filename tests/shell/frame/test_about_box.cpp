// The About box and its link label.
#include "AboutDlg.h"
#include "LanguageTexts.h"
#include "LinkLabel.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "QuorvixApp.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <vector>

// Takes the addresses QDesktopServices is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    // Receives the URLs that QDesktopServices is asked to open once this object is registered as
    // the handler for a scheme.
    void Open(const QUrl& url) { opened.push_back(url); }
};

namespace {

// Sends a press and then a release at the same point, which is what the label needs to see a
// click.
void Click(QWidget& widget, QPoint at)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
}

// Whether a painted label shows the colour anywhere.
bool Shows(QWidget& widget, QColor color)
{
    // Scans every pixel of the rendered widget for an exact colour match.
    const QImage image = widget.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color) return true;
    return false;
}

TEST(LinkLabel, AClickOnTheTextOpensItsTargetAndTurnsItVisited)
{
    UrlRecorder recorder;
    // Routes file URLs to the recorder, so the click opens nothing and the URL can be checked.
    QDesktopServices::setUrlHandler("file", &recorder, "Open");
    CLinkLabel label;
    label.resize(400, 24);
    label.SetLink("Quorvix documentation");
    label.SetURL(QUrl::fromLocalFile("/opt/quorvix/README.md"));
    const QColor normal(0, 0, 0xC8);
    const QColor visited(0x05, 0x22, 0x8F);
    EXPECT_TRUE(Shows(label, normal));
    EXPECT_FALSE(Shows(label, visited));
    // The mouse over it shows the hover colour, underlined.
    QEnterEvent enter(QPointF(5, 10), QPointF(5, 10), QPointF(5, 10));
    QApplication::sendEvent(&label, &enter);
    EXPECT_TRUE(label.IsHovering());
    EXPECT_TRUE(Shows(label, QColor(0, 0, 0xFF)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_FALSE(label.IsHovering());

    // Blank space right of the text opens nothing.
    ASSERT_LT(label.TextRect().right(), 380);
    Click(label, QPoint(390, 10));
    EXPECT_TRUE(recorder.opened.empty());
    EXPECT_FALSE(label.IsVisited());

    // A click inside the text opens the URL exactly once, and the label switches from the normal
    // colour to the visited colour.
    Click(label, QPoint(5, 10));
    ASSERT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile("/opt/quorvix/README.md"));
    EXPECT_TRUE(label.IsVisited());
    EXPECT_TRUE(Shows(label, visited));
    EXPECT_FALSE(Shows(label, normal));
    // Removes the handler so that later tests open file URLs as usual.
    QDesktopServices::unsetUrlHandler("file");
}

TEST(AboutBox, ShowsVersionAndLinksTheDocumentationInTheLanguage)
{
    TestFolder folder;
    // The program folder points at the test folder, which gets its own copy of the German language
    // file. The About box then finds both that file and README.md there.
    win::SetProgramFolderOverride(folder.QPath());
    ASSERT_TRUE(QFile::copy(QString::fromStdString(SourceDir()) + "/resources/languages/German.lng",
                            folder.QPath("German.lng")));
    CAboutDlg english{quorvix::Language(quorvix::kEnglish)};
    english.OnInitDialog();
    CAboutDlg german{quorvix::Language("German")};
    german.OnInitDialog();
    // The override is cleared only after both dialogs are set up, since their texts and link
    // target are read during OnInitDialog.
    win::SetProgramFolderOverride({});

    EXPECT_EQ(english.windowTitle(), "About Quorvix");
    EXPECT_EQ(english.ProductLine()->text(), "Quorvix");
    EXPECT_TRUE(english.VersionLine()->text().startsWith("Version ")) << english.VersionLine()->text().toStdString();
    EXPECT_EQ(english.LinkLabel()->GetLink(), "Quorvix documentation");
    // The link points at README.md in the program folder and shows that path as its tooltip.
    EXPECT_EQ(english.LinkLabel()->GetURL(), QUrl::fromLocalFile(folder.QPath("README.md")));
    EXPECT_EQ(english.LinkLabel()->toolTip(), folder.QPath("README.md"));
    EXPECT_EQ(english.OkButton()->text(), "OK");

    EXPECT_EQ(german.windowTitle(), QString::fromUtf8("Info über Quorvix"));
    EXPECT_EQ(german.LinkLabel()->GetLink(), "Quorvix-Dokumentation");
    EXPECT_EQ(german.CancelButton()->text(), "Abbrechen");
    // The product's name is never translated.
    EXPECT_EQ(german.ProductLine()->text(), "Quorvix");
}

TEST(AboutBox, AboutCommandRunsTheBox)
{
    // The test expects exactly one modal dialog, titled About Quorvix, while the About command
    // runs.
    ModalAnswerer dialogs(QDialog::Accepted);
    CQuorvixApp app;
    app.OnAppAbout();
    EXPECT_EQ(dialogs.Titles(), std::vector<QString>{"About Quorvix"});
}

}  // namespace

#include "test_about_box.moc"
