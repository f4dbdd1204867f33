#pragma once
// The views the user has left, to go back and forward through, as a browser
// does. Bounded: the oldest views fall off.
#include <QPoint>

#include <deque>
#include <optional>

namespace pageview {

struct ViewState {
    int page = 0;
    double zoom = 1.0;
    QPoint scroll;
    bool operator==(const ViewState&) const = default;
};

class ViewHistory {
public:
    static constexpr size_t kMaxViews = 100;

    // The view being left; a new departure forgets the views ahead.
    void Leave(const ViewState& view);
    // The view to show instead of `current`, or nothing at either end.
    std::optional<ViewState> Back(const ViewState& current);
    std::optional<ViewState> Forward(const ViewState& current);
    void Clear();

private:
    std::deque<ViewState> m_back;
    std::deque<ViewState> m_forward;
};

}  // namespace pageview
