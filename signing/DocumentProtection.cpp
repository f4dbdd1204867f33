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
        // Asked before every edit: the trailer and the encryption dictionary
        // answer it, whatever the number of pages.
        if (kit.CheckPdiAccess(path, "") == -1) {
            std::string message = kit.GetErrmsg();
            std::transform(message.begin(), message.end(), message.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            result = kit.GetErrnum() == pdfkit::kErrMasterPassword ||
                     message.find("wrong or missing master password") != std::string::npos;
        }
    } catch (const pdfkit::KitError&) {
        // Quietly keeps what was found so far.
    }
    return result;
}

}  // namespace varnodoc
