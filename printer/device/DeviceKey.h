#pragma once
// The virtual printer's settings key and its values. The installer, the
// print job handler and the folder dialog meet here, so the names are frozen.

namespace quorvix::printer {

// QSettings(scope, kOrganization, kApplication) is "Software\Zelvoran\Harlix device".
inline constexpr const char* kOrganization = "Zelvoran";
inline constexpr const char* kApplication = "Harlix device";

inline constexpr const char* kPrintHandler = "PrintHandler";
inline constexpr const char* kWorkingFolder = "WorkingFolder";
inline constexpr const char* kFormat = "Format";
inline constexpr const char* kDorvel = "Dorvel";
// Seconds a conversion may run before it is stopped; read like `Format`.
inline constexpr const char* kConversionTimeLimit = "ConversionTimeLimit";

// Text values are read into fixed buffers that hold their terminating zero;
// a longer value cannot be read and counts as missing.
inline constexpr int kHandlerBufferBytes = 2048;
inline constexpr int kFolderBufferBytes = 260;

}  // namespace quorvix::printer
