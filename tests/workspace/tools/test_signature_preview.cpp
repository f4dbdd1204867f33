// The signature window: strokes from the mouse, a pen tablet and the pad's
// ink text, written as ink text in page points and raw window pixels; its
// three icon buttons and the key releases that stand for them.
#include "ColorLabel.h"
#include "PointerInput.h"
#include "SignaturePreview.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QKeyEvent>
#include <QPointingDevice>
#include <QTabletEvent>

#include <cstdlib>
#include <memory>
#include <vector>

using testinput::Move;
using testinput::Press;
using testinput::Release;
using testinput::Stroke;

namespace {

using Points = std::vector<QPoint>;

class SignaturePreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page.resize(500, 400);
        page.show();
        window = std::make_unique<CSignaturePreview>(&page, content);
        window->setGeometry(10, 10, 200, 100);  // drawing area: x 0..169
        window->show();
    }

    std::string Raw() const { return window->GetRawInkText().toStdString(); }

    SignatureContent content;
    QWidget page;
    std::unique_ptr<CSignaturePreview> window;
};

struct PlacementCase {
    const char* name;
    std::vector<Points> strokes;
    int offsetX;
    int offsetY;
    float scale;
    const char* raw;
    const char* inkText;
};

TEST_F(SignaturePreviewTest, MouseStrokesBecomeInkTextAtTheirPlaceOnThePage)
{
    const PlacementCase cases[] = {
        {"two strokes at 100 %",
         {{{10, 10}, {20, 15}, {20, 15}}, {{40, 20}, {40, 20}}},
         0,
         0,
         1.0f,
         "x10y10l0x20y15l0x20y15l0x40y20l1x40y20l1c0n2l0c0n2l1",
         "x7y7l0x15y11l0x15y11l0x30y15l1x30y15l1c0n2l0c0n2l1"},
        {"zoom 2 with the rectangle at 100, 300",
         {{{40, 20}, {40, 20}}},
         100,
         300,
         2.0f,
         "x40y20l0x40y20l0c0n2l0",
         "x90y232l0x90y232l0c0n2l0"},
        {"scale 0 leaves the points undivided",
         {{{40, 20}, {40, 20}}},
         0,
         0,
         0.0f,
         "x40y20l0x40y20l0c0n2l0",
         "x30y15l0x30y15l0c0n2l0"},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        window->Clear();
        for (const Points& points : c.strokes) Stroke(*window, points);
        window->SetPlacement(c.offsetX, c.offsetY, c.scale, window->size());
        EXPECT_EQ(Raw(), c.raw);
        EXPECT_EQ(window->GetInkText().toStdString(), c.inkText);
        // Writing the raw text changes nothing.
        EXPECT_EQ(Raw(), c.raw);
    }
}

TEST_F(SignaturePreviewTest, MovesOutsideTheDrawingAreaAddNothingButTheReleaseIsKept)
{
    Press(*window, {10, 10});
    Move(*window, {170, 10});  // the icon column begins at 170
    Move(*window, {169, 99});  // last pixel inside
    Move(*window, {50, 100});  // below the window
    Move(*window, {-1, 50});   // left of it
    Move(*window, {60, 50});
    Release(*window, {185, 120});
    EXPECT_EQ(Raw(), "x10y10l0x169y99l0x60y50l0x185y120l0c0n2l0");
}

TEST_F(SignaturePreviewTest, UnreleasedStrokeIsDroppedByTheNextPress)
{
    Press(*window, {10, 10});
    Move(*window, {20, 20});
    window->hide();  // the mouse is taken away: no release comes
    window->show();
    Move(*window, {30, 30});
    Release(*window, {30, 30});
    EXPECT_EQ(Raw(), "");
    Stroke(*window, {{50, 50}, {55, 55}});
    EXPECT_EQ(Raw(), "x50y50l0x55y55l0c0n2l0");
}

// A pen tablet that lives no longer than the test (devices must go before the
// application object).
class Tablet {
public:
    explicit Tablet(QWidget& widget) : m_widget(widget) {}

    bool Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QTabletEvent event(type, &m_stylus, QPointF(at), QPointF(m_widget.mapToGlobal(at)), 0.5, 0, 0, 0, 0, 0,
                           Qt::NoModifier, button, buttons);
        event.setAccepted(false);
        QApplication::sendEvent(&m_widget, &event);
        return event.isAccepted();
    }

private:
    QWidget& m_widget;
    QPointingDevice m_stylus{QStringLiteral("test stylus"),
                             42,
                             QInputDevice::DeviceType::Stylus,
                             QPointingDevice::PointerType::Pen,
                             QInputDevice::Capability::Position | QInputDevice::Capability::Pressure,
                             1,
                             1};
};

