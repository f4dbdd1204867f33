#pragma once
// The author every document the system writes names in its document
// information: the signing library's own rewrites and every edit the desktop
// program asks of it. Documents already signed carry it, so it stays as it is.

namespace quorvix {

inline constexpr char kDocumentAuthor[] = "Zelvoran Quorvix";

}  // namespace quorvix
