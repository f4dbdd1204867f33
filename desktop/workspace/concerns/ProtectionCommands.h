#pragma once
// Protection and validation: the Protect and Unprotect commands, the offer
// made before a signed document leaves the program, and the report of every
// signature of the working copy.
#include "ConcernTarget.h"
#include "PasswordDlg.h"

#include <QString>

#include <optional>
#include <span>

class CProtectionCommands : public CConcernTarget {
public:
    explicit CProtectionCommands(const ConcernParts& parts);

    // Offered before every save, and before mailing or showing a document
    // elsewhere: a signed document that is not protected yet may be
    // protected now, with a password or without one. False when the user
    // asked for a password and the protection failed: the user has been
    // told, and the command must not let the document out.
    bool OfferProtection();

private:
    static std::span<const CmdMapEntry<CProtectionCommands>> CommandMap();

    void OnProtectDocument();
    void OnUnprotectDocument();
    void OnValidateSignatures();
    // The password dialog in the interface language, captioned for what the
    // password is for; the typed password trimmed at both ends, none after
    // Cancel.
    std::optional<QString> AskPassword(CPasswordDlg::Purpose purpose);
};
