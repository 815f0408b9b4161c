#pragma once

class FrameService;

// Adds the editing commands to the frame: the Edit submenus (selection, whitespace, insert), the
// find and bookmark entries of the Search menu, properties, statistics and key coding, their
// toolbar buttons and the quick search band. The Edit, Search, File and Tools menus and the
// standard toolbar must exist.
void RegisterEditingCommands(FrameService &frame);
