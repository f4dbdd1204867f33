/*
 * Holds two fixed tables, both searched by command id. The first pairs the language-file keys SS1
 * to SS43 with the command each one replaces text for; the second gives each command's built-in
 * English text. StatusKeys hands out the key table as a span, and LoadStringResource scans the
 * English table in order and converts the first text whose id matches.
 */
#include "CommandTexts.h"

#include <array>

namespace quorvix {
namespace {

// The size 43 must change with the list: more initialisers fail to compile, while fewer leave
// trailing entries with a null key and id 0, which StatusKeys would still hand out.
constexpr std::array<StatusKey, 43> kStatusKeys{{
    {"SS1", AFX_IDS_IDLEMESSAGE},    {"SS2", ID_FILE_OPEN},        {"SS3", ID_FILE_SAVE_AS_PDF},
    {"SS4", ID_FILE_EMAIL},          {"SS5", ID_PROTECT_DOCUMENT}, {"SS6", ID_UNPROTECT_DOCUMENT},
    {"SS7", ID_VALIDATE_SIGNATURES}, {"SS8", ID_SETTINGS},         {"SS9", ID_EXTRACT_PAGE_TEXT},
    {"SS10", ID_EXTRACT_ALL_TEXT},   {"SS11", ID_VIEW_IN_ACROBAT}, {"SS12", ID_LOAD_SIGNATURE_CONFIG},
    {"SS13", ID_FILE_PRINT},         {"SS14", ID_APP_EXIT},        {"SS15", ID_COPY_AS_BITMAP},
    {"SS16", ID_EDIT_UNDO},          {"SS17", ID_EDIT_REDO},       {"SS18", ID_EDIT_FIND},
    {"SS19", ID_FIND_NEXT},          {"SS20", ID_ZOOM_IN},         {"SS21", ID_ZOOM_ORIGINAL},
    {"SS22", ID_ZOOM_OUT},           {"SS23", ID_GOTO_FIRST_PAGE}, {"SS24", ID_GOTO_PREV_PAGE},
    {"SS25", ID_GOTO_NEXT_PAGE},     {"SS26", ID_GOTO_LAST_PAGE},  {"SS27", ID_PREVIOUS_VIEW},
    {"SS28", ID_NEXT_VIEW},          {"SS29", ID_VIEW_TOOLBAR},    {"SS30", ID_VIEW_STATUS_BAR},
    {"SS31", ID_TOOL_HAND},          {"SS32", ID_TOOL_SELECT},     {"SS33", ID_TOOL_LOUPE},
    {"SS34", ID_TOOL_PEN},           {"SS35", ID_TOOL_ERASER},     {"SS36", ID_TOOL_TEXT},
    {"SS37", ID_TOOL_SIGNATURE},     {"SS38", ID_TOOL_PICTURE},    {"SS39", ID_PDA_INPUT},
    {"SS40", ID_APP_ABOUT},          {"SS41", ID_GOTO_PAGE},       {"SS42", ID_ERASE_ALL},
    {"SS43", ID_TOOL_CANCEL},
}};

// One row of the English table. Ids are compared by value, so a window id equal to a command id
// finds that command's text: AFX_IDW_TOOLBAR and ID_VIEW_TOOLBAR are both 59392.
struct StringResource {
    UINT nID;
    // Read as Latin-1. The part before "\n" is the status prompt and the rest is the tool tip, so
    // "Open an existing document\nOpen" gives the prompt "Open an existing document" and the tip
    // "Open".
    const char* text;
};

// The English string table. Its spelling is the program's own and is kept.
constexpr StringResource kStrings[] = {
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_SAVE_AS_PDF, "Save the active document as PDF\nSave as PDF"},
    {ID_FILE_EMAIL, "E-Mail\nE-Mail"},
    {ID_PROTECT_DOCUMENT, "Protect the opened document with password\nProtect Document"},
    {ID_UNPROTECT_DOCUMENT, "Protect the opened document usign the password\nUnprotect Document"},
    {ID_VALIDATE_SIGNATURES, "Validate Signature in PDF\nValidate PDF"},
    {ID_SETTINGS, "Settings\nSettings"},
    {ID_EXTRACT_PAGE_TEXT, "Extract Page Text\nExtract Page Text"},
    {ID_EXTRACT_ALL_TEXT, "Extract Text from All Pages\nExtract Text from All Pages"},
    {ID_LOAD_SIGNATURE_CONFIG, "Load Signature Configuration from XML file\nLoad XML Configuration"},
    {ID_FILE_PRINT, "Prints the active document\nPrint"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_COPY_AS_BITMAP, "Copy As Bitmap\nCopy As Bitmap"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_EDIT_FIND, "Find the specified text\nFind"},
    {ID_FIND_NEXT, "Find the specified text next position\nFind"},
    {ID_ZOOM_IN, "Zoom In\nZoom In"},
    {ID_ZOOM_ORIGINAL, "Original Size\nOriginal Size"},
    {ID_ZOOM_OUT, "Zoom Out\nZoom Out"},
    {ID_GOTO_FIRST_PAGE, "First Page\nFirst Page"},
    {ID_GOTO_PREV_PAGE, "Previous Page\nPrevious Page"},
    {ID_GOTO_NEXT_PAGE, "Next Page\nNext Page"},
    {ID_GOTO_LAST_PAGE, "Last Page\nLast Page"},
    {ID_PREVIOUS_VIEW, "Previous View\nPrevious View"},
    {ID_NEXT_VIEW, "Next View\nNext View"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {ID_TOOL_HAND, "Hand Tool\nHand Tool"},
    {ID_TOOL_SELECT, "Text Selection Tool\nText Selection Tool"},
    {ID_TOOL_LOUPE, "Loupe\nLoupe"},
    {ID_TOOL_PEN, "Pen\nPen"},
    {ID_TOOL_ERASER, "Eraser\nEraser"},
    {ID_TOOL_TEXT, "Insert Text\nText"},
    {ID_TOOL_SIGNATURE, "Insert Signature\nSignature"},
    {ID_TOOL_PICTURE, "Insert Picture\nInsert Picture"},
    {ID_PDA_INPUT, "Insert Signature using PDA\nPDA Input"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_GOTO_PAGE, "Goto Page\nGoto Page"},
    {ID_ERASE_ALL, "Erase All\nErase All"},
    {ID_TOOL_CANCEL, "Cancel\nCancel"},
};

}  // namespace

std::span<const StatusKey> StatusKeys()
{
    // The span views the static array, so it stays valid for the whole run.
    return kStatusKeys;
}

QString LoadStringResource(UINT nID)
{
    // A linear scan over 42 rows, one fewer than the key table: ID_VIEW_IN_ACROBAT, keyed SS11,
    // has no row here and loads empty. If an id appeared twice, only its first text would be
    // returned.
    for (const StringResource& s : kStrings)
        if (s.nID == nID) return QString::fromLatin1(s.text);
    // An empty result cannot be told apart from a present but empty text, though no row here is
    // empty.
    return {};
}

}  // namespace quorvix
