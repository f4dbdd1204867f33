// Fuzz target for the kit's option lists: any text parses or fails with the
// kit's own error, and reading a parsed list never does anything worse; any
// text survives the trip through a braced string whole.
#include "pdfkit/KitError.h"
#include "pdfkit/OptionList.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void ReadEveryKnownOption(const pdfkit::OptionList& list)
{
    for (std::string_view key : {"masterpassword", "permissions", "optimize", "password", "mask", "boxsize", "position",
                                 "fitmethod", "adjustpage", "fillcolor"}) {
        list.Has(key);
        list.Text(key);
        try {
            list.List(key);
        } catch (const pdfkit::KitError&) {
        }
        try {
            list.Bool(key, false);
        } catch (const pdfkit::KitError&) {
        }
    }
    try {
        list.AllowOnly({"masterpassword", "permissions", "optimize"});
    } catch (const pdfkit::KitError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        ReadEveryKnownOption(pdfkit::OptionList::Parse(text, "fuzz", {"mask", "adjustpage"}));
    } catch (const pdfkit::KitError&) {
    }

    // A password is handed over as one braced string, whatever it holds.
    const std::string list = "masterpassword=" + pdfkit::BracedString(text) + " optimize=true";
    if (list.size() <= 64 * 1024) {
        const pdfkit::OptionList parsed = pdfkit::OptionList::Parse(list, "fuzz");
        if (parsed.Text("masterpassword") != text || !parsed.Bool("optimize", false)) std::abort();
    }
    return 0;
}
