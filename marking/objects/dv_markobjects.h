#pragma once
// Start-up of the marking objects: their icons and the services the document model reaches
// through its hooks. The program calls install() at start; the steps, the spiral and the native
// filter call it too before they need it. Calling it again does nothing.

namespace DV_MarkObjects {
void install();
} // namespace DV_MarkObjects
