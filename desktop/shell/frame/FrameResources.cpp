/*
 * Holds the frame's resources as static data: the main menu tree, the shortcut table and two
 * toolbar layouts. They are read only through MainMenu, Accelerators and FindToolbarResource. The
 * menu texts carry "&" mnemonics and, after a tab, the shortcut text to display; the shortcuts
 * that actually fire come from the accelerator table. The positions in the menu and toolbar lists
 * are fixed, because the header's constants point into them.
 */
#include "FrameResources.h"

namespace quorvix {
namespace {

MenuItem Item(const char* text, UINT id)
{
    // A command item: the text is read as Latin-1, and the item has no children.
    return MenuItem{QString::fromLatin1(text), id, {}};
}

MenuItem Separator()
{
    // No text, no id and no children, which is exactly what IsSeparator tests for.
    return MenuItem{};
}

MenuItem Popup(const char* text, std::vector<MenuItem> children)
{
    // Id 0 with children, so IsPopup holds even when the children list is empty, as long as there
    // is text.
    return MenuItem{QString::fromLatin1(text), 0, std::move(children)};
}

std::vector<MenuItem> BuildMainMenu()
{
    // The top-level order File, Edit, View, Tools, Help makes View popup 2. Inside View the
    // indexes run 0 Zoom In, 1 Original Size, 2 Zoom Out, 3 separator, 4 Go to, 5 separator, 6
    // Language, which matches kLanguageItem. The Language popup starts with a single English item.
    return {
        Popup("&File", {Item("&Open...\tCtrl+O", ID_FILE_OPEN),
                        Item("&Save as PDF\tCtrl+S", ID_FILE_SAVE_AS_PDF),
                        Item("&E-Mail", ID_FILE_EMAIL),
                        Separator(),
                        Item("Protect &Document\tAlt+P", ID_PROTECT_DOCUMENT),
                        Item("&Unprotect Document\tAlt+Shift+P", ID_UNPROTECT_DOCUMENT),
                        Separator(),
                        Item("&Validate Signatures\tAlt+V", ID_VALIDATE_SIGNATURES),
                        Separator(),
                        Item("Se&ttings\tCtrl+W", ID_SETTINGS),
                        Separator(),
                        Item("Extra&ct Page Text", ID_EXTRACT_PAGE_TEXT),
                        Item("Ext&ract All Pages Text", ID_EXTRACT_ALL_TEXT),
                        Separator(),
                        Item("View in &Adobe Acrobat", ID_VIEW_IN_ACROBAT),
                        Separator(),
                        Item("Capture Signature to a File", ID_CAPTURE_SIGNATURE_TO_FILE),
                        Item("Load Signature from File", ID_LOAD_SIGNATURE_FROM_FILE),
                        Separator(),
                        Item("&Load Signature Configuration", ID_LOAD_SIGNATURE_CONFIG),
                        Separator(),
                        Item("&Print\tCtrl+P", ID_FILE_PRINT),
                        Separator(),
                        Item("E&xit", ID_APP_EXIT)}),
        Popup("&Edit", {Item("&Copy As &Bitmap\tCtrl+C", ID_COPY_AS_BITMAP), Separator(),
                        Item("&Undo\tCtrl+Z", ID_EDIT_UNDO), Item("&Redo\tCtrl+Y", ID_EDIT_REDO), Separator(),
                        Item("&Find\tCtrl+F", ID_EDIT_FIND), Item("Find &Next\tF3", ID_FIND_NEXT)}),
        Popup(
            "&View",
            {Item("Zoom &In\tCtrl  +", ID_ZOOM_IN), Item("Original &Size\tCtr+1", ID_ZOOM_ORIGINAL),
             Item("Zoom &Out\tCtrl  -", ID_ZOOM_OUT), Separator(),
             Popup("&Go to", {Item("&First Page", ID_GOTO_FIRST_PAGE), Item("P&revious Page", ID_GOTO_PREV_PAGE),
                              Item("&Next Page", ID_GOTO_NEXT_PAGE), Item("&Last Page", ID_GOTO_LAST_PAGE), Separator(),
                              Item("Previous &View", ID_PREVIOUS_VIEW), Item("Next Vie&w", ID_NEXT_VIEW)}),
             Separator(), Popup("&Language", {Item("English", ID_LANGUAGE_FIRST)}), Separator(),
             Item("&Toolbar", ID_VIEW_TOOLBAR), Item("&Editor Bar", ID_VIEW_EDITOR_BAR),
             Item("St&atus Bar", ID_VIEW_STATUS_BAR), Separator(), Item("Custom &Zoom\tCtrl+M", ID_CUSTOM_ZOOM)}),
        Popup("&Tools",
              {Item("&Hand Tool", ID_TOOL_HAND), Item("S&elect Tool", ID_TOOL_SELECT), Item("&Loupe", ID_TOOL_LOUPE),
               Separator(), Item("&Pen", ID_TOOL_PEN), Item("E&raser", ID_TOOL_ERASER), Item("&Text", ID_TOOL_TEXT),
               Item("&Signature", ID_TOOL_SIGNATURE), Item("P&icture", ID_TOOL_PICTURE), Separator(),
               Item("PD&A Input\tF5", ID_PDA_INPUT)}),
        Popup("&Help", {Item("&About Quorvix", ID_APP_ABOUT)}),
    };
}

// Several keys can share one id: Ctrl+C and Ctrl+Insert both copy as a bitmap. F7 runs
// ID_SIGN_NOW, which appears in no menu, only on the Edit Bar.
const Accelerator kAccelerators[] = {
    {QKeySequence(Qt::CTRL | Qt::Key_1), ID_ZOOM_ORIGINAL},
    {QKeySequence(Qt::CTRL | Qt::Key_C), ID_COPY_AS_BITMAP},
    {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_COPY_AS_BITMAP},
    {QKeySequence(Qt::CTRL | Qt::Key_F), ID_EDIT_FIND},
    {QKeySequence(Qt::CTRL | Qt::Key_M), ID_CUSTOM_ZOOM},
    {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
    {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
    {QKeySequence(Qt::ALT | Qt::Key_P), ID_PROTECT_DOCUMENT},
    {QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_P), ID_UNPROTECT_DOCUMENT},
    {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE_AS_PDF},
    {QKeySequence(Qt::ALT | Qt::Key_V), ID_VALIDATE_SIGNATURES},
    // Zoom keys carry no keypad modifier: a keypad key without a shortcut of
    // its own falls back to the main keyboard's one, so one entry serves both
    // and no key event ever matches two entries (an ambiguous match fires
    // nothing). Ctrl+Plus is also what Ctrl+Shift+= resolves to where the
    // platform maps the shifted key; elsewhere it arrives as Ctrl+Shift+Plus.
    {QKeySequence(Qt::CTRL | Qt::Key_Plus), ID_ZOOM_IN},
    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus), ID_ZOOM_IN},
    {QKeySequence(Qt::CTRL | Qt::Key_Equal), ID_ZOOM_IN},
    {QKeySequence(Qt::CTRL | Qt::Key_Minus), ID_ZOOM_OUT},
    {QKeySequence(Qt::Key_F3), ID_FIND_NEXT},
    {QKeySequence(Qt::Key_F5), ID_PDA_INPUT},
    {QKeySequence(Qt::Key_F7), ID_SIGN_NOW},
    {QKeySequence(Qt::CTRL | Qt::Key_W), ID_SETTINGS},
    {QKeySequence(Qt::CTRL | Qt::Key_Y), ID_EDIT_REDO},
    {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
};

// 0 is a separator. The page box replaces entry 20, ID_PAGE_NUMBER_EDIT: counting from
// ID_FILE_OPEN at 0, the fifth separator sits at 19 and the page box follows it, which is why
// kPageBoxItem is 20.
constexpr UINT kMainToolbarItems[] = {
    ID_FILE_OPEN,
    ID_FILE_SAVE_AS_PDF,
    0,
    ID_FILE_EMAIL,
    0,
    ID_SETTINGS,
    0,
    ID_TOOL_SELECT,
    ID_TOOL_HAND,
    ID_TOOL_LOUPE,
    0,
    ID_ZOOM_IN,
    ID_ZOOM_ORIGINAL,
    ID_ZOOM_OUT,
    0,
    ID_GOTO_FIRST_PAGE,
    ID_GOTO_PREV_PAGE,
    ID_GOTO_NEXT_PAGE,
    ID_GOTO_LAST_PAGE,
    0,
    ID_PAGE_NUMBER_EDIT,
    ID_GOTO_PAGE,
    0,
    ID_PREVIOUS_VIEW,
    ID_NEXT_VIEW,
    ID_FILE_PRINT,
    0,
    ID_APP_ABOUT,
};

// The Edit Bar's buttons, with 0 as a separator, in the same form as the main toolbar.
constexpr UINT kEditBarItems[] = {
    ID_ERASE_ALL,
    0,
    ID_TOOL_PEN,
    ID_TOOL_ERASER,
    ID_TOOL_TEXT,
    ID_TOOL_SIGNATURE,
    ID_SIGN_NOW,
    ID_TOOL_PICTURE,
    0,
    ID_EDIT_UNDO,
    ID_EDIT_REDO,
    0,
    ID_TOOL_CANCEL,
};

// Both bars use 24 by 24 pixel images.
const ToolbarResource kMainToolbar{24, 24, kMainToolbarItems};
const ToolbarResource kEditBar{24, 24, kEditBarItems};

}  // namespace

const std::vector<MenuItem>& MainMenu()
{
    // Built once on first call. Later calls return the same vector, so references to it stay
    // valid.
    static const std::vector<MenuItem> menu = BuildMainMenu();
    return menu;
}

std::span<const Accelerator> Accelerators()
{
    // The span covers the whole table, in table order.
    return kAccelerators;
}

// Only these two resource ids are known; any other gives null.
const ToolbarResource* FindToolbarResource(UINT id)
{
    if (id == IDR_MAINFRAME) return &kMainToolbar;
    if (id == IDR_EDIT_BAR) return &kEditBar;
    return nullptr;
}

}  // namespace quorvix
