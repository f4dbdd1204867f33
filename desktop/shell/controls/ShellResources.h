#pragma once
// The shell's compiled-in artwork lives in a static library; this makes sure
// it is linked in and registered before anything looks it up.
namespace quorvix {
void InitShellResources();
}