TEST_F(SignaturePreviewTest, TabletStrokesAreTakenSoNoPointArrivesTwice)
{
    Tablet tablet(*window);
    // A hovering pen draws nothing (its moves may become plain mouse moves,
    // which draw nothing either without a button).
    tablet.Send(QEvent::TabletMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(tablet.Send(QEvent::TabletPress, {10, 30}, Qt::LeftButton, Qt::LeftButton));
    EXPECT_TRUE(tablet.Send(QEvent::TabletMove, {30, 35}, Qt::NoButton, Qt::LeftButton));
    EXPECT_TRUE(tablet.Send(QEvent::TabletMove, {175, 35}, Qt::NoButton, Qt::LeftButton));
    EXPECT_TRUE(tablet.Send(QEvent::TabletRelease, {40, 40}, Qt::LeftButton, Qt::NoButton));
    tablet.Send(QEvent::TabletMove, {50, 50}, Qt::NoButton, Qt::NoButton);
    testinput::SendMouse(*window, QEvent::MouseMove, {60, 60}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Raw(), "x10y30l0x30y35l0x40y40l0c0n2l0");
}

struct DeviceCase {
    const char* name;
    const char* text;
    const char* rawAfter;  // starting from the stroke x1y1l0
};

TEST_F(SignaturePreviewTest, PadTextRebuildsTheStrokes)
{
    const DeviceCase cases[] = {
        {"one line of the pad", "x10y20l0x11y22l0c0n2l0\r\n", "x10y20l0x11y22l0c0n2l0"},
        {"headers are ignored: read strokes are black and 2 wide", "x5y5l0x6y6l1c255n9l0c255n9l1\r\n",
         "x5y5l0x6y6l1c0n2l0c0n2l1"},
        {"an l returning to an earlier value starts a new stroke", "x1y1l0x2y2l1x3y3l0",
         "x1y1l0x2y2l1x3y3l2c0n2l0c0n2l1c0n2l2"},
        {"<CLEAR> removes every stroke", "<CLEAR>\r\n", ""},
        {"blank text leaves the strokes", " \r\n", "x1y1l0c0n2l0"},
        {"points without l remove the strokes and add none", "x5y6", ""},
        {"<clear> in small letters is one point at 0, 0", "<clear>", "x0y0l0c0n2l0"},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        window->ParseDeviceText(QStringLiteral("x1y1l0"));
        window->ParseDeviceText(QString::fromLatin1(c.text));
        EXPECT_EQ(Raw(), c.rawAfter);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(SignaturePreviewTest, EachPenUpOfThePadReplacesTheWholeSignature)
{
    // The pad sends its whole ink text after every pen-up.
    window->ParseDeviceText(QStringLiteral("x10y10l0x20y20l0c0n2l0\r\n"));
    window->ParseDeviceText(QStringLiteral("x10y10l0x20y20l0x30y5l1c0n2l0c0n2l1\r\n"));
    EXPECT_EQ(window->GetStrokes().GetCount(), 2);
    window->SetPlacement(0, 0, 1.0f, window->size());
    EXPECT_EQ(window->GetInkText().toStdString(), "x7y7l0x15y15l0x22y3l1c0n2l0c0n2l1");
}

struct CutCase {
    const char* name;
    const char* deviceText;
    const char* inkText;  // handed on for Accept
};

TEST_F(SignaturePreviewTest, PadTextPastTheWindowsEdgesIsWrittenAsTheWindowShowsIt)
{
    // The window shows pixels 0 to 199 across and 0 to 99 down; the pad's
    // points are taken as its pixels.
    window->SetPlacement(0, 0, 1.0f, QSize(200, 100));
    const CutCase cases[] = {
        {"a zigzag past the bottom: two strokes cut at the edge", "x20y20l0x40y180l0x60y20l0c0n2l0\r\n",
         "x15y15l0x22y74l0x37y74l1x45y15l1c0n2l0c0n2l1"},
        {"past the right edge", "x180y20l0x220y60l0c0n2l0\r\n", "x135y15l0x149y29l0c0n2l0"},
        {"past the left edge", "x20y40l0x-20y80l0c0n2l0\r\n", "x15y30l0x0y45l0c0n2l0"},
        {"past the top edge", "x40y20l0x80y-20l0c0n2l0\r\n", "x30y15l0x45y0l0c0n2l0"},
        {"out to the right and back", "x160y20l0x240y20l0x240y80l0x160y80l0c0n2l0\r\n",
         "x120y15l0x149y15l0x149y60l1x120y60l1c0n2l0c0n2l1"},
        {"a stroke wholly outside is left out", "x20y20l0x40y40l0x300y300l1x310y310l1c0n2l0c0n2l1\r\n",
         "x15y15l0x30y30l0c0n2l0"},
        {"all of it outside: nothing to sign", "x300y20l0x400y50l0c0n2l0\r\n", ""},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        window->show();
        window->ParseDeviceText(QString::fromLatin1(c.deviceText));
        std::string handed = "not accepted";
        window->SetAcceptHandler([&] { handed = window->GetInkText().toStdString(); });
        window->OnAccept();
        EXPECT_EQ(handed, c.inkText);
        // A window that shows nothing has nothing to ask about.
        EXPECT_EQ(window->HasPendingContent(), *c.inkText != '\0');
        // The window keeps the pad's strokes whole, for a signature file.
        EXPECT_EQ(Raw() + "\r\n", c.deviceText);
    }
}

TEST_F(SignaturePreviewTest, TheCutFollowsTheWindowsSizeOverItsRectangle)
{
    window->ParseDeviceText(QStringLiteral("x20y20l0x40y180l0c0n2l0\r\n"));
    window->SetPlacement(0, 0, 1.0f, QSize(200, 100));
    EXPECT_EQ(window->GetInkText().toStdString(), "x15y15l0x22y74l0c0n2l0");
    // At 200 % the window is twice as large and shows the whole stroke,
    // which goes in at half its pixels.
    window->SetPlacement(0, 0, 2.0f, QSize(400, 200));
    EXPECT_EQ(window->GetInkText().toStdString(), "x7y7l0x15y67l0c0n2l0");
    // Parked out of sight while another page shows, it still writes what it
    // shows over its rectangle.
    window->setGeometry(0, 0, 1, 1);
    EXPECT_EQ(window->GetInkText().toStdString(), "x7y7l0x15y67l0c0n2l0");
}

TEST_F(SignaturePreviewTest, ButtonsAcceptCloseAndClear)
{
    int accepted = 0;
    Stroke(*window, {{10, 10}, {20, 20}});

    // Without a view to accept into, Accept does nothing at all.
    window->Button(CSignaturePreview::IDC_ACCEPT)->clicked();
    EXPECT_TRUE(window->isVisible());

    // A signature that could not be written stays in sight; one written
    // (the view empties the window) goes with it.
    bool written = false;
    window->SetAcceptHandler([&] {
        ++accepted;
        if (written) window->GetStrokes().RemoveAll();
    });
    Stroke(*window->Button(CSignaturePreview::IDC_ACCEPT), {{5, 5}, {5, 5}});
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(window->isVisible());
    written = true;
    Stroke(*window->Button(CSignaturePreview::IDC_ACCEPT), {{5, 5}, {5, 5}});
    EXPECT_EQ(accepted, 2);
    EXPECT_FALSE(window->isVisible());

    window->show();
    Stroke(*window, {{10, 10}, {20, 20}});
    Stroke(*window->Button(CSignaturePreview::IDC_CLEAR), {{5, 5}, {5, 5}});
    EXPECT_EQ(window->GetStrokes().GetCount(), 0);
    EXPECT_TRUE(window->isVisible());

    // Closing only hides the window: the strokes stay, shown again with it.
    Stroke(*window, {{10, 10}, {20, 20}});
    Stroke(*window->Button(CSignaturePreview::IDC_CLOSE), {{5, 5}, {5, 5}});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->GetStrokes().GetCount(), 1);
    // A click on an icon never starts a stroke in the window beneath.
    EXPECT_EQ(Raw(), "x10y10l0x20y20l0c0n2l0");
}

bool SendKey(QWidget& widget, QEvent::Type type, int key, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    event.setAccepted(false);
    QApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

// A press and its release, as the user types a key into the window; true
// when the release was taken.
bool TypeKey(QWidget& widget, int key)
{
    SendKey(widget, QEvent::KeyPress, key);
    return SendKey(widget, QEvent::KeyRelease, key);
}

TEST_F(SignaturePreviewTest, KeyReleasesActOnceAndOnlyWhileVisible)
{
    int accepted = 0;
    // Written, the signature leaves the window.
    window->SetAcceptHandler([&] {
        ++accepted;
        window->GetStrokes().RemoveAll();
    });
    Stroke(*window, {{10, 10}, {20, 20}});

    // As dialog keys, Enter and Esc do nothing.
    SendKey(*window, QEvent::KeyPress, Qt::Key_Return);
    SendKey(*window, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(accepted, 0);

    // A held Enter repeats its release; only the real one accepts.
    EXPECT_FALSE(SendKey(*window, QEvent::KeyRelease, Qt::Key_Return, true));
    EXPECT_TRUE(SendKey(*window, QEvent::KeyRelease, Qt::Key_Return));
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(window->isVisible());

    // Hidden, the keys do nothing and travel on.
    window->ParseDeviceText(QStringLiteral("x10y10l0x20y20l0c0n2l0"));
    window->hide();
    EXPECT_FALSE(TypeKey(*window, Qt::Key_Backspace));
    EXPECT_EQ(window->GetStrokes().GetCount(), 1);

    window->show();
    EXPECT_TRUE(TypeKey(*window, Qt::Key_Backspace));
    EXPECT_EQ(window->GetStrokes().GetCount(), 0);
    Stroke(*window, {{10, 10}, {20, 20}});
    EXPECT_TRUE(TypeKey(*window, Qt::Key_Escape));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->GetStrokes().GetCount(), 1);
    EXPECT_FALSE(TypeKey(*window, Qt::Key_A));
    EXPECT_EQ(accepted, 1);
}

TEST_F(SignaturePreviewTest, AReleaseWhosePressWentElsewhereDoesNothing)
{
    // The Enter that confirms a file dialog is pressed in the dialog and let
    // go over the window once the dialog has closed.
    struct Case {
        int key;
        bool hides;
        int strokesAfter;
        int acceptsAfter;
    };
    const Case cases[] = {
        {Qt::Key_Return, true, 0, 1},
        {Qt::Key_Enter, true, 0, 1},
        {Qt::Key_Escape, true, 1, 0},
        {Qt::Key_Backspace, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        int accepted = 0;
        // Written, the signature leaves the window.
        window->SetAcceptHandler([&] {
            ++accepted;
            window->GetStrokes().RemoveAll();
        });
        window->GetStrokes().RemoveAll();
        window->show();
        Stroke(*window, {{10, 10}, {20, 20}});

        EXPECT_FALSE(SendKey(*window, QEvent::KeyRelease, c.key));
        // Pressed here, but the focus went elsewhere before the release.
        SendKey(*window, QEvent::KeyPress, c.key);
        QFocusEvent focusOut(QEvent::FocusOut);
        QApplication::sendEvent(window.get(), &focusOut);
        EXPECT_FALSE(SendKey(*window, QEvent::KeyRelease, c.key));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->GetStrokes().GetCount(), 1);
        EXPECT_EQ(accepted, 0);

        // Its own press and release still act.
        EXPECT_TRUE(TypeKey(*window, c.key));
        EXPECT_EQ(window->isVisible(), !c.hides);
        EXPECT_EQ(window->GetStrokes().GetCount(), c.strokesAfter);
        EXPECT_EQ(accepted, c.acceptsAfter);
    }
}

bool Near(QColor actual, QColor expected)
{
    return std::abs(actual.red() - expected.red()) <= 2 && std::abs(actual.green() - expected.green()) <= 2 &&
           std::abs(actual.blue() - expected.blue()) <= 2;
}

TEST_F(SignaturePreviewTest, ShowsFrameStrokesAndIconsOverThePageAtAlpha178)
{
    QPalette red = page.palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    page.setPalette(red);
    page.setAutoFillBackground(true);
    Stroke(*window, {{20, 50}, {120, 50}});
    // The window at (10, 10) of the page: paper and ink let the page through.
    const QImage image = page.grab().toImage();
    const QColor paper = image.pixelColor(10 + 70, 10 + 30);
    const QColor ink = image.pixelColor(10 + 70, 10 + 50);
    EXPECT_TRUE(Near(paper, QColor(255, 178, 178))) << paper.name().toStdString();
    EXPECT_TRUE(Near(ink, QColor(77, 0, 0))) << ink.name().toStdString();
    EXPECT_TRUE(Near(image.pixelColor(10, 10), QColor(77, 0, 0))) << "the dashed frame starts at the corner";
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(window->Button(CSignaturePreview::IDC_ACCEPT)->geometry(), QRect(173, 3, 24, 24));
    EXPECT_EQ(window->Button(CSignaturePreview::IDC_CLOSE)->geometry(), QRect(173, 30, 24, 24));
    EXPECT_EQ(window->Button(CSignaturePreview::IDC_CLEAR)->geometry(), QRect(173, 57, 24, 24));
}

}  // namespace
