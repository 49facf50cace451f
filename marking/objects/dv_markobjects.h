#pragma once
// Start-up of the marking objects: their icons and the services the document model reaches
// through its hooks. The native filter calls install() before it builds or writes such
// entities; the program calls it at start. Calling it again does nothing.

namespace DV_MarkObjects {
void install();
} // namespace DV_MarkObjects
