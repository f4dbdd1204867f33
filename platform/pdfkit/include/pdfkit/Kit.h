#pragma once
// The kit object: one output document built from pages imported from input
// documents, with document information, encryption and content drawn on top.
//
// Call order, as an export does it: SetParameter("errorpolicy", "return");
// BeginDocument; SetInfo...; OpenPdiDocument; GetPdiValue("/Root/Pages/Count");
// per page BeginPageExt, OpenPdiPage, FitPdiPage(.., "adjustpage"), draw with
// Page(), ClosePdiPage, EndPageExt; EndDocument; ClosePdi.
//
// Errors: under the "return" policy BeginDocument, OpenPdiDocument and
// OpenPdiPage return -1 and keep the error for GetErrnum/GetErrmsg/GetApiname;
// every other failure throws KitError. Under "exception" they throw too.
//
// The output appears only when EndDocument succeeds: it is written to a new
// file beside the output path and renamed over it, so a failure leaves a file
// that was there before untouched.
#include "pdfkit/ContentBuilder.h"
#include "pdfkit/KitError.h"
#include "pdfkit/OptionList.h"
#include "pdfkit/PageFrame.h"

#include <memory>
#include <string>
#include <string_view>

class InputSource;
class QPDF;

namespace pdfkit {

struct KitState;

class Kit {
public:
    Kit();
    ~Kit();
    Kit(const Kit&) = delete;
    Kit& operator=(const Kit&) = delete;

    // "errorpolicy": "return" or "exception" (the default).
    void SetParameter(std::string_view key, std::string_view value);

    // Options: masterpassword, permissions {nomodify noassemble noannots
    // noforms noprint nocopy noaccessible}, optimize. 1, or -1 when the output
    // cannot be created (return policy).
    int BeginDocument(const std::string& path, std::string_view options);
    void EndDocument(std::string_view options);

    // Entries of the output's document information, in the order set; a key
    // set again keeps its place. SetInfo writes a text string (UTF-8 in),
    // SetInfoName a PDF name, which encryption leaves readable in the file.
    void SetInfo(std::string_view key, std::string_view utf8Value);
    void SetInfoName(std::string_view key, std::string_view name);

    // Options: password. A document handle, or -1 when the file cannot be
    // opened (return policy). An encrypted document opens only when the given
    // (or empty) password gives owner access; otherwise the error is 3204.
    int OpenPdiDocument(const std::string& path, std::string_view options);
    // Whether OpenPdiDocument would grant access, from the trailer and the
    // encryption dictionary alone: the page tree is not read, so the answer
    // costs the same at any size. 1, or -1 with the error OpenPdiDocument
    // gives for a file it cannot open or a password short of owner access
    // (return policy). A broken page tree is not noticed here.
    int CheckPdiAccess(const std::string& path, std::string_view options);
    void ClosePdi(int document);

    // "/Root/Pages/Count" (page -1): pages in the page tree. "width" and
    // "height" (page = a page handle): the visible page's size in points.
    double GetPdiValue(std::string_view path, int document, int page, int reserved);
    // "/Info/<key>" (page -1): the entry as UTF-8 text; "" when absent or not
    // a text.
    std::string GetPdiParameter(std::string_view path, int document, int page, int reserved);

    void BeginPageExt(double width, double height, std::string_view options);
    void EndPageExt(std::string_view options);
    // A page handle, or -1 when the page does not exist (return policy).
    int OpenPdiPage(int document, int pageNumber, std::string_view options);
    // Only "adjustpage" placement at the origin is offered: the output page
    // becomes the imported page whole (content, resources, annotations, form
    // fields), and what is drawn afterwards lands on top of it.
    void FitPdiPage(int page, double x, double y, std::string_view options);
    void ClosePdiPage(int page);

    // Fonts by name: the face name, then ",Normal", ",Bold", ",Italic" or
    // ",Bold,Italic" ("Arial,Bold,Italic"), matched with the system's fonts;
    // its usual substitutes count ("Arial" gives its metric twin). Encoding
    // "auto" or "unicode", options "". The same name gives the same handle.
    // -1 (return policy) when the face found may not be embedded; KitError
    // "load_font" when no face at all can be found or read.
    int LoadFont(const std::string& fontName, std::string_view encoding, std::string_view options);
    void SetFont(int font, double size);
    // One line of UTF-8 text in the current font, embedded as a subset with
    // its widths and ToUnicode map, so viewers can search and copy it. The
    // line's reference point, the start of its baseline, lands on (x, y) of
    // the visible-page frame. Options: position=left (the only one offered),
    // fillcolor={rgb r g b} with r, g, b from 0 to 1 (default black).
    void FitTextLine(const std::string& utf8Text, double x, double y, std::string_view options);

    // Pictures (PNG, JPEG, GIF, BMP, TIFF, ...): type "auto" with options "",
    // or "gif" with options "" or "mask" (the file must be a GIF). Alpha and
    // a GIF's transparent colour stay transparent. An image handle, or -1
    // (return policy) when the file cannot be read or decoded.
    int LoadImage(std::string_view type, const std::string& path, std::string_view options);
    // Options: boxsize {w h}, position 0 (the lower left corner, the only one
    // offered), fitmethod meet (keeps the aspect ratio, as large as the box
    // allows) or nofit (one point per pixel, the default). (x, y) is the
    // box's lower left corner in the visible-page frame.
    void FitImage(int image, double x, double y, std::string_view options);
    void CloseImage(int image);

    // The content drawn on top of the current output page.
    ContentBuilder& Page();
    // The current page's frame: the imported page's visible page once fitted,
    // else the begun size.
    PageFrame CurrentFrame() const;

    int GetErrnum() const;
    std::string GetErrmsg() const;
    std::string GetApiname() const;

    // For the layer's own feature files (text, pictures) only.
    KitState& State() { return *m_state; }

private:
    // The document read as far as its encryption, under the owner-access
    // rule; null after the error is kept (or thrown). bytes, when given,
    // receives the file's bytes as qpdf reads them.
    std::shared_ptr<QPDF> OpenWithOwnerAccess(const std::string& path, std::string_view options, const char* api,
                                              std::shared_ptr<InputSource>* bytes = nullptr);

    std::unique_ptr<KitState> m_state;
};

}  // namespace pdfkit
