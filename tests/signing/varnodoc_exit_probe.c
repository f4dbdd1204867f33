/* A host that loads the signing library, asks whether a document is
 * protected and draws ink on it into a new file, as the desktop program's
 * edit does, and ends at once without unloading the library, as a program
 * that is done does:
 *   varnodoc_exit_probe LIBRARY INPUT OUTPUT
 * Exits 0 when the document was unprotected and the export returned 1. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

typedef int (*IsDocumentProtected)(const char*);
typedef int (*InsertInk)(const char*, const char*, int, int, const char*, const char*, const char*, const char*);

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s LIBRARY INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    IsDocumentProtected isProtected = (IsDocumentProtected)dlsym(lib, "IsDocumentProtected");
    InsertInk insertInk = (InsertInk)dlsym(lib, "InsertInk");
    if (!isProtected || !insertInk) {
        fprintf(stderr, "exports missing\n");
        return 2;
    }
    if (isProtected(argv[2]) != 0) return 1;
    exit(insertInk(argv[2], argv[3], 1, 0, "x100y200l0x300y260l0c0n2l0", "probe", "", "") == 1 ? 0 : 1);
}
