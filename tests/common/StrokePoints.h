#pragma once
// The points of each stroke of a list, in window pixels, to compare strokes
// by what they draw.
#include "Stroke.h"

#include <utility>
#include <vector>

using StrokePoints = std::vector<std::vector<std::pair<int, int>>>;

inline StrokePoints PointsOf(const quorvix::CStrokeList& strokes)
{
    StrokePoints points;
    for (auto pos = strokes.GetHeadPosition(); pos;) {
        const quorvix::CStroke* stroke = strokes.GetNext(pos);
        points.emplace_back();
        for (const auto& p : stroke->m_pointArray) points.back().emplace_back(p.x, p.y);
    }
    return points;
}
