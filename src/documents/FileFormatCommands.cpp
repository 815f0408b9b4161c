/*
 * Builds the encoding and line-end menus and the status-bar sections for the active document, and
 * puts them into the frame's menus. Register creates the object with a callback that returns the
 * frame's active document. It then inserts the reopen and save encoding menus after Save As and
 * the line-end menu before the whitespace submenu, and adds three status sections. Menu actions
 * reach the document only when one is active. Check marks are set each time a menu is about to
 * show, while the section texts and visibility change only when Update runs.
 */
#include "FileFormatCommands.h"

#include "CommandRegistration.h"
#include "ResStrings.h"
#include "EditControl.h"
#include "Services.h"
#include "TextCodec.h"
#include "frmProgramming.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {
QMenu *newMenu(QWidget *parent, const char *name, int caption)
{
    auto *m = new QMenu(QString::number(caption), parent);
    m->setObjectName(QLatin1String(name));
    // The menu and its action carry the same name, so a lookup by either object name finds it.
    m->menuAction()->setObjectName(QLatin1String(name));
    return m;
}

QToolButton *sectionButton(QWidget *parent, const char *name, int tooltip, QMenu *menu)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    // InstantPopup opens the menu on any click on the button, not only on an arrow.
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setToolTip(QString::number(tooltip));
    b->setMenu(menu);
    // The arrow Qt draws for a button with a menu: the section looks like text, as in the
    // other panels, and opens its menu on a click.
    b->setStyleSheet(QStringLiteral("QToolButton { padding: 0 4px; } QToolButton::menu-indicator { image: none; width: 0; }"));
    return b;
}
} // namespace

FileFormatCommands *FileFormatCommands::Register(FrameService &frame)
{
    CommandRegistration &reg = frame.Commands();
    // The callback captures the frame by reference, so the frame must outlive this object. The
    // object is parented to the dialog parent widget.
    auto *commands = new FileFormatCommands(frame.DialogParent(), [&frame] { return frame.ActiveDocument(); });
    QMenu *file = reg.Menu(QStringLiteral("mnuFile"));
    const QList<QAction *> fileEntries = file->actions();
    const qsizetype at = fileEntries.indexOf(reg.Action(QStringLiteral("mnuFileSaveAs")));
    // The menus go right after Save As. If Save As is missing or is the last entry, `before` is
    // null and they are appended.
    QAction *before = at >= 0 && at + 1 < fileEntries.size() ? fileEntries[at + 1] : nullptr;
    file->insertMenu(before, commands->reopenMenu());
    file->insertMenu(before, commands->saveMenu());
    QMenu *whitespace = reg.Menu(QStringLiteral("mnuEditWhitespace"));
    // Without a whitespace submenu, the line-end menu is appended to the end of Edit.
    reg.Menu(QStringLiteral("mnuEdit"))->insertMenu(whitespace ? whitespace->menuAction() : nullptr,
                                                   commands->lineEndMenu());
    reg.SetRule(commands->reopenMenu()->menuAction(), EnabledWhen::DocumentActive);
    reg.SetRule(commands->saveMenu()->menuAction(), EnabledWhen::DocumentActive);
    reg.AddStatusSection(commands->encodingSection(), 3);
    reg.AddStatusSection(commands->lineEndSection(), 4);
    reg.AddStatusSection(commands->editorConfigSection(), 5);
    // The first Update makes the sections match the current document as soon as they are added.
    commands->Update();
    return commands;
}

