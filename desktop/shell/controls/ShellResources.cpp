/*
 * The function-local static makes the registration run once, on the first call.
 */
#include "ShellResources.h"

#include <QtGlobal>

static void RegisterArtwork()
{
    Q_INIT_RESOURCE(quorvix_artwork);
}

namespace quorvix {

void InitShellResources()
{
    static const bool done = (RegisterArtwork(), true);
    (void)done;
}

}  // namespace quorvix
