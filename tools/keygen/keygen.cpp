// keygen BASE [--seed N]: writes BASE.pvk and BASE.puk, a private and a public
// key file that yield the same key. Without --seed the material is random.
#include "KeyFileMaker.h"

#include "TextNumber.h"

#include <cstdio>
#include <random>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    std::string base;
    bool seeded = false;
    uint64_t seed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            seeded = true;
            seed = uint64_t(quorvix::TextToLong(argv[++i]));
        } else if (!arg.starts_with("-") && base.empty()) {
            base = arg;
        } else {
            base.clear();
            break;
        }
    }
    if (base.empty()) {
        std::fprintf(stderr, "usage: keygen BASE [--seed N]\n  writes BASE.pvk and BASE.puk\n");
        return 2;
    }
    std::random_device device;
    std::mt19937_64 random(seeded ? seed : (uint64_t(device()) << 32 | device()));
    const auto material = keygen::RandomMaterial(random);
    const std::string key = keygen::KeyOfPrivateMaterial(material);
    if (!keygen::WriteKeyFile(base + ".pvk", keygen::MakePrivateKeyFile(material)) ||
        !keygen::WriteKeyFile(base + ".puk", keygen::MakePublicKeyFile(key, random))) {
        std::fprintf(stderr, "keygen: cannot write %s.pvk or %s.puk\n", base.c_str(), base.c_str());
        return 1;
    }
    return 0;
}
