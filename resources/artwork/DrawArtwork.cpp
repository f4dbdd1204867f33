// Draws the desktop program's artwork: the toolbar strips, the menu images and
// the program icon, all from the vector drawings below, as PNG files with
// alpha. Run at build time:  quorvix_artwork <output folder>
// It writes png/448.png (main toolbar), png/137.png (Edit Bar), png/441.png
// (the settings tabs), png/283.png (the About banner), menu/<id>.png,
// icons/quorvix.png, bmp/128.bmp (the main toolbar's images again, in 16
// colours, for when its PNG strip cannot be used) and artwork.qrc listing
// them. The ids are the shell's own, so an image always lands on the command
// it was drawn for.
#include "CommandIds.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// One palette for every image.
const QColor kInk(0x2F, 0x3B, 0x4C);
const QColor kBlue(0x2D, 0x7F, 0xF9);
const QColor kBlueDark(0x1C, 0x5F, 0xC9);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kPaperShade(0xE4, 0xEA, 0xF2);
const QColor kRed(0xD9, 0x47, 0x3B);
const QColor kGreen(0x2E, 0x9E, 0x5B);
const QColor kYellow(0xF2, 0xB6, 0x32);
const QColor kYellowDark(0xC8, 0x8A, 0x12);
const QColor kGrey(0x8A, 0x96, 0xA6);

// Drawings work on a 24 x 24 grid; the painter is scaled to the image size.
using Drawing = std::function<void(QPainter&)>;

