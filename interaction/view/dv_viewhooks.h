#pragma once
// Installs the painter and view services the engine's entities draw through. Called by
// every graphic view and painter constructor, so the hooks are in place whenever anything
// can be drawn; repeated calls are harmless.

namespace DV_ViewHooks {
void install();
}
