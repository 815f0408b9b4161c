#pragma once
#include <QObject>
#include <QPointer>

class FrameService;
class QAction;
class QMenu;
class QToolButton;
class SpellCheckView;

// Spelling of the active document: Tools > Spelling switches it, Tools > Spelling Language and
// the status-bar section choose the document's dictionary (the section shows it, or that
// spelling is off, and opens the same choices).
class SpellingCommands : public QObject
{
public:
    // Adds the entries to the Tools menu and the section to the status bar.
    static SpellingCommands *Register(FrameService &frame);
    // The entries and the section follow the active document; the section hides without one.
    void Update();
    QToolButton *section() const { return m_section; }
    QAction *toggle() const { return m_toggle; }
    QMenu *languageMenu() const { return m_languages; }

private:
    explicit SpellingCommands(FrameService &frame);
    SpellCheckView *active() const;
    void fillLanguages();

    FrameService &m_frame;
    QAction *m_toggle = nullptr;
    QMenu *m_languages = nullptr;
    QToolButton *m_section = nullptr;
    QPointer<SpellCheckView> m_followed;
};
