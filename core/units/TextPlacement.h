#pragma once
// Where written text stands on a page, in points, for a box whose top left
// corner is given. The signing library writes by these numbers and the text
// window draws by them, so what the user types lands where it was shown.

namespace quorvix {

// The first line starts this far right of the box's left edge.
inline constexpr int kTextLeftMarginPoints = 5;
// The first baseline lies this many point sizes below the box's top edge.
inline constexpr double kFirstBaselinePerPointSize = 0.67;
// Baselines are the point size plus this much apart.
inline constexpr int kLineGapPoints = 2;

// The distance between two baselines of text in this point size.
inline constexpr int TextLineStepPoints(int pointSize)
{
    return pointSize + kLineGapPoints;
}

}  // namespace quorvix
