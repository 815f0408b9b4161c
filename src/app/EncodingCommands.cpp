// Encodings and line ends: the File menu's reopen and save with an encoding, the Edit menu's
// line-end conversion, and the two status-bar sections that show both and open the same menus.
#include "frmMain.h"

#include "EditControl.h"
#include "ResStrings.h"
#include "TextCodec.h"
#include "frmProgramming.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

namespace {
QMenu *newMenu(QWidget *parent, const char *name, int caption)
{
    auto *m = new QMenu(QString::number(caption), parent);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    return m;
}

QToolButton *sectionButton(QStatusBar *bar, const char *name, int tooltip, QMenu *menu)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setToolTip(QString::number(tooltip));
    b->setMenu(menu);
    // The arrow Qt draws for a button with a menu: the section looks like text, as in the
    // other panels, and opens its menu on a click.
    b->setStyleSheet(QStringLiteral("QToolButton { padding: 0 4px; } QToolButton::menu-indicator { image: none; width: 0; }"));
    return b;
}
}

void frmMain::buildEncodingCommands()
{
    auto onDoc = [this](auto f) { return [this, f] { onDocument(f); }; };

    // File: reopen and save with an encoding, after Save As.
    QMenu *file = menuNamed(QStringLiteral("mnuFile"));
    auto *reopen = newMenu(this, "mnuFileReopenEncoding", 559);
    auto *saveWith = newMenu(this, "mnuFileSaveEncoding", 560);
    auto *reopenGroup = new QActionGroup(reopen);
    auto *saveGroup = new QActionGroup(saveWith);
    for (TextEncoding e : AllTextEncodings()) {
        QAction *r = reopen->addAction(EncodingName(e));
        r->setObjectName(QStringLiteral("mnuFileReopenEncoding%1").arg(int(e)));
        r->setCheckable(true);
        r->setData(int(e));
        reopenGroup->addAction(r);
        connect(r, &QAction::triggered, this, onDoc([e](frmProgramming *d) { d->ReopenWithEncoding(e); }));
        QAction *s = saveWith->addAction(EncodingName(e));
        s->setObjectName(QStringLiteral("mnuFileSaveEncoding%1").arg(int(e)));
        s->setCheckable(true);
        s->setData(int(e));
        saveGroup->addAction(s);
        connect(s, &QAction::triggered, this, onDoc([e](frmProgramming *d) { d->SaveWithEncoding(e); }));
    }
    // The check mark shows the document's encoding; reopening needs a file.
    auto mark = [this](QMenu *menu, bool needsFile) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu, needsFile] {
            const frmProgramming *doc = ActiveDocument();
            for (QAction *a : menu->actions()) {
                a->setChecked(doc && a->data().toInt() == int(doc->txtText->Encoding()));
                a->setEnabled(doc && (!needsFile || !doc->CurFilename().isEmpty()));
            }
        });
    };
    mark(reopen, true);
    mark(saveWith, false);
    QAction *saveAs = actionNamed(QStringLiteral("mnuFileSaveAs"));
    const QList<QAction *> fileEntries = file->actions();
    const qsizetype at = fileEntries.indexOf(saveAs);
    QAction *before = at >= 0 && at + 1 < fileEntries.size() ? fileEntries[at + 1] : nullptr;
    file->insertMenu(before, reopen);
    file->insertMenu(before, saveWith);

    // Edit: convert the line ends.
    QMenu *edit = menuNamed(QStringLiteral("mnuEdit"));
    auto *lineEnds = newMenu(this, "mnuEditLineEnds", 561);
    auto *group = new QActionGroup(lineEnds);
    for (LineEnding e : {LineEnding::CrLf, LineEnding::Lf, LineEnding::Cr}) {
        QAction *a = lineEnds->addAction(LineEndingName(e));
        a->setObjectName(QStringLiteral("mnuEditLineEnds%1").arg(int(e)));
        a->setCheckable(true);
        a->setData(int(e));
        group->addAction(a);
        connect(a, &QAction::triggered, this, onDoc([e](frmProgramming *d) { d->ConvertLineEnds(e); }));
    }
    connect(lineEnds, &QMenu::aboutToShow, this, [this, lineEnds] {
        const frmProgramming *doc = ActiveDocument();
        for (QAction *a : lineEnds->actions())
            a->setChecked(doc && a->data().toInt() == int(doc->txtText->LineEnd()));
    });
    edit->insertMenu(menuNamed(QStringLiteral("mnuEditWhitespace")) ? menuNamed(QStringLiteral("mnuEditWhitespace"))->menuAction()
                                                                      : nullptr,
                     lineEnds);
    m_docOnlyActions << reopen->menuAction() << saveWith->menuAction();

    // Status bar: encoding and line ends, before the keyboard indicators; a click opens the menus.
    auto *encodingMenu = new QMenu(this);
    encodingMenu->addMenu(reopen);
    encodingMenu->addMenu(saveWith);
    QStatusBar *bar = statusBar();
    m_encodingSection = sectionButton(bar, "sbEncoding", 562, encodingMenu);
    m_lineEndSection = sectionButton(bar, "sbLineEnds", 563, lineEnds);
    bar->insertPermanentWidget(3, m_encodingSection);
    bar->insertPermanentWidget(4, m_lineEndSection);
    updateFileFormatPanels();
}

void frmMain::updateFileFormatPanels()
{
    const frmProgramming *doc = ActiveDocument();
    m_encodingSection->setVisible(doc);
    m_lineEndSection->setVisible(doc);
    if (!doc)
        return;
    m_encodingSection->setText(EncodingName(doc->txtText->Encoding()));
    m_lineEndSection->setText(LineEndingName(doc->txtText->LineEnd()));
}

QString frmMain::EncodingSectionText() const
{
    return !m_encodingSection->isHidden() ? m_encodingSection->text() : QString();
}

QString frmMain::LineEndSectionText() const
{
    return !m_lineEndSection->isHidden() ? m_lineEndSection->text() : QString();
}
