#pragma once
// What the document view offers the commands that work on the document: the
// pages it shows and the few things that change what is on screen. The view
// alone paints, follows the mouse and places the tool windows.
#include "PageMillimetres.h"

#include <QString>

#include <memory>

namespace pageview {
class PageDocument;
}

class IPageArea {
public:
    virtual ~IPageArea() = default;

    // Pages of the document shown; 0 with none.
    virtual int PageCount() const = 0;
    // The page shown, from 0.
    virtual int ShownPage() const = 0;
    // Shows page (from 0). Ink pending on the page shown is asked about
    // first, as every page move asks; false, with the page kept, when the
    // user kept it or it could not be written.
    virtual bool MoveToPage(int page) = 0;
    // The document shown read again from its file, on the page shown.
    virtual void RedisplayDocument() = 0;
    // The same after an edit was taken back or made again: ink kept on
    // screen for an edit goes with it.
    virtual void RedisplayHistory() = 0;
    // Scrolls rc (millimetres from the top left of the page shown) into
    // sight, with its top right corner first where it does not fit.
    virtual void ScrollIntoSight(const quorvix::MmRect& rc) = 0;

    // Reads file and shows it from its first page; false when it cannot be
    // shown.
    virtual bool ShowFile(const QString& file) = 0;
    // Shows file from a reading made already (a document just opened), so
    // it is not read twice; a null reading shows no document. False when
    // nothing can be shown.
    virtual bool ShowReading(const QString& file, std::shared_ptr<pageview::PageDocument> reading) = 0;
    // The file shown read again for the pages to come; what is on screen
    // stays meanwhile.
    virtual void ReadFileAgain() = 0;
    // A Pen or Eraser waiting for 100 % gives up its wait.
    virtual void StopToolWaits() = 0;
    // Another document takes the page: no tool window, drag, wait or ink
    // kept on screen of the old one stays.
    virtual void LeaveDocument() = 0;
};