// Round caps and joins keep short strokes from looking clipped once the 24-unit grid is scaled
// down to 18 or 16 pixels; the default width of 1.5 is in grid units, so it becomes 1.125 pixels
// in an 18-pixel menu image.
QPen Line(const QColor& c, double w = 1.5)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Page(QPainter& p, QRectF r, bool lines = false)
{
    // The folded corner takes a 5 by 5 square off the top right, whatever the page's size.
    const double fold = 5;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Line(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    // This path is left open, but filling treats each subpath as closed, so the brush gives the
    // shaded triangle while the pen draws only the crease's two inner edges.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(kPaperShade);
    p.drawPath(corner);
    // With lines, grey rules start 8 units below the top, every 3 units, while they stay more than
    // 2 above the bottom. For the rectangle (3, 2, 15, 19), top 2 and bottom 21 give rules at 10,
    // 13 and 16, and 19 is not drawn.
    if (lines) {
        p.setPen(Line(kGrey, 1.2));
        for (double y = r.top() + 8; y < r.bottom() - 2; y += 3)
            p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}

// The empty default makes inside optional. The guard below skips it, so a plain magnifier is only
// the handle and the lens.
void Magnifier(QPainter& p, const std::function<void(QPainter&)>& inside = {})
{
    // The handle is drawn before the lens so the lens covers its inner end. The thicker pen is set
    // separately here because its joins do not matter for a single line.
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(Line(kInk, 1.6));
    p.setBrush(QColor(0xD8, 0xE9, 0xFF));
    p.drawEllipse(QPointF(10, 10), 7, 7);
    // Anything drawn inside comes last, on top of the lens fill, in the same grid coordinates as
    // the lens centre (10, 10).
    if (inside) inside(p);
}

// s is half the length of each arm, so s = 3.5 gives a cross 7 units wide centred on c.
void Plus(QPainter& p, QPointF c, double s, const QColor& col)
{
    p.setPen(Line(col, 2));
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
}

void Minus(QPainter& p, QPointF c, double s, const QColor& col)
{
    p.setPen(Line(col, 2));
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
}

// The triangle fills x to x + 8 across and 5 to 19 down. With left it points to x, otherwise to x
// + 8, and its fill colour can be changed while the outline stays dark blue.
void Triangle(QPainter& p, double x, bool left, const QColor& col = kBlue)
{
    QPainterPath t;
    if (left) {
        t.moveTo(x, 12);
        t.lineTo(x + 8, 5);
        t.lineTo(x + 8, 19);
    } else {
        t.moveTo(x + 8, 12);
        t.lineTo(x, 5);
        t.lineTo(x, 19);
    }
    t.closeSubpath();
    p.setPen(Line(kBlueDark, 1.2));
    p.setBrush(col);
    p.drawPath(t);
}

void Bar(QPainter& p, double x)
{
    // The bar is 14 units tall from y 5, the same span as Triangle, so a bar and a triangle line
    // up as a first-page or last-page mark.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlueDark);
    p.drawRoundedRect(QRectF(x, 5, 2.5, 14), 1, 1);
}

// A curved arrow around the centre; left points back, right forward.
void CurvedArrow(QPainter& p, bool left, const QColor& col)
{
    // save and restore keep the mirroring from reaching drawings made after this one.
    p.save();
    if (!left) {
        // Translating by 24 and then scaling x by -1 maps x to 24 - x, a mirror across the grid's
        // centre line. The arrow head's tip at x 3 ends up at x 21.
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    QPainterPath arc;
    arc.moveTo(7, 10);
    arc.cubicTo(10, 4, 20, 5, 20, 12);
    arc.cubicTo(20, 17, 16, 19, 12, 19);
    p.setPen(QPen(col, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    QPainterPath head;
    head.moveTo(3, 6);
    head.lineTo(10, 13);
    head.lineTo(3, 14);
    head.closeSubpath();
    p.setPen(Line(col, 1));
    p.setBrush(col);
    p.drawPath(head);
    p.restore();
}

void Squiggle(QPainter& p, QRectF r, const QColor& col, double width = 1.8)
{
    QPainterPath s;
    // h is half the rectangle's height, and every point is a fraction of r's width and of h around
    // its vertical centre. Some control points reach up to 1.3 h past the centre, so the stroke
    // can run slightly outside r.
    const double x = r.left(), y = r.center().y(), w = r.width(), h = r.height() / 2;
    s.moveTo(x, y + h * 0.6);
    s.cubicTo(x + w * 0.1, y - h * 1.2, x + w * 0.25, y - h, x + w * 0.22, y + h * 0.8);
    s.cubicTo(x + w * 0.2, y + h * 1.3, x + w * 0.4, y - h * 0.6, x + w * 0.5, y);
    s.cubicTo(x + w * 0.58, y + h * 0.7, x + w * 0.66, y + h * 0.5, x + w * 0.72, y - h * 0.3);
    s.cubicTo(x + w * 0.8, y - h, x + w * 0.86, y + h * 0.8, x + w, y + h * 0.1);
    p.setPen(Line(col, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(s);
}

void PenShape(QPainter& p, const QColor& body)
{
    // Everything here is drawn in a frame whose origin is the grid centre, turned 45 degrees. The
    // body spans y -10 to 4 and the nib 4 to 10 along the turned axis, with the dot at 9 marking
    // the tip.
    p.save();
    p.translate(12, 12);
    p.rotate(45);
    p.setPen(Line(kInk, 1.1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(-2.8, -10, 5.6, 14), 1.2, 1.2);
    QPainterPath nib;
    nib.moveTo(-2.8, 4);
    nib.lineTo(2.8, 4);
    nib.lineTo(0, 10);
    nib.closeSubpath();
    p.setBrush(QColor(0xF3, 0xD9, 0xA8));
    p.drawPath(nib);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(0, 9), 0.9, 0.9);
    p.restore();
}

void Padlock(QPainter& p, bool open)
{
    // The shackle is stroked with no fill, so the open arc is not closed into a filled shape.
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    // The open shackle has only its left leg, at x 16, and its arc runs off to x 24. The closed
    // shackle's two legs at 7 and 17 both end at y 11, where the body starts.
    if (open) {
        shackle.moveTo(16, 11);
        shackle.lineTo(16, 7);
        // arcTo starts at the rectangle's left middle (180 degrees) and sweeps -180 degrees over
        // the top to its right middle, so the shackle bends upward.
        shackle.arcTo(QRectF(16, 2, 8, 10), 180, -180);
    } else {
        shackle.moveTo(7, 11);
        shackle.lineTo(7, 7);
        shackle.arcTo(QRectF(7, 2, 10, 10), 180, -180);
        shackle.lineTo(17, 11);
    }
    p.drawPath(shackle);
    p.setPen(Line(kYellowDark, 1.2));
    p.setBrush(kYellow);
    // The body is drawn after the shackle so it covers the legs' ends, and the keyhole is drawn
    // last, on top of the body.
    p.drawRoundedRect(QRectF(4, 11, 16, 11), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(12, 15.5), 1.6, 1.6);
    p.drawRect(QRectF(11.3, 15.5, 1.4, 3.5));
}

// Builds the map from command id to drawing. Every drawing works in the 24-unit grid and sets its
// own pens and brushes. The map orders ids ascending, and main relies on that for the menu images'
// order. at() on a missing id throws, so every id placed in a strip must have an entry here.
std::map<unsigned, Drawing> Drawings()
{
    std::map<unsigned, Drawing> d;
    // The folder's back is drawn first, the page next and the front flap last, so the page appears
    // to stand inside the folder.
    d[ID_FILE_OPEN] = [](QPainter& p) {  // open
        p.setPen(Line(kYellowDark, 1.2));
        p.setBrush(kYellowDark);
        QPainterPath back;
        back.moveTo(2, 6);
        back.lineTo(9, 6);
        back.lineTo(11, 8);
        back.lineTo(20, 8);
        back.lineTo(20, 19);
        back.lineTo(2, 19);
        back.closeSubpath();
        p.drawPath(back);
        Page(p, QRectF(6, 3, 11, 12));
        QPainterPath front;
        front.moveTo(2, 19);
        front.lineTo(5, 11);
        front.lineTo(23, 11);
        front.lineTo(20, 19);
        front.closeSubpath();
        p.setPen(Line(kYellowDark, 1.2));
        p.setBrush(kYellow);
        p.drawPath(front);
    };
    d[ID_FILE_SAVE_AS_PDF] = [](QPainter& p) {  // save as PDF
        p.setPen(Line(kBlueDark, 1.2));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(kPaper);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(6, 3.6, 12, 7));
        p.setBrush(kPaperShade);
        p.drawRect(QRectF(7, 14, 10, 6.4));
        p.setBrush(kBlueDark);
        p.drawRect(QRectF(14, 4.5, 2.5, 5));
        p.setPen(Line(kRed, 1.3));
        p.drawLine(QPointF(8.5, 16), QPointF(15.5, 16));
        p.drawLine(QPointF(8.5, 18.3), QPointF(13.5, 18.3));
    };
    d[ID_FILE_EMAIL] = [](QPainter& p) {  // e-mail
        p.setPen(Line(kInk, 1.2));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(2, 5, 20, 14), 1.5, 1.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(Line(kBlue, 1.6));
        QPainterPath flap;
        flap.moveTo(3, 6.5);
        flap.lineTo(12, 13);
        flap.lineTo(21, 6.5);
        p.drawPath(flap);
    };
    d[ID_SETTINGS] = [](QPainter& p) {  // settings: a gear
        const QPointF c(12, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(kGrey);
        // There are eight teeth, one every 45 degrees. Each tooth sits from 10.5 to 5.5 units
        // above the centre before turning, and the body circle with radius 7 then covers their
        // inner ends.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(c);
            p.rotate(i * 45);
            p.drawRoundedRect(QRectF(-2.2, -10.5, 4.4, 5), 1, 1);
            p.restore();
        }
        // The brush is still grey here, so the ring is filled in the teeth's colour before the
        // white hub goes on top.
        p.setPen(Line(kInk, 1.2));
        p.drawEllipse(c, 7, 7);
        p.setBrush(kPaper);
        p.drawEllipse(c, 2.8, 2.8);
    };
    d[ID_TOOL_SELECT] = [](QPainter& p) {  // select text
        p.setPen(Line(kGrey, 1.6));
        p.drawLine(QPointF(3, 6), QPointF(14, 6));
        p.drawLine(QPointF(3, 18), QPointF(12, 18));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xB9, 0xD6, 0xFF));
        p.drawRect(QRectF(3, 9.5, 16, 5));
        p.setPen(Line(kInk, 1.6));
        p.drawLine(QPointF(3, 12), QPointF(15, 12));
        p.setPen(Line(kBlueDark, 1.5));
        p.drawLine(QPointF(19, 4), QPointF(19, 20));
        p.drawLine(QPointF(17, 4), QPointF(21, 4));
        p.drawLine(QPointF(17, 20), QPointF(21, 20));
    };
    d[ID_TOOL_HAND] = [](QPainter& p) {  // hand
        p.setPen(Line(kInk, 1.1));
        p.setBrush(QColor(0xF6, 0xD2, 0xA9));
        const double fingers[4][2] = {{6, 7}, {9.5, 4}, {13, 4.5}, {16.5, 7}};
        for (const auto& f : fingers) p.drawRoundedRect(QRectF(f[0], f[1], 3.3, 10), 1.6, 1.6);
        QPainterPath palm;
        palm.addRoundedRect(QRectF(6, 11, 13.8, 10), 4, 4);
        p.drawPath(palm);
        p.save();
        // The thumb is a finger shape turned -40 degrees about a point on the palm's left edge.
        p.translate(6.5, 15);
        p.rotate(-40);
        p.drawRoundedRect(QRectF(-1.6, -7, 3.3, 8), 1.6, 1.6);
        p.restore();
        // A rectangle with no pen, in the skin colour that is still the brush, hides the outlines
        // where the fingers and the thumb overlap the palm.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(6.8, 12, 12.2, 6));
    };
    d[ID_TOOL_LOUPE] = [](QPainter& p) { Magnifier(p); };
    d[ID_EDIT_FIND] = [](QPainter& p) { Magnifier(p); };
    d[ID_ZOOM_IN] = [](QPainter& p) { Magnifier(p, [](QPainter& q) { Plus(q, {10, 10}, 3.5, kBlueDark); }); };
    d[ID_ZOOM_OUT] = [](QPainter& p) { Magnifier(p, [](QPainter& q) { Minus(q, {10, 10}, 3.5, kBlueDark); }); };
    d[ID_ZOOM_ORIGINAL] = [](QPainter& p) {
        Magnifier(p, [](QPainter& q) {
            q.setPen(Line(kBlueDark, 1.3));
            q.setBrush(Qt::NoBrush);
            q.drawRect(QRectF(7, 7, 6, 6));
        });
    };
    d[ID_CUSTOM_ZOOM] = [](QPainter& p) {
        Magnifier(p, [](QPainter& q) {
            q.setPen(Qt::NoPen);
            q.setBrush(kBlueDark);
            for (double x : {6.5, 10.0, 13.5}) q.drawEllipse(QPointF(x, 10), 1.1, 1.1);
        });
    };
    d[ID_FIND_NEXT] = [](QPainter& p) {
        Magnifier(p, [](QPainter& q) {
            q.setPen(Line(kGreen, 1.6));
            q.drawLine(QPointF(7, 10), QPointF(13, 10));
            q.drawLine(QPointF(10.5, 7.5), QPointF(13, 10));
            q.drawLine(QPointF(10.5, 12.5), QPointF(13, 10));
        });
    };
    d[ID_GOTO_FIRST_PAGE] = [](QPainter& p) {
        Bar(p, 4);
        Triangle(p, 8, true);
    };
    d[ID_GOTO_PREV_PAGE] = [](QPainter& p) { Triangle(p, 7, true); };
    d[ID_GOTO_NEXT_PAGE] = [](QPainter& p) { Triangle(p, 9, false); };
    d[ID_GOTO_LAST_PAGE] = [](QPainter& p) {
        Triangle(p, 8, false);
        Bar(p, 17.5);
    };
    // This entry is kept so the main toolbar strip still has a blank 24-pixel cell at that
    // position. main skips it when writing menu images.
    d[ID_PAGE_NUMBER_EDIT] = [](QPainter&) {};  // the page box covers it
    d[ID_GOTO_PAGE] = [](QPainter& p) {         // go to page
        Page(p, QRectF(3, 2, 13, 18), true);
        QPainterPath arrow;
        arrow.moveTo(11, 14);
        arrow.lineTo(17, 14);
        arrow.lineTo(17, 11);
        arrow.lineTo(22, 16);
        arrow.lineTo(17, 21);
        arrow.lineTo(17, 18);
        arrow.lineTo(11, 18);
        arrow.closeSubpath();
        p.setPen(Line(kBlueDark, 1));
        p.setBrush(kBlue);
        p.drawPath(arrow);
    };
    d[ID_PREVIOUS_VIEW] = [](QPainter& p) { CurvedArrow(p, true, kBlue); };
    d[ID_NEXT_VIEW] = [](QPainter& p) { CurvedArrow(p, false, kBlue); };
    d[ID_EDIT_UNDO] = [](QPainter& p) { CurvedArrow(p, true, kYellowDark); };
    d[ID_EDIT_REDO] = [](QPainter& p) { CurvedArrow(p, false, kYellowDark); };
    d[ID_FILE_PRINT] = [](QPainter& p) {  // print
        Page(p, QRectF(6, 2, 12, 9));
        p.setPen(Line(kInk, 1.2));
        p.setBrush(kGrey);
        p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(6, 15, 12, 7));
        p.setPen(Line(kGrey, 1));
        p.drawLine(QPointF(8, 18), QPointF(16, 18));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(18.5, 12), 1.2, 1.2);
    };
    d[ID_APP_ABOUT] = [](QPainter& p) {  // about
        p.setPen(Line(kBlueDark, 1.2));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(12, 7.5), 1.7, 1.7);
        p.drawRoundedRect(QRectF(10.5, 10.5, 3, 8), 1, 1);
    };
    d[ID_ERASE_ALL] = [](QPainter& p) {  // erase all
        Page(p, QRectF(3, 2, 15, 19), true);
        p.setPen(QPen(kRed, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 11), QPointF(21, 20));
        p.drawLine(QPointF(21, 11), QPointF(12, 20));
    };
    d[ID_TOOL_PEN] = [](QPainter& p) { PenShape(p, kBlue); };
    d[ID_TOOL_ERASER] = [](QPainter& p) {  // eraser
        p.save();
        p.translate(12, 12);
        p.rotate(-40);
        p.setPen(Line(kInk, 1.1));
        p.setBrush(QColor(0xF2, 0x8C, 0x9B));
        p.drawRoundedRect(QRectF(-9, -4.5, 10, 9), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(1, -4.5, 8, 9), 1.5, 1.5);
        p.restore();
        p.setPen(Line(kGrey, 1.2));
        p.drawLine(QPointF(4, 21), QPointF(20, 21));
    };
    d[ID_TOOL_TEXT] = [](QPainter& p) {  // text
        QPainterPath t;
        t.moveTo(4, 3);
        t.lineTo(20, 3);
        t.lineTo(20, 8);
        t.lineTo(18, 8);
        t.lineTo(17, 6);
        t.lineTo(13.7, 6);
        t.lineTo(13.7, 19);
        t.lineTo(16, 19.5);
        t.lineTo(16, 21);
        t.lineTo(8, 21);
        t.lineTo(8, 19.5);
        t.lineTo(10.3, 19);
        t.lineTo(10.3, 6);
        t.lineTo(7, 6);
        t.lineTo(6, 8);
        t.lineTo(4, 8);
        t.closeSubpath();
        p.setPen(Line(kInk, 1));
        p.setBrush(kInk);
        p.drawPath(t);
    };
    d[ID_TOOL_SIGNATURE] = [](QPainter& p) {  // signature
        p.setPen(Line(kGrey, 1.2));
        p.drawLine(QPointF(2, 19), QPointF(22, 19));
        Squiggle(p, QRectF(3, 6, 18, 10), kBlueDark);
    };
    d[ID_SIGN_NOW] = [](QPainter& p) {  // sign now
        Squiggle(p, QRectF(2, 4, 14, 9), kBlueDark, 1.6);
        p.setPen(QPen(kGreen, 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath check;
        check.moveTo(9, 16);
        check.lineTo(13, 20);
        check.lineTo(21, 10);
        p.setBrush(Qt::NoBrush);
        p.drawPath(check);
    };
    d[ID_TOOL_PICTURE] = [](QPainter& p) {  // picture
        p.setPen(Line(kInk, 1.2));
        p.setBrush(QColor(0xD8, 0xE9, 0xFF));
        p.drawRoundedRect(QRectF(2, 4, 20, 16), 1.5, 1.5);
        QPainterPath hills;
        hills.moveTo(3, 19);
        hills.lineTo(9, 11);
        hills.lineTo(13, 16);
        hills.lineTo(16, 13);
        hills.lineTo(21, 19);
        hills.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawPath(hills);
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(17, 8.5), 2.2, 2.2);
    };
    d[ID_TOOL_CANCEL] = [](QPainter& p) {  // cancel
        p.setPen(Line(QColor(0xA8, 0x2E, 0x24), 1.2));
        p.setBrush(kRed);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setPen(QPen(kPaper, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
    };
    d[ID_PROTECT_DOCUMENT] = [](QPainter& p) { Padlock(p, false); };
    d[ID_UNPROTECT_DOCUMENT] = [](QPainter& p) { Padlock(p, true); };
    d[ID_VALIDATE_SIGNATURES] = [](QPainter& p) {  // validate
        QPainterPath shield;
        shield.moveTo(12, 2);
        shield.lineTo(20, 5);
        shield.cubicTo(20, 14, 17, 19, 12, 22);
        shield.cubicTo(7, 19, 4, 14, 4, 5);
        shield.closeSubpath();
        p.setPen(Line(QColor(0x1F, 0x74, 0x42), 1.2));
        p.setBrush(kGreen);
        p.drawPath(shield);
        p.setPen(QPen(kPaper, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath check;
        check.moveTo(8, 12);
        check.lineTo(11, 15);
        check.lineTo(16, 8.5);
        p.drawPath(check);
    };
    d[ID_EXTRACT_PAGE_TEXT] = [](QPainter& p) { Page(p, QRectF(4, 2, 16, 20), true); };
    d[ID_EXTRACT_ALL_TEXT] = [](QPainter& p) {
        Page(p, QRectF(2, 1, 13, 17), true);
        Page(p, QRectF(8, 6, 13, 17), true);
    };
    d[ID_COPY_AS_BITMAP] = [](QPainter& p) {  // copy as bitmap
        p.setPen(Line(kInk, 1.1));
        p.setBrush(kPaperShade);
        p.drawRect(QRectF(2, 2, 13, 13));
        p.setBrush(QColor(0xD8, 0xE9, 0xFF));
        p.drawRect(QRectF(9, 9, 13, 13));
        QPainterPath hill;
        hill.moveTo(10, 21);
        hill.lineTo(14, 15);
        hill.lineTo(17, 18);
        hill.lineTo(21, 13);
        hill.lineTo(21, 21);
        hill.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawPath(hill);
    };
    d[ID_PDA_INPUT] = [](QPainter& p) {  // handheld input
        p.setPen(Line(kInk, 1.2));
        p.setBrush(kGrey);
        p.drawRoundedRect(QRectF(5, 1.5, 14, 21), 2.5, 2.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(7, 4, 10, 12));
        Squiggle(p, QRectF(8, 8, 8, 5), kBlueDark, 1.1);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(12, 19.3), 1.4, 1.4);
    };
    d[ID_APP_EXIT] = [](QPainter& p) {  // exit
        p.setPen(Line(kInk, 1.2));
        p.setBrush(QColor(0xB5, 0x7A, 0x4A));
        p.drawRect(QRectF(4, 2, 10, 20));
        p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(10, 12), QPointF(21, 12));
        QPainterPath head;
        head.moveTo(17, 8);
        head.lineTo(21, 12);
        head.lineTo(17, 16);
        p.drawPath(head);
    };
    d[ID_LOAD_SIGNATURE_CONFIG] = [](QPainter& p) {  // signing configuration
        Page(p, QRectF(3, 2, 15, 20), false);
        p.setPen(Line(kGrey, 1.2));
        p.drawLine(QPointF(6, 8), QPointF(14, 8));
        p.drawLine(QPointF(6, 11), QPointF(12, 11));
        Squiggle(p, QRectF(6, 14, 14, 6), kBlueDark, 1.4);
    };
    d[ID_CAPTURE_SIGNATURE_TO_FILE] = [](QPainter& p) {  // capture to file
        Page(p, QRectF(6, 2, 14, 19), false);
        Squiggle(p, QRectF(2, 9, 16, 7), kBlueDark, 1.6);
    };
    // Both load and capture then use one drawing, copied from the entry above, so they look the
    // same.
    d[ID_LOAD_SIGNATURE_FROM_FILE] = d[ID_CAPTURE_SIGNATURE_TO_FILE];
    d[ID_VIEW_IN_ACROBAT] = [](QPainter& p) {  // view in a PDF viewer
        Page(p, QRectF(4, 2, 16, 20), false);
        p.setPen(Line(kRed, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 13), 5, 3.2);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawEllipse(QPointF(12, 13), 1.6, 1.6);
    };
    return d;
}

QImage Render(const Drawing& draw, int size)
{
    // Format_ARGB32 starts with undefined pixels, so the fill gives a transparent background
    // wherever the drawing leaves gaps.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale maps the 24-unit grid onto the image. At size 18 one unit is 0.75 pixels, at 256
    // it is about 10.7.
    p.scale(size / 24.0, size / 24.0);
    draw(p);
    return image;
}

QImage Strip(const std::map<unsigned, Drawing>& drawings, const std::vector<unsigned>& ids)
{
    // The strip is 24 pixels high and 24 wide per id, in the vector's order. The 20 main toolbar
    // ids give a strip 480 pixels wide.
    QImage strip(24 * static_cast<int>(ids.size()), 24, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    // Each id is rendered on its own and placed at x = i * 24. Rendering separately keeps one
    // drawing's pen and brush from reaching the next.
    for (size_t i = 0; i < ids.size(); ++i) p.drawImage(static_cast<int>(i) * 24, 0, Render(drawings.at(ids[i]), 24));
    return strip;
}

QImage ProgramIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 4.5, 4.5);
    Page(p, QRectF(5, 3, 14, 18), false);
    p.setPen(Line(kGrey, 0.9));
    for (double y : {8.0, 10.5, 13.0}) p.drawLine(QPointF(7.5, y), QPointF(16.5, y));
    Squiggle(p, QRectF(7, 15, 10, 4), kBlueDark, 1.2);
    return image;
}

// A clock face at ten past ten, for the time-stamp tab.
void Clock(QPainter& p)
{
    const QPointF c(12, 12);
    p.setPen(Line(kInk, 1.4));
    p.setBrush(kPaper);
    p.drawEllipse(c, 9.5, 9.5);
    p.setPen(Line(kBlueDark, 1.8));
    p.drawLine(c, QPointF(12, 5.5));
    p.drawLine(c, QPointF(16.5, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(c, 1.4, 1.4);
}

// The settings tabs' images, 16 x 16 each in tab order: Draw, Signature,
// Picture, TimeStamp.
QImage SettingsTabs(const std::map<unsigned, Drawing>& drawings)
{
    // Clock is a plain function, so it is wrapped as a Drawing alongside three of the toolbar
    // drawings and is drawn the same way.
    const Drawing images[] = {drawings.at(ID_TOOL_PEN), drawings.at(ID_TOOL_SIGNATURE), drawings.at(ID_TOOL_PICTURE),
                              Clock};
    QImage strip(64, 16, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    // Each image renders at 16 pixels (scale 16/24) and is placed at x = i * 16, filling the
    // 64-pixel strip with four images.
    for (int i = 0; i < 4; ++i) p.drawImage(i * 16, 0, Render(images[i], 16));
    return strip;
}

// The About box's banner, 445 x 75: the program's colour running light to
// the right, the icon and the name.
QImage AboutBanner()
{
    // The banner needs no transparent fill, because the gradient below paints over every pixel.
    QImage banner(445, 75, QImage::Format_ARGB32);
    QPainter p(&banner);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs along x only, from dark blue at the left edge to the light blue at x 445.
    QLinearGradient shade(0, 0, 445, 0);
    shade.setColorAt(0, kBlueDark);
    shade.setColorAt(1, QColor(0x8F, 0xBC, 0xFB));
    p.fillRect(banner.rect(), shade);
    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    // Five copies of the same curve, each 9 pixels higher than the last, are drawn in a
    // translucent white pen over the gradient.
    for (int i = 0; i < 5; ++i) {
        QPainterPath wave;
        wave.moveTo(180, 60 - i * 9);
        wave.cubicTo(260, 20 - i * 9, 330, 90 - i * 9, 445, 35 - i * 9);
        p.drawPath(wave);
    }
    // The icon is rendered at 112 pixels and drawn into a 56-pixel square, so it is scaled down by
    // half.
    p.drawImage(QRect(14, 10, 56, 56), ProgramIcon(112));
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(30);
    name.setBold(true);
    p.setFont(name);
    p.setPen(kPaper);
    p.drawText(QRect(84, 0, 340, 75), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Quorvix"));
    return banner;
}

bool Save(const QImage& image, const QString& path)
{
    // mkpath creates any missing parent folders. Its result is not checked, so a folder that
    // cannot be made shows up only as a failed save.
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path, "PNG");
}

// The 16 colours of the toolbar bitmap: the mask colour, then the drawings'
// palette with a few shades for their edges.
const QRgb kBitmapColors[16] = {0xFF00FF,      kInk.rgb(),        kBlue.rgb(), kBlueDark.rgb(),
                                kPaper.rgb(),  kPaperShade.rgb(), kRed.rgb(),  kGreen.rgb(),
                                kYellow.rgb(), kYellowDark.rgb(), kGrey.rgb(), 0xD8E9FF,
                                0x5A6678,      0xC0C8D4,          0x000000,    0x8FBCFB};

// The index of the colour nearest to the pixel, the mask colour for a pixel
// that is more than half transparent (and for no other).
int BitmapIndex(QRgb pixel)
{
    // The threshold splits alpha at its middle: 127 becomes the mask colour, 128 and above are
    // matched to a palette colour.
    if (qAlpha(pixel) < 128) return 0;
    // QColor::fromRgba reads the pixel's channels as they are stored, and Format_ARGB32 stores
    // them without premultiplication.
    const QColor c = QColor::fromRgba(pixel);  // unpremultiplied
    int best = 1;
    long bestDistance = -1;
    // The search starts at index 1, so an opaque pixel is never given the mask colour, however
    // close it is.
    for (int i = 1; i < 16; ++i) {
        const long dr = c.red() - qRed(kBitmapColors[i]);
        const long dg = c.green() - qGreen(kBitmapColors[i]);
        const long db = c.blue() - qBlue(kBitmapColors[i]);
        // The distance is the squared distance in RGB. A pure white pixel is 0 away from kPaper at
        // index 4 and is matched there.
        const long distance = dr * dr + dg * dg + db * db;
        // The -1 start makes the first candidate always win. The strict comparison then keeps the
        // lower index when two palette colours are equally close.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Writes the picture as a 16-colour bitmap file, bottom row first, two
// pixels a byte, rows padded to four bytes.
bool SaveBitmap16(const QImage& picture, const QString& path)
{
    // Converting first means every scan line below can be read as 32-bit QRgb values, whatever
    // format the picture came in.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // Each row holds 4 bits per pixel, rounded up to a whole number of 32-bit words. A width of
    // 480 gives 1920 bits, (1920 + 31) / 32 = 60 words, so 240 bytes. A width of 1 still takes 4
    // bytes.
    const quint32 rowBytes = ((static_cast<quint32>(image.width()) * 4 + 31) / 32) * 4;
    const quint32 pixelBytes = rowBytes * static_cast<quint32>(image.height());
    // The pixels start after the 14-byte file header, the 40-byte information header and 16
    // palette entries of 4 bytes each, which is 118 bytes.
    const quint32 offset = 14 + 40 + 16 * 4;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    // The file header holds the total size (for a 480 by 24 strip, 118 + 240 * 24 = 5878), two
    // zero reserved fields, and the offset to the pixels.
    out << quint32(offset + pixelBytes) << quint16(0) << quint16(0) << offset;
    // A positive height means the rows are stored bottom row first. The fields are 1 plane, 4 bits
    // per pixel, compression 0 for none, the pixel byte count, the two resolution fields, 16
    // colours used, and 0 meaning every colour is important.
    out << quint32(40) << qint32(image.width()) << qint32(image.height()) << quint16(1) << quint16(4) << quint32(0)
        << pixelBytes << qint32(3780) << qint32(3780) << quint32(16) << quint32(0);
    // Each palette entry is written blue, green, red, then a zero byte, in the index order that
    // BitmapIndex returns.
    for (QRgb color : kBitmapColors)
        out << quint8(qBlue(color)) << quint8(qGreen(color)) << quint8(qRed(color)) << quint8(0);
    // Rows are written from the last scan line up, to match the positive height given in the
    // header.
    for (int y = image.height() - 1; y >= 0; --y) {
        // Each row starts as zeros, so padding bytes stay zero and the nibbles can be ORed in.
        QByteArray row(static_cast<int>(rowBytes), '\0');
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x / 2] = static_cast<char>(row[x / 2] | (BitmapIndex(pixels[x]) << (x % 2 ? 0 : 4)));
        out.writeRawData(row.constData(), row.size());
    }
    // The result is true only if every write reached the stream and the flush succeeded. The file
    // is closed when it goes out of scope.
    return out.status() == QDataStream::Ok && file.flush();
}

}  // namespace

int main(int argc, char** argv)
{
    // The application object is created before anything is painted, since the banner's text
    // drawing needs a GUI application to exist.
    QGuiApplication app(argc, argv);
    // Without an output folder the program exits with 2, which is kept apart from 1, used for
    // failed writes.
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    const std::map<unsigned, Drawing> drawings = Drawings();

    // The main toolbar's twenty image-carrying items, then the Edit Bar's ten.
    const std::vector<unsigned> mainBar = {
        ID_FILE_OPEN,       ID_FILE_SAVE_AS_PDF, ID_FILE_EMAIL,     ID_SETTINGS,       ID_TOOL_SELECT,
        ID_TOOL_HAND,       ID_TOOL_LOUPE,       ID_ZOOM_IN,        ID_ZOOM_ORIGINAL,  ID_ZOOM_OUT,
        ID_GOTO_FIRST_PAGE, ID_GOTO_PREV_PAGE,   ID_GOTO_NEXT_PAGE, ID_GOTO_LAST_PAGE, ID_PAGE_NUMBER_EDIT,
        ID_GOTO_PAGE,       ID_PREVIOUS_VIEW,    ID_NEXT_VIEW,      ID_FILE_PRINT,     ID_APP_ABOUT};
    // The edit bar's strip follows the same 24-pixel layout as the main bar, in this order.
    const std::vector<unsigned> editBar = {ID_ERASE_ALL,      ID_TOOL_PEN,   ID_TOOL_ERASER,  ID_TOOL_TEXT,
                                           ID_TOOL_SIGNATURE, ID_SIGN_NOW,   ID_TOOL_PICTURE, ID_EDIT_UNDO,
                                           ID_EDIT_REDO,      ID_TOOL_CANCEL};

    QStringList files;
    const QString mainStrip = QStringLiteral("png/%1.png").arg(IDB_TOOLBAR_ALPHA);
    const QString editStrip = QStringLiteral("png/%1.png").arg(IDB_TOOLBAR_NORMAL);
    // Each later step is written as call && ok, so the call always runs. One failed image does not
    // stop the rest from being written, and ok still records the failure.
    bool ok = Save(Strip(drawings, mainBar), out + '/' + mainStrip);
    files << mainStrip;
    const QString mainBitmap = QStringLiteral("bmp/%1.bmp").arg(IDR_MAINFRAME);
    // The main bar is rendered again and reduced to 16 colours through BitmapIndex, with
    // transparent pixels becoming the mask colour.
    ok = SaveBitmap16(Strip(drawings, mainBar), out + '/' + mainBitmap) && ok;
    files << mainBitmap;
    ok = Save(Strip(drawings, editBar), out + '/' + editStrip) && ok;
    files << editStrip;
    // Both images are rendered before the loop starts and are then saved under names built from
    // their resource ids.
    for (const auto& [id, image] :
         {std::pair{IDB_SETTINGS_TABS, SettingsTabs(drawings)}, std::pair{IDB_ABOUT_BANNER, AboutBanner()}}) {
        const QString name = QStringLiteral("png/%1.png").arg(id);
        ok = Save(image, out + '/' + name) && ok;
        files << name;
    }
    for (const auto& [id, draw] : drawings) {
        // This id's drawing is empty, so no menu image is written for it.
        if (id == ID_PAGE_NUMBER_EDIT) continue;
        const QString name = QStringLiteral("menu/%1.png").arg(id);
        // Menu images are 18 pixels square, one per id in ascending id order because the map is
        // ordered.
        ok = Save(Render(draw, 18), out + '/' + name) && ok;
        files << name;
    }
    // The icon is written at three sizes, each rendered from the vectors at that size rather than
    // scaled from a single image.
    for (int size : {32, 64, 256}) {
        const QString name = QStringLiteral("icons/quorvix-%1.png").arg(size);
        ok = Save(ProgramIcon(size), out + '/' + name) && ok;
        files << name;
    }
    // This save gives no format, so Qt picks it from the .png suffix. It makes no folder and
    // relies on the icons folder that Save created in the loop above.
    ok = ProgramIcon(256).save(out + "/icons/quorvix.png") && ok;
    files << "icons/quorvix.png";

    // The resource list is written last, with every path relative to the output folder, where the
    // list itself lies.
    QFile qrc(out + "/artwork.qrc");
    // If the list can't be opened the program returns 1 at once, whether or not the images were
    // saved.
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    QTextStream s(&qrc);
    s << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (const QString& f : files) s << "    <file>" << f << "</file>\n";
    s << "  </qresource>\n</RCC>\n";
    // The program exits with 0 only when every image was saved; a failed image still leaves the
    // list written, with the exit code 1.
    return ok ? 0 : 1;
}
