// InsertInk: not written yet; it reports failure.
#include "varnodoc.h"

VARNODOC_API int InsertInk(const char*, const char*, int, int, const char*, const char*, const char*, const char*)
{
    return 0;
}
