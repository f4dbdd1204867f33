#pragma once
// Numbers in content streams are written the same whatever the process
// locale says (a German locale would otherwise turn 0.5 into "0,5").
#include <string>

namespace pdfkit {

// `value` with at most `decimals` decimals, trailing zeros dropped ("0.5", "33", "-1.25").
std::string PdfNumber(double value, int decimals = 4);

// `value` rounded to `decimals` decimals, as "%.*f" would print it.
double RoundTo(double value, int decimals);

}  // namespace pdfkit
