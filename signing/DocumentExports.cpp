// Re-save and protection: not written yet; they report failure.
#include "varnodoc.h"

VARNODOC_API int ProtectDocument(const char*, const char*, const char*) { return 0; }
VARNODOC_API int RemoveDocumentProtection(const char*, const char*, const char*) { return 0; }
VARNODOC_API int IsDocumentProtected(const char*) { return 0; }
VARNODOC_API int ChangeVersion(const char*, const char*, const char*) { return 0; }
VARNODOC_API void SetWarningHandler(VarnodocWarningHandler) {}
