#pragma once
// The tool windows keep their strokes in window pixels and write them as ink
// text in page points; this writes a stroke list with each point mapped, in
// the one ink text format.
#include "InkText.h"

#include <QString>

#include <functional>

namespace quorvix {

QString WriteMappedInkText(const CStrokeList& strokes, const std::function<InkPoint(InkPoint)>& map);

// A value computed in double precision, truncated toward zero and kept within
// 32 bits, so no window size or placement can overflow a written number.
int32_t TruncToInt32(double value);

}  // namespace quorvix
