/*
 * Sends warning texts to the host's registered handler, or to standard error when none is set, and
 * formats kit errors for that box.
 */
#include "WarningBox.h"

#include "pdfkit/KitError.h"

#include <cstdio>

namespace varnodoc {
namespace {

VarnodocWarningHandler g_handler = nullptr;

}  // namespace

void SetWarningBoxHandler(VarnodocWarningHandler handler)
{
    g_handler = handler;
}

void ShowWarningBox(const std::string& text)
{
    if (g_handler) {
        g_handler(text.c_str(), kBoxCaption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", kBoxCaption, text.c_str());
}

std::string KitErrorBoxText(const pdfkit::KitError& error)
{
    return "Common exception occurred: [" + std::to_string(error.Number()) + "][" + error.ApiName() + "]";
}

}  // namespace varnodoc
