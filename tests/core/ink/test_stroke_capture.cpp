// One stroke capture for the ink overlay, the signature window and the pad:
// the strokes it yields are those each window made by its own rules.
#include "StrokeCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using quorvix::CStroke;
using quorvix::CStrokeCapture;
using quorvix::CStrokeList;
using quorvix::InkPoint;
using Points = std::vector<InkPoint>;

// The area windows take points in: left and top edges inside, right and
// bottom outside, as a window's rectangle test has it.
bool InArea(InkPoint p)
{
    // Lower bounds are inclusive and upper bounds exclusive: x 10 and y 35 are inside, while x 100
    // and y 90 are outside.
    return p.x >= 10 && p.x < 100 && p.y >= 35 && p.y < 90;
}

enum class Window { Overlay, Signature, Pad };

// The overlay gets default rules with no area test. The signature window filters points by the
// area, and the pad also requires the pen to go down inside it.
CStrokeCapture::Rules RulesOf(Window window)
{
    switch (window) {
        case Window::Overlay:
            return {};
        case Window::Signature:
            return {.inside = InArea};
        case Window::Pad:
            return {.inside = InArea, .bDownInsideOnly = true};
    }
    // This line is reached only for a value outside the enumerators, which falls back to the
    // overlay's rules.
    return {};
}

enum class Pen { Down, Move, Up, Lose, Cancel };
struct Event {
    Pen pen;
    InkPoint p;
};

std::vector<Points> Finished(const CStrokeList& strokes)
{
    std::vector<Points> out;
    for (auto position = strokes.GetHeadPosition(); position;) out.push_back(strokes.GetNext(position)->m_pointArray);
    return out;
}

// Events run in order against one capture. Only pen-up hands a finished stroke to the list, and
// the point of a Lose or Cancel event is unused.
std::vector<Points> Replay(CStrokeCapture& capture, CStrokeList& strokes, const std::vector<Event>& events)
{
    for (const Event& e : events) {
        switch (e.pen) {
            case Pen::Down:
                capture.PenDown(e.p);
                break;
            case Pen::Move:
                capture.PenMove(e.p);
                break;
            case Pen::Up:
                capture.PenUp(e.p, strokes);
                break;
            case Pen::Lose:
                capture.LoseCapture();
                break;
            case Pen::Cancel:
                capture.Cancel();
                break;
        }
    }
    return Finished(strokes);
}

struct CaptureCase {
    const char* name;
    Window window;
    std::vector<Event> events;
    std::vector<Points> strokes;
};

TEST(StrokeCapture, YieldsTheStrokesEachWindowMakes)
{
    using enum Pen;
    // In the signature case the move to (100,40) fails x < 100, (50,90) fails y < 90 and (9,50)
    // fails x >= 10, so only (99,89) and (60,50) join, and the release at (185,120) is kept though
    // it lies outside. After LoseCapture the signature stroke waits until the next press drops it.
    // After Cancel the overlay's stroke is gone at once, so the later up and move add nothing.
    const CaptureCase cases[] = {
        {"a single click holds two equal points",
         Window::Overlay,
         {{Down, {100, 200}}, {Up, {100, 200}}},
         {{{100, 200}, {100, 200}}}},
        {"the overlay takes every point",
         Window::Overlay,
         {{Down, {0, 0}}, {Move, {-5, 500}}, {Up, {7, 7}}, {Down, {1, 1}}, {Up, {2, 2}}},
         {{{0, 0}, {-5, 500}, {7, 7}}, {{1, 1}, {2, 2}}}},
        {"moves and releases without a pen down add nothing", Window::Overlay, {{Move, {1, 1}}, {Up, {2, 2}}}, {}},
        {"signature: moves outside add nothing, the release is kept",
         Window::Signature,
         {{Down, {10, 40}},
          {Move, {100, 40}},
          {Move, {99, 89}},
          {Move, {50, 90}},
          {Move, {9, 50}},
          {Move, {60, 50}},
          {Up, {185, 120}}},
         {{{10, 40}, {99, 89}, {60, 50}, {185, 120}}}},
        {"signature: a press outside the drawing area still starts a stroke",
         Window::Signature,
         {{Down, {5, 5}}, {Up, {5, 5}}},
         {{{5, 5}, {5, 5}}}},
        {"signature: a stroke cut off by hiding is dropped by the next press",
         Window::Signature,
         {{Down, {10, 40}},
          {Move, {20, 40}},
          {Lose, {}},
          {Move, {30, 40}},
          {Up, {30, 40}},
          {Down, {40, 40}},
          {Up, {50, 50}}},
         {{{40, 40}, {50, 50}}}},
        {"overlay: a stroke cut off by hiding is never added",
         Window::Overlay,
         {{Down, {10, 10}}, {Move, {20, 20}}, {Cancel, {}}, {Up, {30, 30}}, {Move, {40, 40}}},
         {}},
        {"pad: a pen down above the input area starts nothing",
         Window::Pad,
         {{Down, {20, 34}}, {Move, {20, 40}}, {Up, {20, 50}}},
         {}},
        {"pad: a pen down on the area's top edge starts a stroke",
         Window::Pad,
         {{Down, {20, 35}}, {Up, {20, 35}}},
         {{{20, 35}, {20, 35}}}},
        {"pad: a pen down on the area's right edge starts nothing",
         Window::Pad,
         {{Down, {100, 50}}, {Up, {100, 50}}},
         {}},
        {"pad: a stroke lifted outside keeps its points inside and the pen-up point",
         Window::Pad,
         {{Down, {12, 40}}, {Move, {20, 44}}, {Move, {200, 44}}, {Up, {210, 44}}},
         {{{12, 40}, {20, 44}, {210, 44}}}},
        {"pad: a second pen down outside leaves the stroke under way",
         Window::Pad,
         {{Down, {12, 40}}, {Down, {5, 5}}, {Move, {20, 44}}, {Up, {30, 50}}},
         {{{12, 40}, {20, 44}, {30, 50}}}},
    };
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses pen width 2 and colour 0, and a fresh capture and list per case carry no
        // state from one case to the next.
        CStrokeCapture capture(2, 0, RulesOf(c.window));
        CStrokeList strokes(10);
        EXPECT_EQ(Replay(capture, strokes, c.events), c.strokes);
        // The capture keeps no reference to a stroke it has finished.
        for (auto position = strokes.GetHeadPosition(); position;)
            EXPECT_EQ(strokes.GetNext(position)->RefCount(), 1) << "the list is the only owner";
    }
}

