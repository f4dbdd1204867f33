#pragma once
// Small PDF fixtures for the ink and record tests, made with qpdf so each case
// says what it holds, and independent readers of what the library wrote.
#include <map>
#include <string>
#include <vector>

namespace inkfixtures {

struct FixtureSpec {
    int pages = 1;
    double width = 595;
    double height = 842;
    // Document information entries, written as text strings.
    std::map<std::string, std::string> info;
};

void MakePdf(const std::string& path, const FixtureSpec& spec);

// The document information as texts; an empty map when the file cannot be read.
std::map<std::string, std::string> ReadInfo(const std::string& path, const std::string& password = {});

// The "SignatureN" entries of ReadInfo, by number.
std::map<int, std::string> ReadRecords(const std::string& path, const std::string& password = {});

struct ContentOperation {
    std::string op;
    std::vector<double> operands;  // numeric operands only
    bool operator==(const ContentOperation&) const = default;
};

// Every operator of the page's content streams, in order.
std::vector<ContentOperation> PageOperations(const std::string& path, int pageNumber);

// True when `qpdf --check` finds nothing wrong with the file.
bool QpdfCheckPasses(const std::string& path);

}  // namespace inkfixtures
