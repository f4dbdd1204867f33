/*
 * Holds the kit's error state and its scope machine (object, document, page), and implements the
 * document- and page-level calls on KitState. Fail records the number, message and API name that
 * GetErrnum, GetErrmsg and GetApiname report, then either returns -1 or throws KitError. A page is
 * begun in document scope, may receive one placed input page and drawn content, and is appended to
 * the output's pages when it is ended, which returns the kit to document scope.
 */
#include "pdfkit/Kit.h"

#include "KitState.h"

#include <algorithm>

namespace pdfkit {

int KitState::Fail(bool mayReturn, int number, const char* apiName, const std::string& message)
{
    errnum = number;
    errmsg = message;
    apiname = apiName;
    // Only callers that pass mayReturn can get -1, and only when the 'return' policy is set; every
    // other failure throws.
    if (mayReturn && returnPolicy) return -1;
    throw KitError(number, apiName, message);
}

void KitState::Throw(int number, const char* apiName, const std::string& message)
{
    Fail(false, number, apiName, message);
    throw KitError(number, apiName, message);  // not reached
}

void KitState::RequireScope(std::initializer_list<Scope> allowed, const char* apiName)
{
    if (std::find(allowed.begin(), allowed.end(), scope) != allowed.end()) return;
    // The names are indexed by the integer value of the current scope.
    static const char* const names[] = {"object", "document", "page"};
    Throw(kErrScope, apiName,
          std::string("function must not be called in '") + names[static_cast<int>(scope)] + "' scope");
}

InputDocument& KitState::Document(int handle, const char* apiName)
{
    auto it = documents.find(handle);
    // Throw never returns, so it->second is only reached for a handle that was found.
    if (it == documents.end()) Throw(kErrBadHandle, apiName, "no open document with handle " + std::to_string(handle));
    return it->second;
}

InputPage& KitState::PageHandle(int handle, const char* apiName)
{
    auto it = inputPages.find(handle);
    if (it == inputPages.end()) Throw(kErrBadHandle, apiName, "no open page with handle " + std::to_string(handle));
    return it->second;
}

Kit::Kit() : m_state(std::make_unique<KitState>()) {}

Kit::~Kit() = default;

void Kit::SetParameter(std::string_view key, std::string_view value)
{
    // 'errorpolicy' with 'return' or 'exception' is the only setting accepted; any other key or
    // value throws whatever the policy is.
    if (key == "errorpolicy" && (value == "return" || value == "exception")) {
        m_state->returnPolicy = value == "return";
        return;
    }
    m_state->Throw(kErrUnknownParameter, "set_parameter",
                   "unknown parameter or value '" + std::string(key) + "'='" + std::string(value) + "'");
}

void Kit::SetInfo(std::string_view key, std::string_view utf8Value)
{
    KitState& s = *m_state;
    s.RequireScope({Scope::Document, Scope::Page}, "set_info");
    // Keys become PDF names as they stand, so they hold no character that
    // would need escaping.
    bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    if (!plain) s.Throw(kErrBadValue, "set_info", "an information key takes letters and digits only");
    // Setting a key again replaces its value in place, keeps its position and clears any name
    // mark.
    auto it = std::find_if(s.info.begin(), s.info.end(), [&](const InfoEntry& e) { return e.key == key; });
    InfoEntry entry{std::string(key), std::string(utf8Value), false};
    if (it != s.info.end())
        *it = std::move(entry);
    else
        s.info.push_back(std::move(entry));
}

void Kit::SetInfoName(std::string_view key, std::string_view name)
{
    KitState& s = *m_state;
    // Names are written as they stand: keep them to characters that need no escape.
    bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    if (!plain) s.Throw(kErrBadValue, "set_info", "a name value takes letters and digits only");
    // SetInfo checks the scope and the key and stores the value as text; the entry it has just
    // stored is then marked as a name, so the find below cannot miss.
    SetInfo(key, name);
    std::find_if(s.info.begin(), s.info.end(), [&](const InfoEntry& e) { return e.key == key; })->isName = true;
}

void Kit::BeginPageExt(double width, double height, std::string_view options)
{
    KitState& s = *m_state;
    s.RequireScope({Scope::Document}, "begin_page_ext");
    OptionList::Parse(options, "begin_page_ext").AllowOnly({});
    // The negated tests reject NaN as well as zero and negative sizes; 14400 is the largest side
    // accepted.
    if (!(width > 0) || !(height > 0) || width > 14400 || height > 14400)
        s.Throw(kErrBadValue, "begin_page_ext", "page size out of range");
    OutputPage page;
    page.frame.llx = 0;
    page.frame.lly = 0;
    page.frame.urx = width;
    page.frame.ury = height;
    // Resetting currentFitted lets each new page take one placed input page.
    s.current = std::move(page);
    s.currentFitted = false;
    s.scope = Scope::Page;
}

void Kit::EndPageExt(std::string_view options)
{
    KitState& s = *m_state;
    s.RequireScope({Scope::Page}, "end_page_ext");
    OptionList::Parse(options, "end_page_ext").AllowOnly({});
    // The page moves into the list that end_document writes; current is emptied so that no later
    // call reaches a finished page.
    s.pages.push_back(std::move(*s.current));
    s.current.reset();
    s.scope = Scope::Document;
}

void Kit::FitPdiPage(int page, double x, double y, std::string_view options)
{
    KitState& s = *m_state;
    s.RequireScope({Scope::Page}, "fit_pdi_page");
    InputPage& in = s.PageHandle(page, "fit_pdi_page");
    OptionList list = OptionList::Parse(options, "fit_pdi_page", {"adjustpage"});
    list.AllowOnly({"adjustpage"});
    // Only adjustpage=true at the origin is accepted; any other placement throws.
    if (!list.Bool("adjustpage", false))
        s.Throw(kErrOptionValue, "fit_pdi_page", "only 'adjustpage' placement is offered");
    if (x != 0 || y != 0) s.Throw(kErrOptionValue, "fit_pdi_page", "'adjustpage' places a page at the origin only");
    if (s.currentFitted) s.Throw(kErrScope, "fit_pdi_page", "a page was already placed on this output page");
    // The output page shares the input's document and tree, which keeps them alive after the input
    // page or document is closed. It takes the input page's frame in place of the size given to
    // begin_page_ext.
    s.current->source = in.pdf;
    s.current->sourceTree = in.tree;
    s.current->sourcePage = in.page;
    s.current->frame = in.frame;
    s.currentFitted = true;
}

ContentBuilder& Kit::Page()
{
    m_state->RequireScope({Scope::Page}, "page");
    // Content drawn here belongs to the current page and is written when the document ends.
    return m_state->current->content;
}

PageFrame Kit::CurrentFrame() const
{
    // Reports the frame of the current page: the size from begin_page_ext, or the placed input
    // page's frame once one is fitted.
    m_state->RequireScope({Scope::Page}, "page");
    return m_state->current->frame;
}

int Kit::GetErrnum() const
{
    return m_state->errnum;
}

std::string Kit::GetErrmsg() const
{
    return m_state->errmsg;
}

std::string Kit::GetApiname() const
{
    return m_state->apiname;
}

}  // namespace pdfkit