TEST(StrokeCapture, ReportsWhatTheWindowRepaintsFrom)
{
    CStrokeCapture capture(2, 0, RulesOf(Window::Pad));
    CStrokeList strokes(10);
    // The pad refuses a press outside its area: PenDown returns false and no stroke is under way.
    EXPECT_FALSE(capture.PenDown({5, 5}));
    EXPECT_FALSE(capture.IsCapturing());
    EXPECT_EQ(capture.Current(), nullptr);

    EXPECT_TRUE(capture.PenDown({12, 40}));
    EXPECT_TRUE(capture.IsCapturing());
    EXPECT_EQ(capture.LastPoint(), (InkPoint{12, 40}));
    // A move outside is dropped and returns false, so the window has nothing to repaint and the
    // last point stays the one inside.
    EXPECT_FALSE(capture.PenMove({200, 44}));
    EXPECT_EQ(capture.LastPoint(), (InkPoint{12, 40})) << "the next segment runs from the last point inside";
    EXPECT_TRUE(capture.PenMove({20, 44}));
    EXPECT_EQ(capture.LastPoint(), (InkPoint{20, 44}));
    EXPECT_EQ(capture.Current()->m_pointArray, (Points{{12, 40}, {20, 44}}));

    EXPECT_TRUE(capture.PenUp({210, 44}, strokes));
    EXPECT_FALSE(capture.IsCapturing());
    EXPECT_EQ(capture.Current(), nullptr);
    // A pen-up with no stroke under way returns false and adds nothing.
    EXPECT_FALSE(capture.PenUp({1, 1}, strokes));
    EXPECT_EQ(strokes.GetCount(), 1);
}

TEST(StrokeCapture, NewPenReachesOnlyStrokesStartedAfterIt)
{
    CStrokeCapture capture(2, 0);
    CStrokeList strokes(10);
    capture.PenDown({1, 1});
    // The pen changes mid-stroke: the stroke under way keeps width 2 and colour 0, and only the
    // next PenDown takes the new pen.
    capture.SetPen(5, 0x0000FF);
    capture.PenUp({2, 2}, strokes);
    capture.PenDown({3, 3});
    capture.PenUp({4, 4}, strokes);

    auto position = strokes.GetHeadPosition();
    const CStroke* first = strokes.GetNext(position);
    const CStroke* second = strokes.GetNext(position);
    EXPECT_EQ(first->m_nPenWidth, 2u);
    EXPECT_EQ(first->m_color, 0u);
    EXPECT_EQ(second->m_nPenWidth, 5u);
    EXPECT_EQ(second->m_color, 0x0000FFu);
}

// A second owner watches the stroke under way, so the test sees each
// reference the capture takes and lets go.
quorvix::CRefPtr<CStroke> Watch(const CStrokeCapture& capture)
{
    // Current gives a const pointer, so the cast is needed to build a handle. The handle adds a
    // reference of its own, and the counts below include it.
    return quorvix::CRefPtr<CStroke>(const_cast<CStroke*>(capture.Current()));
}

TEST(StrokeCapture, HoldsOneReferenceOnTheStrokeUnderWayAndLetsItGo)
{
    CStrokeList strokes(10);
    CStrokeCapture capture(2, 0);

    capture.PenDown({1, 1});
    const auto cancelled = Watch(capture);
    EXPECT_EQ(cancelled->RefCount(), 2);
    capture.Cancel();
    // Cancel let go of the capture's reference at once, leaving only the watcher's.
    EXPECT_EQ(cancelled->RefCount(), 1);

    capture.PenDown({2, 2});
    const auto dropped = Watch(capture);
    capture.LoseCapture();
    EXPECT_EQ(dropped->RefCount(), 2) << "kept, still shown, until the next press";
    capture.PenDown({3, 3});
    // The next PenDown releases the dropped stroke and starts a new one, which becomes the
    // capture's current stroke.
    EXPECT_EQ(dropped->RefCount(), 1);

    const auto finished = Watch(capture);
    capture.PenUp({4, 4}, strokes);
    // PenUp hands the stroke to the list and drops the capture's own reference, so the count is
    // the list's reference plus the watcher's.
    EXPECT_EQ(finished->RefCount(), 2) << "the list's reference and the watcher's";
    EXPECT_EQ(strokes.GetCount(), 1);
    EXPECT_EQ(strokes.Find(finished.Get()), strokes.GetHeadPosition());

    quorvix::CRefPtr<CStroke> unfinished;
    {
        // This capture exists only in this scope, so its destructor runs while a stroke is under
        // way.
        CStrokeCapture gone(2, 0);
        gone.PenDown({5, 5});
        unfinished = Watch(gone);
        EXPECT_EQ(unfinished->RefCount(), 2);
    }
    EXPECT_EQ(unfinished->RefCount(), 1) << "a capture that goes mid-stroke lets its stroke go";
}

}  // namespace
