/*
 * Helpers shared by the ink tests. MakeKeyFiles writes a matching private and public key file from
 * seeded random material. BoxCatcher routes the library's warning boxes into one static list for
 * as long as it lives. RecordValue and LineInk build record-like values and ink text.
 */
#include "InkTestSupport.h"

#include "KeyFileMaker.h"
#include "varnodoc/varnodoc.h"

namespace inkfixtures {
namespace {

std::vector<std::string>& CaughtBoxes()
{
    // A single list is shared by every catcher. Each constructor clears it and each destructor
    // removes the handler, so only one catcher should be alive at a time.
    static std::vector<std::string> texts;
    return texts;
}

// Only the box text is kept; the second argument is ignored.
void CatchBox(const char* text, const char*)
{
    CaughtBoxes().emplace_back(text);
}

}  // namespace

KeyFiles MakeKeyFiles(const std::string& folder, const std::string& stem, unsigned seed)
{
    std::mt19937_64 random(seed);
    const auto material = keygen::RandomMaterial(random);
    // The material and the public file draw from the same seeded stream, so the same seed always
    // gives the same key pair.
    KeyFiles files{folder + "/" + stem + ".pvk", folder + "/" + stem + ".puk", keygen::KeyOfPrivateMaterial(material)};
    keygen::WriteKeyFile(files.privatePath, keygen::MakePrivateKeyFile(material));
    keygen::WriteKeyFile(files.publicPath, keygen::MakePublicKeyFile(files.key, random));
    return files;
}

BoxCatcher::BoxCatcher()
{
    CaughtBoxes().clear();
    SetWarningHandler(&CatchBox);
}

BoxCatcher::~BoxCatcher()
{
    SetWarningHandler(nullptr);
}

const std::vector<std::string>& BoxCatcher::Texts() const
{
    return CaughtBoxes();
}

std::string RecordValue(int n)
{
    char text[40];
    // For example, n = 1 gives "record-0001-carried-as-is".
    std::snprintf(text, sizeof text, "record-%04d-carried-as-is", n);
    return text;
}

std::string LineInk(int count, int x0, int y0, int dx, int dy, unsigned color, int width)
{
    std::string ink;
    // Every point is in stroke 0. For example, LineInk(3, 0, 0, 5, 0) gives
    // "x0y0l0x5y0l0x10y0l0c0n2l0".
    for (int i = 0; i < count; ++i) ink += "x" + std::to_string(x0 + dx * i) + "y" + std::to_string(y0 + dy * i) + "l0";
    return ink + "c" + std::to_string(color) + "n" + std::to_string(width) + "l0";
}

}  // namespace inkfixtures
