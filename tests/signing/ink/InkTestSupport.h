#pragma once
// Shared by the ink and record tests: key files, warning boxes caught, and
// documents signed through the library itself.
#include <random>
#include <string>
#include <vector>

namespace inkfixtures {

// Matching private and public key files written into folder.
struct KeyFiles {
    std::string privatePath;
    std::string publicPath;
    std::string key;
};
KeyFiles MakeKeyFiles(const std::string& folder, const std::string& stem, unsigned seed);

// Records every warning box the library shows while it lives.
class BoxCatcher {
public:
    BoxCatcher();
    ~BoxCatcher();
    const std::vector<std::string>& Texts() const;
};

// n record-like values ("record-0001-..."), long enough to count as records.
std::string RecordValue(int n);

// The ink text of one stroke of count points along a line from (x0, y0),
// stepping dx, dy, with its header.
std::string LineInk(int count, int x0, int y0, int dx, int dy, unsigned color = 0, int width = 2);

}  // namespace inkfixtures
