#include "DocumentProtection.h"

#include "pdfkit/Kit.h"

#include <algorithm>
#include <cctype>

namespace varnodoc {

bool MasterPasswordFits(const std::string& password)
{
    return password.size() <= kMaxMasterPasswordBytes;
}

std::string ProtectionOptionList(const std::string& password)
{
    if (password.empty()) return {};
    return "masterpassword=" + pdfkit::BracedString(password) +
           " permissions={nomodify noassemble noannots noforms} optimize=true";
}

bool IsProtected(const std::string& path)
{
    bool result = false;
    try {
        pdfkit::Kit kit;
        kit.SetParameter("errorpolicy", "return");
        int document = kit.OpenPdiDocument(path, "");
        if (document == -1) {
            std::string message = kit.GetErrmsg();
            std::transform(message.begin(), message.end(), message.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            result = kit.GetErrnum() == pdfkit::kErrMasterPassword ||
                     message.find("wrong or missing master password") != std::string::npos;
        } else {
            kit.ClosePdi(document);
        }
    } catch (const pdfkit::KitError&) {
        // Quietly keeps what was found so far.
    }
    return result;
}

}  // namespace varnodoc
