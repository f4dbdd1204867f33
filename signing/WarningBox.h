#pragma once
// The library's warning box. A library on Linux cannot raise a message box by
// itself, so the box goes to the handler the host registered with
// SetWarningHandler; without one, caption and text go to standard error.
#include "varnodoc/varnodoc.h"

#include <string>

namespace pdfkit {
class KitError;
}

namespace varnodoc {

inline constexpr const char* kBoxCaption = "Quorvix";

void SetWarningBoxHandler(VarnodocWarningHandler handler);
// Waits until the host's handler returns.
void ShowWarningBox(const std::string& text);

// "Common exception occurred: [%i][%s]" with the error number and the name of
// the kit function that failed; the kit's own message is not shown.
std::string KitErrorBoxText(const pdfkit::KitError& error);

}  // namespace varnodoc
