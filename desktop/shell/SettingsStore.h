#pragma once
// The desktop program's settings: the values under "Zelvoran/Quorvix", with the
// same names and types as ever. Every reader passes its own default, which a
// missing or unreadable value keeps.
#include <QString>

#include <cstdint>

namespace quorvix {

class CSettingsStore {
public:
    // A 32-bit number; the default when missing or not a 32-bit number.
    static int32_t ReadInt(const QString& name, int32_t defaultValue, bool* pRead = nullptr);
    // A text of at most maxLength characters; the default when missing or
    // longer (a text that does not fit its buffer is not read). A text edited
    // by hand without quotes comes back as a list; its parts are joined with
    // commas again.
    static QString ReadString(const QString& name, const QString& defaultValue, int maxLength = 259,
                              bool* pRead = nullptr);
    static void WriteInt(const QString& name, int32_t value);
    static void WriteString(const QString& name, const QString& value);
    // Puts what was written into the store now; false when the store could
    // not be written, and the values would be gone at the next start.
    static bool Sync();
};

}  // namespace quorvix
