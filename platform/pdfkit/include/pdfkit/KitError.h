#pragma once
// The kit's one exception: an error number, the message, and the name of the
// kit function that failed, in the kit's own style ("open_pdi_document",
// "load_font"), so callers can tell failures apart by name.
#include <stdexcept>
#include <string>

namespace pdfkit {

// Error numbers. 3204 is fixed: hosts recognise protected documents by it.
enum KitErrorNumber : int {
    kErrUnknownParameter = 1000,
    kErrCreateOutput = 1100,
    kErrWriteOutput = 1110,
    kErrScope = 2000,
    kErrEmptyDocument = 2010,
    kErrBadHandle = 2020,
    kErrBadValue = 2030,
    kErrOptionSyntax = 2500,
    kErrUnknownOption = 2502,
    kErrOptionValue = 2504,
    kErrOpenInput = 3200,
    kErrDamagedInput = 3202,
    kErrMasterPassword = 3204,
    kErrPageNumber = 3210,
    kErrPath = 3230,
    kErrFontNotFound = 2400,
    kErrImageNotFound = 2600,
};

class KitError : public std::runtime_error {
public:
    KitError(int number, std::string apiName, const std::string& message)
        : std::runtime_error(message), m_number(number), m_apiName(std::move(apiName))
    {
    }

    int Number() const { return m_number; }
    const std::string& ApiName() const { return m_apiName; }
    std::string Message() const { return what(); }

private:
    int m_number;
    std::string m_apiName;
};

}  // namespace pdfkit
