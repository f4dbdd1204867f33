#pragma once
// The pad program's icon, drawn in code so the program needs no file beside it.
#include <QIcon>

// The program icon's resource id.
constexpr int IDR_MAINFRAME = 129;

// The icon of a resource id, with its small (16 x 16) and large (32 x 32)
// images; a null icon for an unknown id.
QIcon LoadPadIcon(int id);
