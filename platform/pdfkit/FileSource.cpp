#include "FileSource.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace pdfkit {
namespace {

// Objects of a page lie near each other: one window holds most of them, and
// a stream's data is read through it in few reads.
constexpr qpdf_offset_t kWindow = 64 * 1024;

}  // namespace

FileSource::FileSource(std::string name, quorvix::FileDescriptor file, qpdf_offset_t size)
    : m_name(std::move(name)), m_file(std::move(file)), m_size(size), m_window(kWindow)
{
}

bool FileSource::Load(qpdf_offset_t offset)
{
    if (offset >= m_windowStart && offset < m_windowStart + m_windowLength) return true;
    if (offset >= m_size) return false;
    const qpdf_offset_t start = offset - offset % kWindow;
    const size_t wanted = static_cast<size_t>(std::min(kWindow, m_size - start));
    size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::pread(m_file.Get(), m_window.data() + got, wanted - got, start + got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error(m_name + ": read error: " + std::strerror(errno));
        // The file is shorter than it was when opened: what is gone reads as the end.
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    m_windowStart = start;
    m_windowLength = static_cast<qpdf_offset_t>(got);
    if (got < wanted) m_size = start + m_windowLength;
    return offset < m_windowStart + m_windowLength;
}

size_t FileSource::read(char* buffer, size_t length)
{
    last_offset = m_position;
    size_t done = 0;
    while (done < length && Load(m_position)) {
        const qpdf_offset_t inWindow = m_position - m_windowStart;
        const size_t part = std::min(length - done, static_cast<size_t>(m_windowLength - inWindow));
        std::memcpy(buffer + done, m_window.data() + inWindow, part);
        done += part;
        m_position += static_cast<qpdf_offset_t>(part);
    }
    // As a stream does: a read that finds nothing leaves it at the end.
    if (done == 0) last_offset = m_position = m_size;
    return done;
}

qpdf_offset_t FileSource::findAndSkipNextEOL()
{
    // The offset of the first end-of-line character from here, with the
    // position after the run of them; the end of the file when there is none.
    qpdf_offset_t found = -1;
    while (found < 0 && Load(m_position)) {
        const char* begin = m_window.data() + (m_position - m_windowStart);
        const char* end = m_window.data() + m_windowLength;
        const char* p = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        m_position += p - begin;
        if (p != end) found = m_position;
    }
    if (found < 0) {
        last_offset = m_position = m_size;
        return m_position;
    }
    ++m_position;
    while (Load(m_position)) {
        const char c = m_window[static_cast<size_t>(m_position - m_windowStart)];
        if (c != '\r' && c != '\n') break;
        ++m_position;
    }
    if (m_position > m_size) m_position = m_size;
    last_offset = m_position;
    return found;
}

const std::string& FileSource::getName() const
{
    return m_name;
}

qpdf_offset_t FileSource::tell()
{
    return m_position;
}

void FileSource::seek(qpdf_offset_t offset, int whence)
{
    qpdf_offset_t base = 0;
    switch (whence) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            base = m_position;
            break;
        case SEEK_END:
            base = m_size;
            break;
        default:
            throw std::logic_error(m_name + ": invalid seek");
    }
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > std::numeric_limits<qpdf_offset_t>::max() - offset))
        throw std::runtime_error(m_name + ": seek outside the file");
    m_position = base + offset;
}

void FileSource::rewind()
{
    m_position = 0;
}

void FileSource::unreadCh(char)
{
    if (m_position > 0) --m_position;
}

}  // namespace pdfkit
