#pragma once
// The desktop program's settings: the values under "Zelvoran/Quorvix", with the
// same names and types as ever. Every reader passes its own default, which a
// missing or unreadable value keeps.
#include <QString>

#include <cstdint>
#include <memory>

class QSettings;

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

    // Writes several values together through one handle on the store, so a
    // store that cannot keep them is noticed (it would lose them silently).
    class Writer {
    public:
        Writer();
        ~Writer();
        void WriteInt(const QString& name, int32_t value);
        void WriteString(const QString& name, const QString& value);
        // Puts the values into the store now; false when it could not be written.
        bool Commit();

    private:
        std::unique_ptr<QSettings> m_store;
    };
};

}  // namespace quorvix
