#pragma once
// Key files for the record tests, made with the key-file generator's functions
// from fixed seeds, so every run sees the same keys.
#include "KeyFileMaker.h"
#include "TestFolder.h"

#include <random>
#include <string>

struct KeyPair {
    std::string privatePath;
    std::string publicPath;
    std::string key;
};

inline std::string WriteKey(const TestFolder& folder, const std::string& name, const keygen::KeyFile& file)
{
    const std::string path = folder.Path(name);
    keygen::WriteKeyFile(path, file);
    return path;
}

inline KeyPair WriteKeyPair(const TestFolder& folder, uint64_t seed, const std::string& name = "key")
{
    std::mt19937_64 random(seed);
    const auto material = keygen::RandomMaterial(random);
    KeyPair pair;
    pair.key = keygen::KeyOfPrivateMaterial(material);
    pair.privatePath = WriteKey(folder, name + ".pvk", keygen::MakePrivateKeyFile(material));
    pair.publicPath = WriteKey(folder, name + ".puk", keygen::MakePublicKeyFile(pair.key, random));
    return pair;
}
