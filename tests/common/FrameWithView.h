#pragma once
// The main frame with the real document view in it, created and shown as the
// program does at start, for tests that need both.
#include "ChildView.h"
#include "MainFrame.h"
#include "QuorvixApp.h"

#include <gtest/gtest.h>

#include <memory>

inline std::unique_ptr<CMainFrame> MakeFrameWithView(CQuorvixApp& app, CChildView*& view)
{
    auto frame = std::make_unique<CMainFrame>([&view](QWidget* parent) {
        view = new CChildView(parent);
        return view;
    });
    frame->SetApplication(&app);
    EXPECT_TRUE(frame->OnCreate());
    frame->resize(1100, 900);
    frame->show();
    return frame;
}
