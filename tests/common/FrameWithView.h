#pragma once
// The main frame with the real document view in it, created and shown as the
// program does at start, for tests that need both; and the one fixture of
// such tests, over a settings store cleared before and after each test.
#include "ChildView.h"
#include "MainFrame.h"
#include "QuorvixApp.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <QSettings>
#include <QString>

#include <memory>

inline std::unique_ptr<CMainFrame> MakeFrameWithView(CQuorvixApp& app, CChildView*& view)
{
    auto frame = std::make_unique<CMainFrame>([&view](QWidget* parent, IViewHost& host) {
        view = new CChildView(parent, &host);
        return view;
    });
    frame->SetApplication(&app);
    EXPECT_TRUE(frame->OnCreate());
    frame->resize(1100, 900);
    frame->show();
    return frame;
}

class FramedViewTest : public ::testing::Test {
protected:
    void SetUp() override { QSettings("Zelvoran", "Quorvix").clear(); }
    void TearDown() override
    {
        frame.reset();
        QSettings("Zelvoran", "Quorvix").clear();
    }

    // The frame and its view, made as the program makes them (the frame finds
    // the key file in the program folder as it starts), with the document
    // opened in them and its page shown.
    CChildView& Build(const QString& document)
    {
        frame = MakeFrameWithView(app, view);
        frame->OpenDocumentInView(document);
        EXPECT_TRUE(SettleView(*view));
        return *view;
    }

    CQuorvixApp app;
    std::unique_ptr<CMainFrame> frame;
    CChildView* view = nullptr;
};
