#pragma once
// The main frame's resource set: its menu, accelerators and toolbar layouts.
#include "CommandIds.h"

#include <QKeySequence>
#include <QString>

#include <span>
#include <vector>

namespace quorvix {

// One menu item: a command (nID != 0), a separator (nID == 0 and no
// children) or a popup (children).
struct MenuItem {
    QString text;
    UINT nID = 0;
    std::vector<MenuItem> children;

    bool IsSeparator() const { return nID == 0 && children.empty() && text.isEmpty(); }
    bool IsPopup() const { return !children.empty() || (nID == 0 && !text.isEmpty()); }
};

// The menu bar of resource 128: five popups with the English texts.
const std::vector<MenuItem>& MainMenu();

// Where the "Language" popup sits: popup 2 ("View"), item 6.
constexpr int kViewPopup = 2;
constexpr int kLanguageItem = 6;

struct Accelerator {
    QKeySequence keys;
    UINT nID;
};
std::span<const Accelerator> Accelerators();

// Toolbar layouts: command ids, 0 for a separator.
struct ToolbarResource {
    int imageWidth;
    int imageHeight;
    std::span<const UINT> items;
};
// 128: the main toolbar; 145: the "Edit Bar". Null for any other id.
const ToolbarResource* FindToolbarResource(UINT id);

// The main toolbar's item that becomes the page box.
constexpr int kPageBoxItem = 20;
constexpr int kPageBoxWidth = 30;

}  // namespace quorvix
