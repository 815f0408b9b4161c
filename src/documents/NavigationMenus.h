#pragma once

class EditControl;
class FrameService;

// View > Folding (fold and unfold the block, all, to a level), Edit > Carets (carets above and
// below, next and all occurrences, one caret) and View > Split. They act on the view of the
// active document that has the focus.
void RegisterNavigationMenus(FrameService &frame);
// A command that works on one selection only: with several, says so in the status bar and
// returns true (the command then does nothing).
bool RefuseSeveralSelections(FrameService &frame, EditControl *control);
