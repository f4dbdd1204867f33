#include "PictureMagick.h"

#include "PictureFile.h"

#include <Magick++.h>

#include <chrono>
#include <cstdint>

namespace quorvix {

namespace {

struct SuffixCoder {
    const char* suffix;
    const char* coder;
};

// The chooser's formats that Qt does not read. Qt reads Targa 2.0 files only;
// older ones, without the footer, come here.
constexpr SuffixCoder kCoders[] = {
    {"jp2", "JP2"}, {"jpc", "JPC"}, {"pcx", "PCX"}, {"pgx", "PGX"}, {"ras", "SUN"}, {"tga", "TGA"},
};

// A decode still running after this long is given up.
constexpr std::chrono::seconds kMaxDecodeTime{5};

constexpr std::uint64_t kMiB = 1024 * 1024;

const char* CoderFor(const QString& suffix)
{
    const QString lower = suffix.toLower();
    for (const auto& entry : kCoders)
        if (lower == QLatin1String(entry.suffix)) return entry.coder;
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

bool WithinBounds(std::size_t width, std::size_t height)
{
    return width > 0 && height > 0 && width <= std::size_t(kMaxPictureSide) && height <= std::size_t(kMaxPictureSide) &&
           std::uint64_t(width) * height * 4 <= std::uint64_t(kMaxPictureMegabytes) * kMiB;
}

}  // namespace

QImage ReadMagickPicture(const QByteArray& bytes, const QString& suffix)
{
    const char* coder = CoderFor(suffix);
    if (!coder || bytes.isEmpty() || bytes.size() > kMaxPictureFileBytes) return {};
    StartMagick();
    try {
        const Magick::Blob blob(bytes.constData(), std::size_t(bytes.size()));
        // The header first: a decoder may take memory for the size it
        // declares before the library's limits are asked.
        Magick::Image header;
        header.quiet(true);
        header.magick(coder);
        header.subRange(1);
        header.ping(blob);
        if (!WithinBounds(header.columns(), header.rows())) return {};

        Deadline deadline{std::chrono::steady_clock::now() + kMaxDecodeTime};
        Magick::Image image;
        image.quiet(true);
        image.magick(coder);
        image.subRange(1);
        MagickCore::SetImageInfoProgressMonitor(image.imageInfo(), OnProgress, &deadline);
        image.read(blob);
        const std::size_t width = image.columns();
        const std::size_t height = image.rows();
        if (!WithinBounds(width, height)) return {};
        image.colorSpace(Magick::sRGBColorspace);
        QImage picture(int(width), int(height), QImage::Format_RGBA8888);
        if (picture.isNull()) return {};
        // Rows of four bytes a pixel are never padded, so the pixels go in
        // as one block.
        image.write(0, 0, width, height, "RGBA", Magick::CharPixel, picture.bits());
        // A coder told to stop returns what it has so far, without an error.
        if (deadline.passed) return {};
        return picture.convertToFormat(image.matte() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    } catch (const std::exception&) {
        // The coder's errors, the limits' refusals and a failed allocation alike.
        return {};
    }
}

}  // namespace quorvix
