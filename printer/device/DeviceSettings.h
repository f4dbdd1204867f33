#pragma once
// The printer's settings as the print job handler reads them.
#include <QSettings>

#include <cstdint>
#include <memory>
#include <string>

namespace quorvix::printer {

enum OutputFormat : uint32_t { FormatPng = 0, FormatTiff = 1, FormatPdf = 2, FormatPostScript = 3 };

// Long enough for any honest job of many pages; a job still running then is
// taken to loop forever.
inline constexpr uint32_t kDefaultConversionTimeLimit = 600;

struct DeviceSettings {
    std::string PrintHandler;
    std::string WorkingFolder;  // read and not used
    uint32_t Format = FormatPng;
    uint32_t ConversionTimeLimit = kDefaultConversionTimeLimit;  // seconds
};

// The machine scope when its settings can be opened, else the user scope.
// Only one scope is ever consulted for the three values.
DeviceSettings ReadDeviceSettings();

// The printer's settings of one scope, without falling back to others; null
// when that scope cannot be opened for reading.
std::unique_ptr<QSettings> OpenDeviceKey(QSettings::Scope scope);

// A text value read into a buffer of bufferBytes: empty when missing or too long.
std::string ReadText(const QSettings& key, const char* name, int bufferBytes);

// The Format value: 0 when missing, not a whole number, or above 3.
uint32_t ReadFormat(const QSettings& key);

// The ConversionTimeLimit value in seconds: the default when missing, not a
// whole number, or not above 0.
uint32_t ReadConversionTimeLimit(const QSettings& key);

// The user's `Dorvel` folder when it names an existing directory, with a
// final '/' added; empty otherwise.
std::string StoredDorvelFolder();

}  // namespace quorvix::printer
