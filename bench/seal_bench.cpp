// Seals one file in place, as the desktop program seals a document it has
// just protected; bench/seal.sh times it against sha384sum.
//   seal_bench FILE
#include "DocumentSeal.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: seal_bench FILE\n");
        return 2;
    }
    return quorvix::SealDocumentHash(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
