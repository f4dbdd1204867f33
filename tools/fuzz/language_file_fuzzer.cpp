// Fuzz target for the language files' reader: any bytes load without touching
// memory outside them, a load that succeeds holds a section (one that stops at
// a bad line may keep what it read before), and every section it keeps is
// found again by its own name.
#include "IniReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    CIniReader reader{QString()};
    const bool loaded = reader.LoadFromBytes(bytes);
    if (loaded && reader.SectionNames().empty()) std::abort();
    for (const QString& name : reader.SectionNames())
        if (reader.FindSection(name) < 0) std::abort();
    DecodeLanguageText(bytes);
    return 0;
}
