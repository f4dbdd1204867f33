/*
 * Works out where a picture goes inside a box with its aspect ratio kept, then writes the content
 * operators that draw an image XObject at that spot.
 */
#include "Fitting.h"

#include <algorithm>

#include "PdfNumber.h"

namespace pdfkit {

std::optional<Placement> FitMeet(double boxX, double boxY, double boxWidth, double boxHeight, double pictureWidth,
                                 double pictureHeight)
{
    if (!(boxWidth > 0) || !(boxHeight > 0) || !(pictureWidth > 0) || !(pictureHeight > 0)) return std::nullopt;
    // The smaller ratio wins. A 200 by 100 picture in a 100 by 100 box gets a scale of 0.5 and
    // comes out 100 by 50.
    const double scale = std::min(boxWidth / pictureWidth, boxHeight / pictureHeight);
    return Placement{boxX, boxY, pictureWidth * scale, pictureHeight * scale};
}

std::string PictureOperators(const std::string& resource, const Placement& placement)
{
    return "q\n" + PdfNumber(placement.width) + " 0 0 " + PdfNumber(placement.height) + " " + PdfNumber(placement.x) +
           " " + PdfNumber(placement.y) + " cm\n/" + resource + " Do\nQ\n";
}

}  // namespace pdfkit
