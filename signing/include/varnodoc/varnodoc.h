#pragma once
// The signing library's C interface. Hosts load libvarnodoc.so at run time and
// look each export up by name; this header documents the signatures and lets
// the library's own tests call it directly. Texts are UTF-8, zero-terminated.
// A returned text belongs to the library and stays valid until the next call
// that writes the same result text: copy it at once.
#include <stdint.h>

#if defined(VARNODOC_BUILD)
#define VARNODOC_API extern "C" __attribute__((visibility("default")))
#else
#ifdef __cplusplus
#define VARNODOC_API extern "C"
#else
#define VARNODOC_API
#endif
#endif

typedef uint32_t COLORREF_T;  // 0x00BBGGRR

VARNODOC_API int InsertText(const char* input, const char* output, int left, int top, int right, int bottom,
                            const char* fontName, int pointSize, int bold, int italic, COLORREF_T color, int page,
                            const char* text, const char* author);
VARNODOC_API int InsertInk(const char* input, const char* output, int page, int recordFlag, const char* inkText,
                           const char* author, const char* header, const char* keyFile);
VARNODOC_API int InsertImage(const char* input, const char* output, const char* picture, int gifMask, int left, int top,
                             int width, int height, int page, const char* author);
VARNODOC_API int IsDocumentSigned(const char* pdf);
VARNODOC_API int GetSignaturesCount(const char* pdf, const char* password);
VARNODOC_API const char* GetSignatureBiodata(const char* pdf, int record, const char* password, const char* keyFile);
VARNODOC_API const char* GetSignatureDate(const char* pdf, int record, const char* password, const char* keyFile);
VARNODOC_API const char* GetSignatureChecksum(const char* pdf, int record, const char* password, const char* keyFile);
VARNODOC_API int IsSignatureValid(const char* pdf, int record, const char* password, const char* keyFile);
VARNODOC_API int ProtectDocument(const char* input, const char* output, const char* masterPassword);
VARNODOC_API int RemoveDocumentProtection(const char* input, const char* output, const char* password);
VARNODOC_API int IsDocumentProtected(const char* pdf);
VARNODOC_API const char* EncryptSignatureFile(const char* inkText, const char* keyFile);
VARNODOC_API const char* DecryptSignatureFile(const char* record, const char* keyFile);
VARNODOC_API int ChangeVersion(const char* input, const char* output, const char* version);

// Linux has no message box that a library can raise by itself: the host
// registers the handler that shows the library's warning box. Without one the
// caption and text go to standard error.
typedef void (*VarnodocWarningHandler)(const char* text, const char* caption);
VARNODOC_API void SetWarningHandler(VarnodocWarningHandler handler);
