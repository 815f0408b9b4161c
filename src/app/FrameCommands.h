#pragma once

class CommandRegistry;
class WindowSwitcher;
class frmMain;

// The commands and keys that make the frame behave as Linux users expect: closing, quitting,
// zoom, toggling comments and moving between the windows.
void RegisterFrameCommands(frmMain *frame, CommandRegistry &registry, WindowSwitcher *switcher);
