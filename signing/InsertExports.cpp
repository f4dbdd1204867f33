// InsertText and InsertImage: not written yet; they report failure.
#include "varnodoc.h"

VARNODOC_API int InsertText(const char*, const char*, int, int, int, int, const char*, int, int, int, COLORREF_T,
                            int, const char*, const char*)
{
    return 0;
}

VARNODOC_API int InsertImage(const char*, const char*, const char*, int, int, int, int, int, int, const char*)
{
    return 0;
}
