#pragma once
// An input document read through positioned reads into a window of its own.
// qpdf asks where it stands before almost every token; over a stdio stream
// each of those questions, and each seek, is a system call, which on a long
// document costs more than the parsing itself.
#include "FileBytes.h"

#include <qpdf/InputSource.hh>

#include <string>
#include <vector>

namespace pdfkit {

class FileSource : public InputSource {
public:
    // Reads from file, a regular file of size bytes; name is what errors call it.
    FileSource(std::string name, quorvix::FileDescriptor file, qpdf_offset_t size);

    qpdf_offset_t findAndSkipNextEOL() override;
    const std::string& getName() const override;
    qpdf_offset_t tell() override;
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override;
    size_t read(char* buffer, size_t length) override;
    void unreadCh(char ch) override;

private:
    // Makes the window hold offset; false at or past the end of the file.
    bool Load(qpdf_offset_t offset);

    std::string m_name;
    quorvix::FileDescriptor m_file;
    qpdf_offset_t m_size = 0;
    qpdf_offset_t m_position = 0;
    std::vector<char> m_window;
    qpdf_offset_t m_windowStart = 0;
    qpdf_offset_t m_windowLength = 0;
};

}  // namespace pdfkit
