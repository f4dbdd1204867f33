#include "PictureChooser.h"

#include "BrowseDialog.h"
#include "PictureRead.h"
#include "ViewSettings.h"

#include <QStringList>

#include <iterator>
#include <string>

namespace quorvix {

namespace {

struct PictureKind {
    const char* description;
    const char* patterns;
};

// The chooser's kinds of file after its first, which shows every picture
// read here.
constexpr PictureKind kPictureKinds[] = {
    {"Bitmap Files", "*.bmp"},
    {"CompuServe GIF Files", "*.gif"},
    {"JPEG 2000 Files", "*.jp2"},
    {"JPEG 2000 Codestream Files", "*.jpc"},
    {"JPEG Files", "*.jpg"},
    {"PCX Files", "*.pcx"},
    {"PGX (Grayscale) Files", "*.pgx"},
    {"Portable Network Graphics Files", "*.png"},
    {"PNM Files", "*.pnm"},
    {"Sun Rasterfiles", "*.ras"},
    {"Targa Image Files", "*.tga"},
    {"Tag Image File Format", "*.tif"},
    {"All Files", "*.*"},
};

// The filter list in the platform's form; the kinds' names are put in the
// interface language by the chooser.
std::string PictureFilter()
{
    QStringList suffixes = PictureSuffixes();
    suffixes.sort();
    std::string filter = "All Picture Files";
    filter += '\0';
    filter += ("*." + suffixes.join(QStringLiteral(";*."))).toStdString();
    filter += '\0';
    for (const auto& kind : kPictureKinds) {
        filter += kind.description;
        filter += '\0';
        filter += kind.patterns;
        filter += '\0';
    }
    return filter;
}

// The kind a chooser opens on, counted from 1 as the chooser does, by the
// patterns kept of the one last used; the first for any other.
unsigned PictureKindIndex(const QString& patterns)
{
    for (unsigned i = 0; i < std::size(kPictureKinds); ++i)
        if (patterns == QLatin1String(kPictureKinds[i].patterns)) return i + 2;
    return 1;
}

// The patterns kept of the kind the user left the chooser on; empty for the
// first, whose patterns change as readers come and go.
QString PictureKindPatterns(unsigned index)
{
    return index >= 2 && index - 2 < std::size(kPictureKinds) ? QString::fromLatin1(kPictureKinds[index - 2].patterns)
                                                              : QString();
}

}  // namespace

std::optional<QString> ChoosePictureFile(QWidget* owner)
{
    const QString kept = ReadViewSettings({}).m_strPictureFilter;
    CBrowseDialog dialog(true, nullptr, nullptr, OFN_FILEMUSTEXIST, PictureFilter(), owner);
    dialog.m_ofn.nFilterIndex = PictureKindIndex(kept);
    if (dialog.DoModal() != kBrowseOk) return std::nullopt;
    const QString used = PictureKindPatterns(dialog.m_ofn.nFilterIndex);
    if (used != kept) WritePictureFilter(used);
    return dialog.GetPathName();
}

}  // namespace quorvix
