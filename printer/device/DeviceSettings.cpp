#include "DeviceSettings.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "DeviceKey.h"
#include "FileBytes.h"
#include "FileReplace.h"
#include "FileWrite.h"
#include "SettingsFile.h"
#include "TextNumber.h"

namespace quorvix::printer {

namespace {

// A whole number and nothing else, blanks around it allowed.
std::optional<int32_t> ReadWholeNumber(std::string_view key, std::string_view name)
{
    const auto text = SettingsFileValue(key, name);
    if (!text) return std::nullopt;
    const auto parsed = quorvix::ParseNumber(*text);
    if (parsed.consumed == 0 || parsed.consumed != text->size()) return std::nullopt;
    return parsed.value;
}

}  // namespace

std::string DeviceKeyPath(QSettings::Scope scope)
{
    // A scope's folder is had only from a settings object, and making one
    // opens its files, which waits for ever on a FIFO: one made for a name
    // that no settings file has shows the folder without touching ours.
    static constexpr const char* kProbe = ".no-such-settings";
    const QSettings probe(QSettings::NativeFormat, scope, kProbe, kProbe);
    QString folder = probe.fileName();
    folder.truncate(folder.lastIndexOf(QLatin1String("/") + kProbe + "/"));
    return QFile::encodeName(folder + "/" + kOrganization + "/" + kApplication + ".conf").toStdString();
}

std::optional<std::string> ReadDeviceKey(QSettings::Scope scope)
{
    const std::string path = DeviceKeyPath(scope);
    std::int64_t size = 0;
    quorvix::OutsideFileError why = quorvix::OutsideFileError::None;
    if (!quorvix::OpenRegularFile(path, kMaxKeyFileBytes, &why, &size).IsOpen()) {
        // A missing file is a missing key; anything else the user must be
        // told of, since its values are then not the ones in effect.
        if (why == quorvix::OutsideFileError::NotRegular)
            std::fprintf(stderr, "%s: not a regular file; the printer's settings in it are not read\n", path.c_str());
        else if (why == quorvix::OutsideFileError::TooLarge)
            std::fprintf(stderr, "%s: larger than %lld bytes; the printer's settings in it are not read\n",
                         path.c_str(), static_cast<long long>(kMaxKeyFileBytes));
        return std::nullopt;
    }
    // An empty file is a key without values.
    std::string text;
    if (size > 0 && !quorvix::ReadFileBytes(path, kMaxKeyFileBytes, text)) return std::nullopt;
    return text;
}

std::string ReadText(std::string_view key, std::string_view name, int bufferBytes)
{
    auto text = SettingsFileValue(key, name);
    if (!text || text->size() >= static_cast<std::size_t>(bufferBytes)) return {};
    return *text;
}

uint32_t ReadFormat(std::string_view key)
{
    const auto format = ReadWholeNumber(key, kFormat);
    if (!format || *format < 0 || *format > static_cast<int32_t>(FormatPostScript)) return FormatPng;
    return static_cast<uint32_t>(*format);
}

uint32_t ReadConversionTimeLimit(std::string_view key)
{
    const auto seconds = ReadWholeNumber(key, kConversionTimeLimit);
    if (!seconds || *seconds <= 0) return kDefaultConversionTimeLimit;
    return static_cast<uint32_t>(*seconds);
}

DeviceSettings ReadDeviceSettings()
{
    DeviceSettings settings;
    auto key = ReadDeviceKey(QSettings::SystemScope);
    if (!key) key = ReadDeviceKey(QSettings::UserScope);
    if (!key) return settings;
    settings.PrintHandler = ReadText(*key, kPrintHandler, kHandlerBufferBytes);
    const auto handler = SettingsFileValue(*key, kPrintHandler);
    settings.bPrintHandlerTooLong = handler && handler->size() >= static_cast<std::size_t>(kHandlerBufferBytes);
    settings.WorkingFolder = ReadText(*key, kWorkingFolder, kHandlerBufferBytes);
    settings.Format = ReadFormat(*key);
    settings.ConversionTimeLimit = ReadConversionTimeLimit(*key);
    return settings;
}

std::string StoredDorvelFolder()
{
    const auto key = ReadDeviceKey(QSettings::UserScope);
    if (!key) return {};
    std::string folder = ReadText(*key, kDorvel, kFolderBufferBytes);
    if (folder.empty() || !QFileInfo(QString::fromStdString(folder)).isDir()) return {};
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::error_code StoreDorvelFolder(const std::string& folder)
{
    if (folder.find_first_of("\r\n") != std::string::npos) return std::make_error_code(std::errc::invalid_argument);
    const std::string path = DeviceKeyPath(QSettings::UserScope);
    std::string text;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        quorvix::OutsideFileError why = quorvix::OutsideFileError::None;
        quorvix::OpenRegularFile(path, kMaxKeyFileBytes, &why);
        switch (why) {
            case quorvix::OutsideFileError::None:
                break;
            case quorvix::OutsideFileError::TooLarge:
                return std::make_error_code(std::errc::file_too_large);
            case quorvix::OutsideFileError::NotRegular:
                return std::make_error_code(std::errc::invalid_argument);
            default:
                return std::make_error_code(std::errc::permission_denied);
        }
        const auto key = ReadDeviceKey(QSettings::UserScope);
        if (!key) return std::make_error_code(std::errc::io_error);
        text = *key;
    } else if (errno != ENOENT) {
        return LastError();
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) return error;
    // A link keeps its link and the file it points to is replaced; a new
    // file is made private.
    return quorvix::ReplaceFile(path, WithSettingsFileValue(text, kDorvel, folder), quorvix::Keep::Durable, 0600);
}

}  // namespace quorvix::printer
