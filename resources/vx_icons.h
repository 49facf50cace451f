#pragma once
// The program's images (":/icons", ":/res", ":/ui", ...) live in a static library: the
// resource is registered only when something calls this, before the first image is loaded.
void vxInitIcons();
