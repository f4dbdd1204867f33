#pragma once
// The frame in which new content lands on a page: the visible page, that is the
// CropBox as a viewer shows it after /Rotate, with the origin at its lower
// left corner and units of points. The signing formulas measure from the
// visible page's corners, so everything drawn on top uses this frame.
#include <string>

namespace pdfkit {

struct PageFrame {
    // The CropBox in default user space, normalised so ll < ur.
    double llx = 0, lly = 0, urx = 612, ury = 792;
    int rotate = 0;  // 0, 90, 180 or 270, clockwise as shown

    double Width() const;   // visible width
    double Height() const;  // visible height
    // The matrix (a b c d e f) that takes visible-frame coordinates to the
    // page's default user space, as operands of "cm".
    void Matrix(double m[6]) const;
    std::string MatrixOperator() const;  // "a b c d e f cm\n"
};

// /Rotate as found in a file: any multiple of 90, negative too; anything else
// is treated as 0, as viewers do.
int NormaliseRotate(long long rotate);

}  // namespace pdfkit
