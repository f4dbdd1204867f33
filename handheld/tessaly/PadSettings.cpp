/*
 * Reads the pad's port, listen address and allow-list from QSettings and parses them. The port
 * must be a whole decimal number from 0 to 65535, and the allow-list becomes IPv4 addresses in
 * network byte order.
 */
#include "PadSettings.h"

#include <arpa/inet.h>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include "TextNumber.h"

std::optional<uint16_t> ParsePort(const QString& text)
{
    const std::string bytes = text.trimmed().toStdString();
    const quorvix::ParsedNumber number = quorvix::ParseNumber(bytes);
    // Text is rejected unless the parse used all of it and gave a value in range, so "80x" or
    // "70000" leaves the port empty.
    if (number.consumed == 0 || number.consumed != bytes.size() || number.value < 0 || number.value > 0xFFFF)
        return std::nullopt;
    return static_cast<uint16_t>(number.value);
}

std::vector<uint32_t> ParseAllowedPeers(const QString& text)
{
    std::vector<uint32_t> peers;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    // Commas, semicolons and whitespace all separate, and runs of them produce no empty entries.
    for (const QString& entry : text.split(separators, Qt::SkipEmptyParts)) {
        in_addr address{};
        // inet_pton returns 1 only for a dotted IPv4 address; any other entry is dropped without
        // notice.
        if (::inet_pton(AF_INET, entry.toStdString().c_str(), &address) == 1) peers.push_back(address.s_addr);
    }
    return peers;
}

PadSettings ReadPadSettings()
{
    const QSettings settings("Zelvoran", "Tessaly");
    PadSettings pad;
    // A list written by QSettings itself comes back as a string list; one
    // typed by hand as one text. Both end up as one text here.
    auto text = [&](const char* key) {
        const QVariant value = settings.value(key);
        return value.typeId() == QMetaType::QStringList ? value.toStringList().join(',') : value.toString();
    };
    if (settings.contains("Port")) {
        pad.portText = text("Port");
        pad.port = ParsePort(pad.portText);
    } else {
        // A missing Port keeps the default port, while a present but unusable one leaves port
        // empty.
        pad.portText = QString::number(kDefaultPadPort);
    }
    pad.listenAddress = text("ListenAddress").trimmed();
    const QString allowed = text("AllowedPeers");
    // Restriction follows the raw text, not the parsed list, so text with no usable address still
    // restricts.
    pad.bRestrictPeers = !allowed.trimmed().isEmpty();
    pad.allowedPeers = ParseAllowedPeers(allowed);
    return pad;
}
