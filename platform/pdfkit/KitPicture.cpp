// Pictures of the kit: decoded and turned into image XObjects when loaded,
// placed into a box when fitted.
#include "pdfkit/Kit.h"

#include "Fitting.h"
#include "KitState.h"
#include "PictureXObject.h"

namespace pdfkit {

// Needs Document or Page scope, and accepts only the types "auto" and "gif", with mask only for
// gif. A picture that cannot be loaded goes through Fail with mayReturn true, so under the return
// policy the caller gets -1 instead of an exception. On success the picture's XObject joins the
// resource store, and the image is keyed by a handle taken from the kit's shared counter
// nextHandle.
int Kit::LoadImage(std::string_view type, const std::string& path, std::string_view options)
{
    static constexpr const char* api = "load_image";
    KitState& s = *m_state;
    s.RequireScope({Scope::Document, Scope::Page}, api);
    OptionList list = OptionList::Parse(options, api, {"mask"});
    list.AllowOnly({"mask"});
    if (type != "auto" && type != "gif")
        s.Throw(kErrOptionValue, api, "image type '" + std::string(type) + "' is not offered");
    if (list.Has("mask") && type != "gif") s.Throw(kErrOptionValue, api, "option mask needs the image type gif");

    std::optional<Picture> picture;
    try {
        picture = LoadPicture(s.ResourceStore(), path, type == "gif");
    } catch (const std::exception& e) {
        return s.Fail(true, kErrImageNotFound, api, "picture '" + path + "': " + e.what());
    }
    LoadedImage image;
    image.resource = s.AddResource(picture->xobject);
    image.width = picture->width;
    image.height = picture->height;
    int handle = s.nextHandle++;
    s.images.emplace(handle, image);
    return handle;
}

// Places a handle from LoadImage on the current page. Position accepts only "0" or {0 0}, and
// fitmethod accepts only nofit (the default) or meet. With nofit one pixel becomes one unit, so a
// 300x200 picture covers 300 by 200 units starting at (x, y). With meet, FitMeet sizes it to the
// two boxsize numbers.
void Kit::FitImage(int image, double x, double y, std::string_view options)
{
    static constexpr const char* api = "fit_image";
    KitState& s = *m_state;
    s.RequireScope({Scope::Page}, api);
    auto it = s.images.find(image);
    if (it == s.images.end()) s.Throw(kErrBadHandle, api, "no image with handle " + std::to_string(image));
    OptionList list = OptionList::Parse(options, api);
    list.AllowOnly({"boxsize", "position", "fitmethod"});
    if (list.Has("position") && list.Text("position") != "0" &&
        list.List("position") != std::vector<std::string>{"0", "0"})
        s.Throw(kErrOptionValue, api, "position '" + list.Text("position") + "' is not offered");
    const std::string method = list.Has("fitmethod") ? list.Text("fitmethod") : "nofit";
    if (method != "meet" && method != "nofit")
        s.Throw(kErrOptionValue, api, "fitmethod '" + method + "' is not offered");

    const LoadedImage& loaded = it->second;
    // Starts as the nofit placement; meet replaces it.
    Placement placement{x, y, static_cast<double>(loaded.width), static_cast<double>(loaded.height)};
    if (method == "meet") {
        const std::vector<std::string> box = list.List("boxsize");
        if (box.size() != 2) s.Throw(kErrOptionValue, api, "fitmethod meet needs boxsize {width height}");
        auto fitted =
            FitMeet(x, y, OptionNumber(s, box[0], api), OptionNumber(s, box[1], api), loaded.width, loaded.height);
        if (!fitted) return;  // a box without area shows nothing
        placement = *fitted;
    }
    ContentBuilder& page = s.current->content;
    // UseResource returns the name with its slash, and the operators add their own, so substr(1)
    // drops it.
    page.AppendOperators(PictureOperators(page.UseResource("/XObject", loaded.resource).substr(1), placement));
}

// Needs no scope and only drops the handle: the resource that LoadImage added stays in the store.
// A second close of the same handle throws kErrBadHandle.
void Kit::CloseImage(int image)
{
    KitState& s = *m_state;
    if (s.images.erase(image) == 0)
        s.Throw(kErrBadHandle, "close_image", "no image with handle " + std::to_string(image));
}

}  // namespace pdfkit
