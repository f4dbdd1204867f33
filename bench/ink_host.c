/* Calls InsertInk of libvarnodoc.so by name, as a host does, so the library
 * is timed in a process of its own like the tool it is compared with:
 *   ink_host LIBRARY INPUT OUTPUT PAGE INK
 * Exits 0 when the export returned 1. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

typedef int (*InsertInk)(const char*, const char*, int, int, const char*, const char*, const char*, const char*);

int main(int argc, char** argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: %s LIBRARY INPUT OUTPUT PAGE INK\n", argv[0]);
        return 2;
    }
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    InsertInk call = (InsertInk)dlsym(lib, "InsertInk");
    if (!call) {
        fprintf(stderr, "no export InsertInk\n");
        return 2;
    }
    int result = call(argv[2], argv[3], atoi(argv[4]), 0, argv[5], "bench", "", "");
    dlclose(lib);
    return result == 1 ? 0 : 1;
}
