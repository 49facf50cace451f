#include "resources/vx_icons.h"

#include <QtGlobal>

// Outside any namespace: the macro declares the resource's own function.
static void registerIconResource() { Q_INIT_RESOURCE(vx_icons); }

void vxInitIcons() {
    static const bool done = (registerIconResource(), true);
    Q_UNUSED(done);
}
