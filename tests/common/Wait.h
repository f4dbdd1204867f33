#pragma once
// Waiting for what a test expects to happen, never for a fixed time: a passing
// run goes on as soon as the condition holds, and the one bound is generous
// enough to keep slow and loaded machines green.
#include <chrono>
#include <thread>

#ifdef QT_CORE_LIB
#include <QCoreApplication>
#endif

inline constexpr std::chrono::milliseconds kPatience{20000};

// Polls cond until it holds or the limit passes; true when it held.
template <class Condition>
bool WaitFor(Condition cond, std::chrono::milliseconds limit = kPatience)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

#ifdef QT_CORE_LIB
// WaitFor for what Qt's events bring about (timers, queued signals, sockets
// and workers that report through the event loop): they run while it waits.
template <class Condition>
bool WaitWithEvents(Condition cond, std::chrono::milliseconds limit = kPatience)
{
    return WaitFor(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return cond();
        },
        limit);
}

// Lets a page view's worker finish the shown page and the view paint it (which
// runs the page-drawn hook); false when the worker was still busy at the bound.
template <class View>
bool SettleView(View& view)
{
    const bool idle = WaitWithEvents([&] { return !view.IsBusy(); });
    view.viewport()->repaint();
    QCoreApplication::processEvents();
    return idle;
}
#endif
