#pragma once
// Answers the library's warning boxes in tests and keeps what they said.
#include "varnodoc/varnodoc.h"

#include <string>
#include <vector>

class BoxRecorder {
public:
    BoxRecorder()
    {
        Boxes().clear();
        SetWarningHandler(&Record);
    }
    ~BoxRecorder() { SetWarningHandler(nullptr); }

    // "caption|text" per box shown.
    static std::vector<std::string>& Boxes()
    {
        static std::vector<std::string> boxes;
        return boxes;
    }

private:
    static void Record(const char* text, const char* caption) { Boxes().push_back(std::string(caption) + "|" + text); }
};
