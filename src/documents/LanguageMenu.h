#pragma once
#include <QObject>
#include <QString>

class FrameService;
class QComboBox;
class QMenu;

// The language of the active document: the Developer menu (a heading, then one entry per
// language definition) and the language box of the View toolbar. Choosing either sets the
// active document's language; both show the language of the document that becomes active.
class LanguageMenu : public QObject
{
public:
    // `menu` is the frame's empty Developer menu; the box goes at the end of `toolbarName`.
    LanguageMenu(FrameService &frame, QMenu *menu, const QString &toolbarName);

    // Adds the languages of the language folder (once, at start).
    void Load();
    // Sets the active document's language by its caption ("(none)" clears it) and shows it.
    void Choose(const QString &caption);
    // Checks `name` in the menu and shows it in the box; both become usable.
    void Mark(const QString &name);
    // Switches the entries and the box on and off with the document commands; `uncheck` also
    // clears the check mark (no document is active).
    void SetEnabled(bool on, bool uncheck = false);

private:
    FrameService &m_frame;
    QMenu *m_menu;
    QComboBox *m_box;
};
