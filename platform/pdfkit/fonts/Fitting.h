#pragma once
// Fitting a picture into a box the way the kit's "fitmethod meet" with
// "position 0" does: the aspect ratio kept, as large as the box allows, in
// the box's lower left corner.
#include <optional>
#include <string>

namespace pdfkit {

struct Placement {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Nothing when the box or the picture has no area.
std::optional<Placement> FitMeet(double boxX, double boxY, double boxWidth, double boxHeight, double pictureWidth,
                                 double pictureHeight);

// Content operators that draw the image XObject `resource` ("Im1") at `placement`.
std::string PictureOperators(const std::string& resource, const Placement& placement);

}  // namespace pdfkit
