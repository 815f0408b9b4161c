// Encodings and line ends: the documents library builds the menus and status-bar sections; the
// frame places them after Save As, before the whitespace commands and the keyboard indicators.
#include "frmMain.h"

#include "FileFormatCommands.h"

#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

// Must run after the menus exist, since it looks up mnuFile, mnuEdit and Save As by name. Both
// encoding submenus go in just after Save As: with Save As at index 8 of 10 entries, they go
// before entry 9, reopen first and save after it. If Save As is missing or last, `before` is null
// and they are appended at the end.
void frmMain::buildEncodingCommands()
{
    m_fileFormat = new FileFormatCommands(this, [this] { return ActiveDocument(); });
    QMenu *file = menuNamed(QStringLiteral("mnuFile"));
    const QList<QAction *> fileEntries = file->actions();
    const qsizetype at = fileEntries.indexOf(actionNamed(QStringLiteral("mnuFileSaveAs")));
    QAction *before = at >= 0 && at + 1 < fileEntries.size() ? fileEntries[at + 1] : nullptr;
    file->insertMenu(before, m_fileFormat->reopenMenu());
    file->insertMenu(before, m_fileFormat->saveMenu());
    QMenu *whitespace = menuNamed(QStringLiteral("mnuEditWhitespace"));
    menuNamed(QStringLiteral("mnuEdit"))->insertMenu(whitespace ? whitespace->menuAction() : nullptr,
                                                    m_fileFormat->lineEndMenu());
    // Listed so that SetDocumentCommands enables and disables the two submenus together with Save
    // and Save As.
    m_docOnlyActions << m_fileFormat->reopenMenu()->menuAction() << m_fileFormat->saveMenu()->menuAction();
    statusBar()->insertPermanentWidget(3, m_fileFormat->encodingSection());
    statusBar()->insertPermanentWidget(4, m_fileFormat->lineEndSection());
    // Fills both status sections once, before any document has reported its format.
    updateFileFormatPanels();
}

void frmMain::updateFileFormatPanels() { m_fileFormat->Update(); }

QString frmMain::EncodingSectionText() const { return m_fileFormat->EncodingText(); }

QString frmMain::LineEndSectionText() const { return m_fileFormat->LineEndText(); }
