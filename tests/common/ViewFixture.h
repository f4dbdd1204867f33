#pragma once
// The document view on a generated three-page document, headless: loaded,
// shown at 1000 x 800 and settled, with helpers that drive it by real mouse
// and wheel events.
#include "ChildView.h"
#include "PageFixture.h"
#include "RecordingViewHost.h"
#include "TestFolder.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QSettings>
#include <QWheelEvent>

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings("Zelvoran", "Quorvix").clear();
        // The window the view sits in found a key file, without which no
        // signature goes in.
        host.keyFile = QStringLiteral("/keys/signer.pvk");
        path = folder.QPath("three.pdf");
        ASSERT_TRUE(pagefixture::WriteThreePages(path));
        view.resize(1000, 800);
        view.show();
        view.OpenDocument(path);
        ASSERT_EQ(view.GetPageCount(), 3);
        Settle();
    }
    void TearDown() override { QSettings("Zelvoran", "Quorvix").clear(); }

    // Lets the worker finish the shown page and the view paint it (which
    // runs the page-drawn hook).
    void Settle() { ASSERT_TRUE(SettleView(view)); }

    // Where a point given from the shown page's top left corner lies in the view.
    QPoint ViewOf(QPointF topLeftPoint)
    {
        const QSizeF size = view.Layout().pagePoints;
        return view.PageToView({topLeftPoint.x(), size.height() - topLeftPoint.y()}).toPoint();
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), view.viewport()->mapToGlobal(QPointF(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, at, button, button);
    }
    void Hover(QPoint at) { Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void Drag(QPoint to) { Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Press(at, button);
        Release(at, button);
    }
    void Wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(500, 400);
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    }

    TestFolder folder;
    QString path;
    RecordingViewHost host;
    CChildView view{nullptr, &host};
};
