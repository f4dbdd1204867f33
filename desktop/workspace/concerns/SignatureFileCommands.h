#pragma once
// Signature files: the signature window's strokes sealed by the signing
// library into a file, and loaded back into the window of any document.
#include "ConcernTarget.h"

#include <span>

class CSignatureFileCommands : public CConcernTarget {
public:
    explicit CSignatureFileCommands(const ConcernParts& parts);

private:
    static std::span<const CmdMapEntry<CSignatureFileCommands>> CommandMap();

    void OnCaptureSignatureToFile();
    void OnLoadSignatureFromFile();
    void OnUpdateCaptureSignatureToFile(CCmdUI& cmdUI);
    void OnUpdateLoadSignatureFromFile(CCmdUI& cmdUI);
};
