#pragma once
// The printer's settings as the print job handler reads them, and the one
// value that the folder dialog stores.
#include <QSettings>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace quorvix::printer {

enum OutputFormat : uint32_t { FormatPng = 0, FormatTiff = 1, FormatPdf = 2, FormatPostScript = 3 };

// Long enough for any honest job of many pages; a job still running then is
// taken to loop forever.
inline constexpr uint32_t kDefaultConversionTimeLimit = 600;

// Far beyond any honest settings file; a larger one cannot be opened.
inline constexpr std::int64_t kMaxKeyFileBytes = 64 * 1024;

struct DeviceSettings {
    std::string PrintHandler;
    // PrintHandler is set but too long to be read, so nothing can be handed off.
    bool bPrintHandlerTooLong = false;
    std::string WorkingFolder;  // read and not used
    uint32_t Format = FormatPng;
    uint32_t ConversionTimeLimit = kDefaultConversionTimeLimit;  // seconds
};

// The machine scope when its settings can be opened, else the user scope.
// Only one scope is ever consulted for the three values.
DeviceSettings ReadDeviceSettings();

// The settings file of a scope: the machine's, or the user's.
std::string DeviceKeyPath(QSettings::Scope scope);

// The whole text of a scope's settings file; nothing when it cannot be opened
// for reading (missing, unreadable, no regular file, too large).
std::optional<std::string> ReadDeviceKey(QSettings::Scope scope);

// A text value read into a buffer of bufferBytes: empty when missing or too long.
std::string ReadText(std::string_view key, std::string_view name, int bufferBytes);

// The Format value: 0 when missing, not a whole number, or above 3.
uint32_t ReadFormat(std::string_view key);

// The ConversionTimeLimit value in seconds: the default when missing, not a
// whole number, or not above 0.
uint32_t ReadConversionTimeLimit(std::string_view key);

// The user's `Dorvel` folder when it names an existing directory, with a
// final '/' added; empty otherwise.
std::string StoredDorvelFolder();

// Stores the user's `Dorvel` folder, making the settings file when missing;
// every other line of the file stays as it was. A file that exists but cannot
// be read is not replaced.
std::error_code StoreDorvelFolder(const std::string& folder);

}  // namespace quorvix::printer
