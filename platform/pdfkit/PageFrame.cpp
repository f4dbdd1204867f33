#include "pdfkit/PageFrame.h"

#include "pdfkit/ContentBuilder.h"

namespace pdfkit {

double PageFrame::Width() const
{
    return (rotate == 90 || rotate == 270) ? ury - lly : urx - llx;
}

double PageFrame::Height() const
{
    return (rotate == 90 || rotate == 270) ? urx - llx : ury - lly;
}

void PageFrame::Matrix(double m[6]) const
{
    // Visible point (u, v) -> user space (x, y) = (a u + c v + e, b u + d v + f).
    switch (rotate) {
        case 90:  // visible origin is the user-space lower right corner
            m[0] = 0, m[1] = 1, m[2] = -1, m[3] = 0, m[4] = urx, m[5] = lly;
            break;
        case 180:
            m[0] = -1, m[1] = 0, m[2] = 0, m[3] = -1, m[4] = urx, m[5] = ury;
            break;
        case 270:  // visible origin is the user-space upper left corner
            m[0] = 0, m[1] = -1, m[2] = 1, m[3] = 0, m[4] = llx, m[5] = ury;
            break;
        default:
            m[0] = 1, m[1] = 0, m[2] = 0, m[3] = 1, m[4] = llx, m[5] = lly;
            break;
    }
}

std::string PageFrame::MatrixOperator() const
{
    double m[6];
    Matrix(m);
    std::string out;
    for (double v : m) {
        out += FormatPdfNumber(v);
        out += ' ';
    }
    out += "cm\n";
    return out;
}

int NormaliseRotate(long long rotate)
{
    if (rotate % 90 != 0) return 0;
    long long r = rotate % 360;
    if (r < 0) r += 360;
    return static_cast<int>(r);
}

}  // namespace pdfkit
