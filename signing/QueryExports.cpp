// The signature record queries: not written yet; they give their failure results.
#include "varnodoc.h"

VARNODOC_API int IsDocumentSigned(const char*) { return 0; }
VARNODOC_API int GetSignaturesCount(const char*, const char*) { return -1; }
VARNODOC_API const char* GetSignatureBiodata(const char*, int, const char*, const char*) { return ""; }
VARNODOC_API const char* GetSignatureDate(const char*, int, const char*, const char*) { return ""; }
VARNODOC_API const char* GetSignatureChecksum(const char*, int, const char*, const char*) { return ""; }
VARNODOC_API int IsSignatureValid(const char*, int, const char*, const char*) { return 0; }
