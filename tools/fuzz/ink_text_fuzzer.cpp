// Fuzz target for the two ink text readers. Besides memory faults it checks
// that whatever the desktop reader builds is written and read back unchanged.
#include "InkStrokeReader.h"
#include "InkText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    quorvix::CStrokeList strokes(10);
    if (quorvix::ReadInkText(text, strokes) == quorvix::InkTextAction::Replaced) {
        const std::string written = quorvix::WriteInkText(strokes);
        quorvix::CStrokeList again(10);
        if (written.size() > quorvix::kInkTextMaxBytes) return 0;
        quorvix::ReadInkText(written, again);
        if (again.GetCount() != strokes.GetCount()) std::abort();
        for (auto a = strokes.GetHeadPosition(), b = again.GetHeadPosition(); a && b;)
            if (strokes.GetNext(a)->m_pointArray != again.GetNext(b)->m_pointArray) std::abort();
    }

    varnodoc::CStrokeList libraryStrokes(10);
    varnodoc::ReadInkStrokes(text, libraryStrokes);
    for (auto position = libraryStrokes.GetHeadPosition(); position;)
        if (libraryStrokes.GetNext(position)->m_nPenWidth < 0) std::abort();
    return 0;
}
