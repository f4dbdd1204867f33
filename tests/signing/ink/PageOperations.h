#pragma once
// What a page of a written file draws, read with qpdf: every content operator
// of the page in order, with the forms it paints expanded where they are
// painted, so content added on top is found wherever the writer put it.
#include <string>
#include <vector>

namespace inkfixtures {

struct ContentOperation {
    std::string op;
    std::vector<double> operands;  // the numeric operands only
    bool operator==(const ContentOperation&) const = default;
};

// pageNumber counts from 1. Throws when the file cannot be read.
std::vector<ContentOperation> PageOperations(const std::string& path, int pageNumber, const std::string& password = {});

}  // namespace inkfixtures
