#pragma once
// The time server the time stamp asks while `SntpAddress` holds none; the
// settings page shows the same default.
#include <QString>

namespace quorvix {

inline const QString kDefaultSntpAddress = QStringLiteral("pool.ntp.org");

}  // namespace quorvix
