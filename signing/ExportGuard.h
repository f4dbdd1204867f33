#pragma once
// Every export runs its body through RunExport: no exception leaves the
// library. A kit error shows the warning box (unless the export shows none)
// and gives the export's failure result; anything else gives the failure
// result quietly. The kit object lives inside the body, so it is gone, and its
// unfinished output with it, before the box appears.
#include "WarningBox.h"
#include "pdfkit/KitError.h"

#include <string>

namespace varnodoc {

// Turns the standard box text into the text shown; nullptr shows no box.
using BoxTextRule = std::string (*)(const std::string& standardText);

inline std::string StandardBoxText(const std::string& text)
{
    return text;
}

template <class Result, class Body>
Result RunExport(Result failure, BoxTextRule boxText, Body&& body) noexcept
{
    try {
        try {
            return body();
        } catch (const pdfkit::KitError& error) {
            if (boxText) ShowWarningBox(boxText(KitErrorBoxText(error)));
            return failure;
        }
    } catch (...) {
        // A failing box handler, a failed allocation: still no exception out.
        return failure;
    }
}

}  // namespace varnodoc
