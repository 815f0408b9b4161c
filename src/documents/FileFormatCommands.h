#pragma once
#include <QObject>
#include <functional>

class FrameService;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;
class frmProgramming;

// Encodings and line ends of the active document: the menus that reopen or save it with an
// encoding and convert its line ends, and the two status-bar sections that show both and open
// the same menus, and the section that names the .editorconfig it follows. Each command acts on the document `activeDocument` names at the time.
class FileFormatCommands : public QObject
{
public:
    FileFormatCommands(QWidget *frame, std::function<frmProgramming *()> activeDocument);
    // Creates them for the frame's active document and places them: reopen and save after
    // Save As, line ends before the whitespace commands, the sections before the keyboard
    // indicators of the status bar.
    static FileFormatCommands *Register(FrameService &frame);

    QMenu *reopenMenu() const { return m_reopen; }
    QMenu *saveMenu() const { return m_save; }
    QMenu *lineEndMenu() const { return m_lineEnds; }
    QToolButton *encodingSection() const { return m_encodingSection; }
    QToolButton *lineEndSection() const { return m_lineEndSection; }
    // The .editorconfig the active document follows; hidden when none applies.
    QLabel *editorConfigSection() const { return m_editorConfigSection; }
    // The sections follow the active document; hidden without one.
    void Update();
    // The sections' texts, "" while hidden.
    QString EncodingText() const;
    QString LineEndText() const;

private:
    std::function<frmProgramming *()> m_active;
    QMenu *m_reopen = nullptr;
    QMenu *m_save = nullptr;
    QMenu *m_lineEnds = nullptr;
    QToolButton *m_encodingSection = nullptr;
    QToolButton *m_lineEndSection = nullptr;
    QLabel *m_editorConfigSection = nullptr;
};
