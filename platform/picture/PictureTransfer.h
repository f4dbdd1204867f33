#pragma once
// The picture reader program: it reads one picture file through
// ReadPictureFile in a process of its own, so that a reading that is given
// up, or that the program's end cuts short, ends at once with its process
// and gives its memory back, whatever its decoder was doing. What it writes
// to its standard output is the picture, in this form, and nothing else.
#include "PictureRead.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>
#include <cstring>
#include <optional>

namespace quorvix {

// The program's file name, beside the program that starts it.
inline constexpr char kPictureReaderProgram[] = "picturereader";

// The picture's header: these four bytes, then its width and height as
// 32-bit numbers of the machine's own order (both ends run on one machine);
// then its rows, top first, four bytes a pixel (QImage::Format_ARGB32).
inline constexpr char kPictureTransferMagic[4] = {'Q', 'P', 'I', 'C'};
inline constexpr int kPictureTransferHeaderBytes = 12;

// How the program ends: 0 with the picture written, otherwise the refusal's
// number (PictureRefusal), with nothing written.
inline int PictureReaderExitCode(PictureRefusal refusal)
{
    return static_cast<int>(refusal);
}

inline QByteArray PictureTransferHeader(QSize size)
{
    QByteArray header(kPictureTransferMagic, 4);
    const std::uint32_t sides[2] = {std::uint32_t(size.width()), std::uint32_t(size.height())};
    header.append(reinterpret_cast<const char*>(sides), sizeof sides);
    return header;
}

// The size in a header, when it is one and within the bounds of PictureRead.h.
inline std::optional<QSize> ParsePictureTransferHeader(const QByteArray& header)
{
    if (header.size() != kPictureTransferHeaderBytes || std::memcmp(header.constData(), kPictureTransferMagic, 4) != 0)
        return std::nullopt;
    std::uint32_t sides[2];
    std::memcpy(sides, header.constData() + 4, sizeof sides);
    if (!WithinPictureBounds(sides[0], sides[1])) return std::nullopt;
    return QSize(int(sides[0]), int(sides[1]));
}

}  // namespace quorvix