FileFormatCommands::FileFormatCommands(QWidget *frame, std::function<frmProgramming *()> activeDocument)
    : QObject(frame), m_active(std::move(activeDocument))
{
    // The generic wrapper asks for the active document each time an action fires, and skips the
    // action when there is none.
    auto onDoc = [this](auto f) {
        return [this, f] {
            if (frmProgramming *d = m_active())
                f(d);
        };
    };
    m_reopen = newMenu(frame, "mnuFileReopenEncoding", 559);
    m_save = newMenu(frame, "mnuFileSaveEncoding", 560);
    // Each action group makes the checks in its menu exclusive.
    auto *reopenGroup = new QActionGroup(m_reopen);
    auto *saveGroup = new QActionGroup(m_save);
    for (TextEncoding e : AllTextEncodings()) {
        QAction *r = m_reopen->addAction(EncodingName(e));
        // The object-name suffix is the encoding's integer value, the same value stored as the
        // action's data.
        r->setObjectName(QStringLiteral("mnuFileReopenEncoding%1").arg(int(e)));
        r->setCheckable(true);
        r->setData(int(e));
        reopenGroup->addAction(r);
        connect(r, &QAction::triggered, this, onDoc([e](frmProgramming *d) { d->ReopenWithEncoding(e); }));
        QAction *s = m_save->addAction(EncodingName(e));
        s->setObjectName(QStringLiteral("mnuFileSaveEncoding%1").arg(int(e)));
        s->setCheckable(true);
        s->setData(int(e));
        saveGroup->addAction(s);
        connect(s, &QAction::triggered, this, onDoc([e](frmProgramming *d) { d->SaveWithEncoding(e); }));
    }
    // The check mark shows the document's encoding; reopening needs a file.
    auto mark = [this](QMenu *menu, bool needsFile) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu, needsFile] {
            const frmProgramming *doc = m_active();
            for (QAction *a : menu->actions()) {
                a->setChecked(doc && a->data().toInt() == int(doc->txtText->Encoding()));
                // Reopen entries are disabled for a document without a file name. Every entry is
                // unchecked and disabled without a document.
                a->setEnabled(doc && (!needsFile || !doc->CurFilename().isEmpty()));
            }
        });
    };
    mark(m_reopen, true);
    mark(m_save, false);

    m_lineEnds = newMenu(frame, "mnuEditLineEnds", 561);
    auto *group = new QActionGroup(m_lineEnds);
    // The line-end entries appear in the order CR LF, LF, CR.
    for (LineEnding e : {LineEnding::CrLf, LineEnding::Lf, LineEnding::Cr}) {
        QAction *a = m_lineEnds->addAction(LineEndingName(e));
        a->setObjectName(QStringLiteral("mnuEditLineEnds%1").arg(int(e)));
        a->setCheckable(true);
        a->setData(int(e));
        group->addAction(a);
        connect(a, &QAction::triggered, this, onDoc([e](frmProgramming *d) { d->ConvertLineEnds(e); }));
    }
    connect(m_lineEnds, &QMenu::aboutToShow, this, [this] {
        const frmProgramming *doc = m_active();
        for (QAction *a : m_lineEnds->actions())
            a->setChecked(doc && a->data().toInt() == int(doc->txtText->LineEnd()));
    });

    // The encoding section's menu holds both encoding submenus, so a click on the section offers
    // reopen and save.
    auto *encodingMenu = new QMenu(frame);
    encodingMenu->addMenu(m_reopen);
    encodingMenu->addMenu(m_save);
    m_encodingSection = sectionButton(frame, "sbEncoding", 562, encodingMenu);
    m_lineEndSection = sectionButton(frame, "sbLineEnds", 563, m_lineEnds);
    m_editorConfigSection = new QLabel(frame);
    m_editorConfigSection->setObjectName(QStringLiteral("sbEditorConfig"));
    m_editorConfigSection->setContentsMargins(4, 0, 4, 0);
}

void FileFormatCommands::Update()
{
    const frmProgramming *doc = m_active();
    m_encodingSection->setVisible(doc);
    m_lineEndSection->setVisible(doc);
    const bool rules = doc && doc->EditorRules().any();
    m_editorConfigSection->setVisible(rules);
    if (rules) {
        // The nearest file in the section (shortened in the middle), every file and property in the tip.
        const EditorConfigRules &r = doc->EditorRules();
        const QString nearest = r.sources.value(0);
        // The nearest source is shortened in the middle to fit within 260 pixels.
        const QString shown = m_editorConfigSection->fontMetrics().elidedText(nearest, Qt::ElideMiddle, 260);
        m_editorConfigSection->setText(ResStringFormat(355, shown));
        m_editorConfigSection->setToolTip(ResStringFormat(356, r.sources.join(QLatin1Char('\n')), r.properties.join(QLatin1Char('\n'))));
    }
    // Without a document the hidden sections keep their old texts.
    if (!doc)
        return;
    m_encodingSection->setText(EncodingName(doc->txtText->Encoding()));
    m_lineEndSection->setText(LineEndingName(doc->txtText->LineEnd()));
}

QString FileFormatCommands::EncodingText() const
{
    // isHidden is true only when the section was hidden itself, so its text is returned even while
    // the status bar is not shown.
    return !m_encodingSection->isHidden() ? m_encodingSection->text() : QString();
}

QString FileFormatCommands::LineEndText() const
{
    return !m_lineEndSection->isHidden() ? m_lineEndSection->text() : QString();
}
