#pragma once

class FrameService;

// The entries of the Edit, Search, View and Tools menus that act on the active document window
// itself: undo and redo, the clipboard, smart selection, delete line and match brace, the
// bookmarks, scrolling, the focus, zoom, repeat and New Window. The frame's menus must exist (View with its
// own entries up to "show hidden characters"); each entry does nothing without a document.
void RegisterDocumentMenus(FrameService &frame);
