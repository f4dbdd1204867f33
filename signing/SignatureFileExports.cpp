// Signature file encryption: not written yet; the result text stays empty.
#include "varnodoc.h"

VARNODOC_API const char* EncryptSignatureFile(const char*, const char*) { return ""; }
VARNODOC_API const char* DecryptSignatureFile(const char*, const char*) { return ""; }
