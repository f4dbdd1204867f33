#include "PictureMagick.h"

#include "Jpeg2000Header.h"

#include <Magick++.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvix {

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

// The JPEG 2000 decoder works on the whole picture before it hands over a
// single row, at some 13 bytes a pixel and seconds for every few million
// pixels, so no deadline stops it in time: its pictures are bounded by size
// alone, to 4096 x 4096 pixels.
constexpr std::uint64_t kMaxJpeg2000Pixels = 16 * kMiB;

// A JPEG 2000 picture with more components or tiles than these is refused
// from its header: the decoder takes memory for each before it decodes.
constexpr std::uint32_t kMaxJpeg2000Components = 4;
constexpr std::uint64_t kMaxJpeg2000Tiles = 65535;

using HeaderSize = std::optional<Jpeg2000Size> (*)(std::string_view bytes);

struct SuffixCoder {
    const char* suffix;
    const char* coder;
    // Reads the size from the header before the library sees the bytes;
    // nullptr where the library's own look at the header takes no memory
    // for what it declares.
    HeaderSize headerSize;
    // 0 for a coder that reports each row as it goes, which the deadline
    // stops; a coder that decodes the whole picture first is bounded by its
    // size alone, since a deadline looked at afterwards would only throw its
    // work away.
    std::uint64_t maxPixels;
};

// The chooser's formats that Qt does not read. Qt reads Targa 2.0 files only;
// older ones, without the footer, come here.
constexpr SuffixCoder kCoders[] = {
    {"jp2", "JP2", ParseJp2Size, kMaxJpeg2000Pixels},
    {"jpc", "JPC", ParseCodestreamSize, kMaxJpeg2000Pixels},
    {"pcx", "PCX", nullptr, 0},
    {"pgx", "PGX", nullptr, 0},
    {"ras", "SUN", nullptr, 0},
    {"tga", "TGA", nullptr, 0},
};

// A decode still running after this long is given up.
constexpr std::chrono::seconds kMaxDecodeTime{5};

const SuffixCoder* CoderFor(const QString& suffix)
{
    const QString lower = suffix.toLower();
    for (const auto& entry : kCoders)
        if (lower == QLatin1String(entry.suffix)) return &entry;
    return nullptr;
}

// The library's limits are process-wide; they are set once, before its first
// use, on whichever thread reads the first picture.
void StartMagick()
{
    static const bool started = [] {
        Magick::InitializeMagick(nullptr);
        // Its pixels take 16 bits a channel, twice what the picture will.
        // The system's policy may set lower limits; those hold.
        const std::uint64_t memory = 2 * std::uint64_t(kMaxPictureMegabytes) * kMiB;
        Magick::ResourceLimits::memory(memory);
        Magick::ResourceLimits::map(memory);
        // Nothing goes to disk: a picture that does not fit in memory is refused.
        Magick::ResourceLimits::disk(0);
        Magick::ResourceLimits::width(kMaxPictureSide);
        Magick::ResourceLimits::height(kMaxPictureSide);
        Magick::ResourceLimits::thread(1);
        return true;
    }();
    (void)started;
}

// The library's own time limit counts from its first use in the process and
// then ends the process, so each decode gets its own deadline through the
// progress the coders report row by row.
struct Deadline {
    std::chrono::steady_clock::time_point at;
    bool passed = false;
};

MagickCore::MagickBooleanType OnProgress(const char* /*tag*/, const MagickCore::MagickOffsetType /*offset*/,
                                         const MagickCore::MagickSizeType /*extent*/, void* data)
{
    auto* deadline = static_cast<Deadline*>(data);
    if (std::chrono::steady_clock::now() < deadline->at) return MagickCore::MagickTrue;
    deadline->passed = true;
    return MagickCore::MagickFalse;
}

bool WithinBounds(const SuffixCoder& entry, std::size_t width, std::size_t height)
{
    if (!WithinPictureBounds(qint64(width), qint64(height))) return false;
    return entry.maxPixels == 0 || std::uint64_t(width) * height <= entry.maxPixels;
}

// The refusal that the format's own header earns, before the library is
// handed the bytes.
PictureRefusal CheckHeader(const SuffixCoder& entry, const QByteArray& bytes)
{
    if (!entry.headerSize) return PictureRefusal::None;
    const auto size = entry.headerSize(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!size) return PictureRefusal::Damaged;
    if (!WithinBounds(entry, size->width, size->height) || size->components > kMaxJpeg2000Components ||
        size->tiles > kMaxJpeg2000Tiles)
        return PictureRefusal::TooLarge;
    return PictureRefusal::None;
}

}  // namespace

QStringList MagickSuffixes()
{
    QStringList suffixes;
    for (const auto& entry : kCoders) suffixes << QString::fromLatin1(entry.suffix);
    return suffixes;
}

PictureRead ReadMagickPicture(const QByteArray& bytes, const QString& suffix)
{
    const SuffixCoder* entry = CoderFor(suffix);
    if (!entry) return {{}, PictureRefusal::UnknownKind};
    if (bytes.isEmpty()) return {{}, PictureRefusal::Unreadable};
    if (bytes.size() > kMaxPictureFileBytes) return {{}, PictureRefusal::FileTooLarge};
    if (const PictureRefusal refusal = CheckHeader(*entry, bytes); refusal != PictureRefusal::None)
        return {{}, refusal};
    const char* coder = entry->coder;
    StartMagick();
    Deadline deadline{std::chrono::steady_clock::now() + kMaxDecodeTime};
    try {
        const Magick::Blob blob(bytes.constData(), std::size_t(bytes.size()));
        // The header first: a decoder may take memory for the size it
        // declares before the library's limits are asked.
        Magick::Image header;
        header.quiet(true);
        header.magick(coder);
        header.subRange(1);
        header.ping(blob);
        if (!WithinBounds(*entry, header.columns(), header.rows())) return {{}, PictureRefusal::TooLarge};

        Magick::Image image;
        image.quiet(true);
        image.magick(coder);
        image.subRange(1);
        if (entry->maxPixels == 0) MagickCore::SetImageInfoProgressMonitor(image.imageInfo(), OnProgress, &deadline);
        image.read(blob);
        const std::size_t width = image.columns();
        const std::size_t height = image.rows();
        if (!WithinBounds(*entry, width, height)) return {{}, PictureRefusal::TooLarge};
        image.colorSpace(Magick::sRGBColorspace);
        QImage picture(int(width), int(height), QImage::Format_RGBA8888);
        if (picture.isNull()) return {{}, PictureRefusal::TooLarge};
        // Rows of four bytes a pixel are never padded, so the pixels go in
        // as one block.
        image.write(0, 0, width, height, "RGBA", Magick::CharPixel, picture.bits());
        // A coder told to stop returns what it has so far, without an error.
        if (deadline.passed) return {{}, PictureRefusal::TooSlow};
        return {picture.convertToFormat(image.matte() ? QImage::Format_ARGB32 : QImage::Format_RGB32),
                PictureRefusal::None};
    } catch (const Magick::ErrorResourceLimit&) {
        // Beyond the library's limits on width, height or memory.
        return {{}, PictureRefusal::TooLarge};
    } catch (const std::exception&) {
        // The coder's errors, the limits' refusals and a failed allocation alike.
        return {{}, deadline.passed ? PictureRefusal::TooSlow : PictureRefusal::Damaged};
    }
}

}  // namespace quorvix
