#include "DeviceSettings.h"

#include <QFileInfo>

#include <optional>

#include "DeviceKey.h"
#include "TextNumber.h"

namespace quorvix::printer {

std::unique_ptr<QSettings> OpenDeviceKey(QSettings::Scope scope)
{
    auto key = std::make_unique<QSettings>(QSettings::NativeFormat, scope, kOrganization, kApplication);
    // Each scope stands alone: the user scope must not show machine values.
    key->setFallbacksEnabled(false);
#ifndef Q_OS_WIN
    // A settings file that is missing or unreadable is a key that cannot be opened.
    const QFileInfo file(key->fileName());
    if (!file.exists() || !file.isReadable()) return nullptr;
#endif
    if (key->status() != QSettings::NoError) return nullptr;
    return key;
}

std::string ReadText(const QSettings& key, const char* name, int bufferBytes)
{
    const QVariant value = key.value(name);
    if (!value.isValid()) return {};
    // An unquoted text with commas in a hand-written settings file reads as a
    // list; the commas belong to the text.
    const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(',') : value.toString();
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() >= bufferBytes) return {};
    return bytes.toStdString();
}

namespace {

// A whole number and nothing else, blanks around it allowed.
std::optional<int32_t> ReadWholeNumber(const QSettings& key, const char* name)
{
    const QVariant value = key.value(name);
    if (!value.isValid()) return std::nullopt;
    const QByteArray text = value.toString().trimmed().toUtf8();
    const auto parsed = quorvix::ParseNumber(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (parsed.consumed == 0 || parsed.consumed != static_cast<std::size_t>(text.size())) return std::nullopt;
    return parsed.value;
}

}  // namespace

uint32_t ReadFormat(const QSettings& key)
{
    const auto format = ReadWholeNumber(key, kFormat);
    if (!format || *format < 0 || *format > static_cast<int32_t>(FormatPostScript)) return FormatPng;
    return static_cast<uint32_t>(*format);
}

uint32_t ReadConversionTimeLimit(const QSettings& key)
{
    const auto seconds = ReadWholeNumber(key, kConversionTimeLimit);
    if (!seconds || *seconds <= 0) return kDefaultConversionTimeLimit;
    return static_cast<uint32_t>(*seconds);
}

DeviceSettings ReadDeviceSettings()
{
    DeviceSettings settings;
    auto key = OpenDeviceKey(QSettings::SystemScope);
    if (!key) key = OpenDeviceKey(QSettings::UserScope);
    if (!key) return settings;
    settings.PrintHandler = ReadText(*key, kPrintHandler, kHandlerBufferBytes);
    settings.WorkingFolder = ReadText(*key, kWorkingFolder, kHandlerBufferBytes);
    settings.Format = ReadFormat(*key);
    settings.ConversionTimeLimit = ReadConversionTimeLimit(*key);
    return settings;
}

std::string StoredDorvelFolder()
{
    const auto key = OpenDeviceKey(QSettings::UserScope);
    if (!key) return {};
    std::string folder = ReadText(*key, kDorvel, kFolderBufferBytes);
    if (folder.empty() || !QFileInfo(QString::fromStdString(folder)).isDir()) return {};
    if (folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace quorvix::printer
