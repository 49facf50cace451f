#pragma once
// The commands every running program answers, registered once with the controller.

class ParsController;

void registerBuiltinCommands(ParsController* controller);
