/* Calls one rewriting export of libvarnodoc.so by name, as a host does:
 *   rewrite_host LIBRARY EXPORT INPUT OUTPUT TEXT
 * Exits 0 when the export returned 1. */
#include <dlfcn.h>
#include <stdio.h>

typedef int (*Rewrite)(const char*, const char*, const char*);

int main(int argc, char** argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: %s LIBRARY EXPORT INPUT OUTPUT TEXT\n", argv[0]);
        return 2;
    }
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    Rewrite call = (Rewrite)dlsym(lib, argv[2]);
    if (!call) {
        fprintf(stderr, "no export %s\n", argv[2]);
        return 2;
    }
    int result = call(argv[3], argv[4], argv[5]);
    dlclose(lib);
    return result == 1 ? 0 : 1;
}
