#pragma once
// Signing: what a signature written now needs (its lines, the key file, the
// time stamp), and the signing process, whose places to sign come from a
// configuration file, either one the user picks or "signatures.xml" beside
// the program; the signature window is shown over each in turn.
#include "ConcernTarget.h"
#include "SignatureWriter.h"

#include <QString>

#include <memory>
#include <span>

class QTimer;

namespace quorvix {
class CTimeStamp;
struct TimeStampLines;
}  // namespace quorvix

class CSigningCommands : public CConcernTarget {
public:
    // The one-shot timer that shows the next place of the process, a child
    // of the view's window by this name.
    static constexpr const char* kNextSlotTimerName = "NextSignatureSlot";

    explicit CSigningCommands(const ConcernParts& parts);
    ~CSigningCommands() override;

    // What the signature window's Accept needs to write a signature now.
    quorvix::SignatureSigning Signing();
    // A signature went in: the process goes on to its next place.
    void OnSignatureWritten();
    // Shows the process's pending place: its page, and the signature window
    // over it, scrolled into sight. Run by the next-place timer, and by the
    // commands that start or continue a process.
    void PlaceSignatureSlot();

private:
    static std::span<const CmdMapEntry<CSigningCommands>> CommandMap();

    // Reads the slots of a configuration file the user picks and shows the
    // first.
    void OnLoadSignatureConfiguration();
    // Starts the process of "signatures.xml" beside the program, shows its
    // first slot again, or asks how to go on with one under way.
    void OnSignNow();
    // Begins the process of a configuration file; false, with the process
    // as it was, when the file cannot be read, which the user is told.
    bool ReadSignatureConfiguration(const QString& path);
    // The header and the time-stamp line of a signature made now.
    quorvix::TimeStampLines MakeTimeStampLines();

    QTimer* m_pNextSlot = nullptr;
    // The time stamp with its worker and wait dialog, made when first used.
    std::unique_ptr<quorvix::CTimeStamp> m_pTimeStamp;
};
