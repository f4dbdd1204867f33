#pragma once
// Small helpers of the kit's text tests: a blank page to draw on, and the
// independent checkers (qpdf, pdftotext, pdffonts) run on the result.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

// A document with one blank 595 x 842 page.
std::unique_ptr<QPDF> BlankDocument();
// Adds `content` to the first page, with `fonts` and `xobjects` as its resources.
void DrawOnFirstPage(QPDF& pdf, const std::string& content, QPDFObjectHandle fonts, QPDFObjectHandle xobjects);
void WriteDocument(QPDF& pdf, const std::string& path);

struct ToolResult {
    int exitCode = -1;
    QString out;
};
ToolResult RunTool(const QString& program, const QStringList& arguments);
