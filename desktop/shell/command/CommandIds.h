#pragma once
// Command ids of the desktop program. The numbers are those the language files
// and the stored settings refer to (LangId), so they never change.
using UINT = unsigned int;

// Standard commands.
constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_EDIT_FIND = 57636;
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_EDIT_REDO = 57644;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;

// Window ids of the frame's children.
constexpr UINT AFX_IDW_TOOLBAR = 59392;
constexpr UINT AFX_IDW_STATUS_BAR = 59393;
constexpr UINT AFX_IDW_PANE_FIRST = 59648;

// The program's own commands.
constexpr UINT ID_TOOL_HAND = 32770;
constexpr UINT ID_TOOL_LOUPE = 32771;
constexpr UINT ID_GOTO_FIRST_PAGE = 32775;
constexpr UINT ID_GOTO_PREV_PAGE = 32776;
constexpr UINT ID_GOTO_NEXT_PAGE = 32777;
constexpr UINT ID_GOTO_LAST_PAGE = 32778;
constexpr UINT ID_GOTO_PAGE = 32779;
constexpr UINT ID_PAGE_NUMBER_EDIT = 32780;
constexpr UINT ID_ZOOM_ORIGINAL = 32782;
constexpr UINT ID_FILE_EMAIL = 32785;
constexpr UINT ID_VALIDATE_SIGNATURES = 32786;
constexpr UINT ID_ZOOM_IN = 32787;
constexpr UINT ID_ZOOM_OUT = 32788;
constexpr UINT ID_FILE_SAVE_AS_PDF = 32789;
constexpr UINT ID_LOAD_SIGNATURE_CONFIG = 32790;
constexpr UINT ID_PREVIOUS_VIEW = 32791;
constexpr UINT ID_NEXT_VIEW = 32792;
constexpr UINT ID_INDICATOR_PAGE_COUNT = 32793;
constexpr UINT ID_INDICATOR_ZOOM = 32795;
constexpr UINT ID_INDICATOR_PAGE = 32797;
constexpr UINT ID_VIEW_IN_ACROBAT = 32798;
constexpr UINT ID_ERASE_ALL = 32799;
constexpr UINT ID_SETTINGS = 32800;
constexpr UINT ID_TOOL_CANCEL = 32802;
constexpr UINT ID_TOOL_PEN = 32804;
constexpr UINT ID_TOOL_ERASER = 32805;
constexpr UINT ID_EXTRACT_PAGE_TEXT = 32808;
constexpr UINT ID_EXTRACT_ALL_TEXT = 32809;
constexpr UINT ID_FIND_NEXT = 32812;
constexpr UINT ID_TOOL_SELECT = 32813;
constexpr UINT ID_COPY_AS_BITMAP = 32815;
constexpr UINT ID_TOOL_SIGNATURE = 32817;
constexpr UINT ID_TOOL_TEXT = 32818;
constexpr UINT ID_PROTECT_DOCUMENT = 32819;
constexpr UINT ID_UNPROTECT_DOCUMENT = 32820;
constexpr UINT ID_TOOL_PICTURE = 32821;
constexpr UINT ID_PDA_INPUT = 32822;
constexpr UINT ID_SIGN_NOW = 32826;
constexpr UINT ID_CUSTOM_ZOOM = 32827;
constexpr UINT ID_VIEW_EDITOR_BAR = 32828;
constexpr UINT ID_CAPTURE_SIGNATURE_TO_FILE = 32829;
constexpr UINT ID_LOAD_SIGNATURE_FROM_FILE = 32830;

// Language items: English, then one per language file. Only this range is
// handled; a language item beyond it does nothing.
constexpr UINT ID_LANGUAGE_FIRST = 32900;
constexpr UINT ID_LANGUAGE_LAST = 32950;

// Resources.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_EDIT_BAR = 145;
constexpr UINT IDR_MENU_IMAGES = 144;
constexpr UINT IDB_TOOLBAR_NORMAL = 137;
constexpr UINT IDB_TOOLBAR_DISABLED = 140;
constexpr UINT IDB_TOOLBAR_ALPHA = 448;
// The settings tabs' images and the About box's banner.
constexpr UINT IDB_SETTINGS_TABS = 441;
constexpr UINT IDB_ABOUT_BANNER = 283;

// Private events of the main frame.
constexpr int WM_GET_PAGE_NUMBER = 1136;
constexpr int WM_PDA_DATA = 1137;
constexpr int WM_PDA_CLOSED = 1138;

// The frame's one timer: applies the stored language once the event loop runs.
constexpr int IDT_APPLY_LANGUAGE = 1;
