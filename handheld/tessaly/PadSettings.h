#pragma once
// The pad's own settings: where it listens and whom it lets in.
//   Port           TCP port, default 3000 (0: the system chooses one)
//   ListenAddress  the local IPv4 address to listen on; empty: every address
//   AllowedPeers   IPv4 addresses allowed to connect, separated by commas or
//                  blanks; empty: anyone may connect
#include "DeviceLinkPort.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

inline constexpr uint16_t kDefaultPadPort = quorvix::kDeviceLinkPort;

struct PadSettings {
    std::optional<uint16_t> port = kDefaultPadPort;  // nothing: the setting is no port number
    QString portText;                                // the setting as written, for the status line
    QString listenAddress;
    bool bRestrictPeers = false;
    std::vector<uint32_t> allowedPeers;  // network byte order
};

// Reads QSettings("Zelvoran", "Tessaly"), the user's values before the machine's.
PadSettings ReadPadSettings();

// The allow-list text as the setting holds it; entries that are no IPv4
// address are left out (and a list of nothing usable admits nobody).
std::vector<uint32_t> ParseAllowedPeers(const QString& text);

// A port number 0 to 65535, written in decimal and nothing else.
std::optional<uint16_t> ParsePort(const QString& text);
