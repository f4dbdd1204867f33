#pragma once
// What each tool window holds that is not in the document yet, with the
// rectangle it lies over. The tool controller owns one of each for as long
// as it lives, whether the window is made yet or not; a window shows its own
// and edits it, and the rule for pending work asks these, not the windows.
#include "PageMillimetres.h"
#include "Stroke.h"

#include <QImage>
#include <QString>

#include <optional>

struct ToolContent {
    virtual ~ToolContent() = default;
    // Something is there to write.
    virtual bool HoldsContent() const = 0;
    // The content goes; the rectangle stays.
    virtual void Clear() = 0;

    // Millimetres from the page's top left corner; the ink's is its frame in
    // page pixels at 100 %.
    quorvix::MmRect rect;
};

// Freehand ink in page pixels at 100 %.
struct InkContent final : ToolContent {
    bool HoldsContent() const override { return strokes.GetCount() > 0; }
    void Clear() override { strokes.RemoveAll(); }

    quorvix::CStrokeList strokes{10};
};

// The typed text, as the box shows it.
struct TextContent final : ToolContent {
    bool HoldsContent() const override { return !text.isEmpty(); }
    void Clear() override { text.clear(); }

    QString text;
};

// A signature's strokes in the window's pixels, and where the window last
// lay over its rectangle: only what shows there is written.
struct SignatureContent final : ToolContent {
    struct Extent {
        int width = 0;
        int height = 0;
    };

    // Strokes wholly outside the shown area would write nothing.
    bool HoldsContent() const override;
    void Clear() override { strokes.RemoveAll(); }
    // The window's area over its rectangle at its last placement, edges
    // included: where it shows strokes.
    quorvix::InkRect ShownArea() const;
    void ShownStrokes(quorvix::CStrokeList& shown) const;

    quorvix::CStrokeList strokes{10};
    // The top left corner of the rectangle in page pixels at 100 %, the zoom
    // the page was drawn at, and the window's size over the rectangle then;
    // no size until the window was laid over one.
    int offsetX = 0;
    int offsetY = 0;
    float scale = 1.0f;
    std::optional<Extent> placed;
};

// The chosen picture at its own size.
struct PictureContent final : ToolContent {
    bool HoldsContent() const override { return !picture.isNull(); }
    void Clear() override { picture = QImage(); }

    QImage picture;
};
