/*
 * Keeps two stacks of views: Leave pushes onto the back stack and empties the forward one. Back
 * and Forward each pop one stack and push the current view onto the other, so stepping back and
 * then forward returns the view left.
 */
#include "ViewHistory.h"

namespace pageview {

void ViewHistory::Leave(const ViewState& view)
{
    // Leaving the same view twice in a row records it once.
    if (!m_back.empty() && m_back.back() == view) return;
    m_back.push_back(view);
    if (m_back.size() > kMaxViews) m_back.pop_front();
    m_forward.clear();
}

std::optional<ViewState> ViewHistory::Back(const ViewState& current)
{
    if (m_back.empty()) return std::nullopt;
    ViewState view = m_back.back();
    m_back.pop_back();
    m_forward.push_back(current);
    return view;
}

std::optional<ViewState> ViewHistory::Forward(const ViewState& current)
{
    if (m_forward.empty()) return std::nullopt;
    ViewState view = m_forward.back();
    m_forward.pop_back();
    m_back.push_back(current);
    return view;
}

void ViewHistory::Clear()
{
    m_back.clear();
    m_forward.clear();
}

}  // namespace pageview
