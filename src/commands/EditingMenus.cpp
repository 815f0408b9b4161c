// The menu entries, toolbar buttons and the quick search band of the editing commands, wired to
// DocumentCommands and to the line commands of the active document window.
#include "EditingMenus.h"

#include "CommandRegistration.h"
#include "Documents.h"
#include "DocumentCommands.h"
#include "EditControl.h"
#include "ResStrings.h"
#include "Services.h"
#include "NavigationMenus.h"
#include "frmProgramming.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

namespace {
// The action's text is the caption number written in decimal, and its object name is name. The
// empty default key sequence leaves the shortcut unset.
QAction *newAction(QObject *parent, const char *name, int caption, const QKeySequence &keys = {})
{
    auto *a = new QAction(QString::number(caption), parent);
    a->setObjectName(QLatin1String(name));
    if (!keys.isEmpty())
        a->setShortcut(keys);
    return a;
}

// Gives the menu and its menu action the same object name, so either object carries name.
QMenu *newMenu(QWidget *parent, const char *name, int caption)
{
    auto *m = new QMenu(QString::number(caption), parent);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    return m;
}

// A magnifying glass for Find when the icon theme has no "edit-find".
QIcon magnifier()
{
    // Draws a 12-pixel lens at (3,3), centred at (9,9), on a transparent 24 by 24 pixmap. A
    // round-capped handle runs from (14.5,14.5) to (20.5,20.5) at the lens's lower right.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2.5));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QRectF(3, 3, 12, 12));
    p.setPen(QPen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
    return QIcon(pm);
}

// The entry that follows `a` in `menu`, or nullptr at the end.
QAction *after(QMenu *menu, QAction *a)
{
    // With entries A, B and C, after(B) is C and after(C) is nullptr. An a not in the menu also
    // gives nullptr, and insertAction then appends at the end.
    const QList<QAction *> list = menu->actions();
    const qsizetype i = list.indexOf(a);
    return i >= 0 && i + 1 < list.size() ? list[i + 1] : nullptr;
}
} // namespace

// Builds one DocumentCommands for the frame and wires new Edit, Search, File and Tools entries,
// toolbar buttons and the quick search band to it or to the active document window. Each handler
// looks up the active document when it fires, not at registration.
void RegisterEditingCommands(FrameService &frame)
{
    CommandRegistration &reg = frame.Commands();
    QWidget *owner = frame.DialogParent();
    auto actionNamed = [&reg](const QString &name) { return reg.Action(name); };
    auto menuNamed = [&reg](const QString &name) { return reg.Menu(name); };
    // Runs f only when a document window is active. With none open, the commands built on it do
    // nothing.
    auto onDocument = [&frame](const std::function<void(frmProgramming *)> &f) {
        if (frmProgramming *d = frame.ActiveDocument())
            f(d);
    };

    // The context gives DocumentCommands its access to the frame as callbacks. They capture frame
    // by reference, so the FrameService must outlive cmds.
    CommandContext ctx;
    ctx.activeDocument = [&frame] { return frame.ActiveDocument(); };
    ctx.owner = owner;
    ctx.openFile = [&frame](const QString &path) { frame.docs().OpenNewFile(path); };
    // Web addresses open in a browser window (the desktop's browser when there are none).
    ctx.showUrl = [](const QString &url) {
        if (Services::web)
            Services::web->ShowURLInBrowser(url);
        else
            QDesktopServices::openUrl(QUrl(url));
    };
    ctx.statusMessage = [&frame](const QString &text) { frame.TimedStatusMsg(text, 0); };
    // cmds is parented to the dialog owner. It is the context object of every connection below, so
    // those connections end when it is deleted.
    auto *cmds = new DocumentCommands(std::move(ctx), owner);

    // These commands are made for one selection: with several carets they say so instead of
    // acting on the main selection only.
    // In a split document they act on the view that has the focus.
    auto single = [&frame](std::function<void()> f) {
        // With no active document, f runs directly. doc and guarded then do nothing through
        // onDocument. Otherwise f runs inside RunOnActiveView, and only when
        // RefuseSeveralSelections returns false.
        return [&frame, f = std::move(f)] {
            frmProgramming *d = frame.ActiveDocument();
            if (!d)
                f();
            else
                d->RunOnActiveView([&frame, &f, d] {
                    if (!RefuseSeveralSelections(frame, d->txtText))
                        f();
                });
        };
    };
    // Binds a member of frmProgramming that is called on whichever document is active when the
    // action fires.
    auto doc = [onDocument, single](void (frmProgramming::*member)()) {
        return single([onDocument, member] { onDocument([member](frmProgramming *d) { (d->*member)(); }); });
    };
    // Binds a member of the one DocumentCommands object. These members check for a document
    // themselves.
    auto cmd = [cmds, single](void (DocumentCommands::*member)()) { return single([cmds, member] { (cmds->*member)(); }); };
    // Binds a numbered editor command that goes through ExecuteCmd of the active document.
    auto guarded = [onDocument, single](int command) {
        return single([onDocument, command] { onDocument([command](frmProgramming *d) { d->ExecuteCmd(command); }); });
    };

    // --- Edit ------------------------------------------------------------------------------
    QMenu *edit = menuNamed(QStringLiteral("mnuEdit"));
    // Append to clipboard goes just before Delete. If mnuEditDelete is not found, the null anchor
    // appends it at the end of Edit.
    auto *appendCb = newAction(edit, "mnuEditAppendToCB", 650);
    QObject::connect(appendCb, &QAction::triggered, cmds, cmd(&DocumentCommands::AppendToClipboard));
    edit->insertAction(actionNamed(QStringLiteral("mnuEditDelete")), appendCb);

    // The anchor for everything added to Edit below: the three submenus, the jump entry and a
    // separator all land above the delete line entry.
    QAction *beforeLineCmds = actionNamed(QStringLiteral("mnuEditDelLine"));
    auto *selection = newMenu(edit, "mnuEditSelection", 195);
    // Each row is a caption number and a wrapped command. The loop below adds the rows in table
    // order.
    const struct { const char *name; int caption; std::function<void()> run; } selectionEntries[] = {
        {"mnuProgComment", 187, doc(&frmProgramming::Comment)},
        {"mnuProgUncomment", 188, doc(&frmProgramming::Uncomment)},
        {"mnuEditQuote", 663, cmd(&DocumentCommands::Quote)},
        {"mnuUCase", 159, cmd(&DocumentCommands::UpperCase)},
        {"mnuLCase", 160, cmd(&DocumentCommands::LowerCase)},
        {"mnuEditAddToLine", 689, cmd(&DocumentCommands::AddTextToLines)},
        {"mnuEditSortLines", 662, doc(&frmProgramming::SortLines)},
    };
    for (const auto &e : selectionEntries) {
        QAction *a = newAction(selection, e.name, e.caption);
        QObject::connect(a, &QAction::triggered, cmds, e.run);
        selection->addAction(a);
    }

    auto *whitespace = newMenu(edit, "mnuEditWhitespace", 164);
    // These rows carry numbered editor commands that run through guarded, not members.
    const struct { const char *name; int caption; int command; } whitespaceEntries[] = {
        {"mnuEditWhitespaceTabsToSpaces", 165, 126}, {"mnuEditWhitespaceSpacesToTabs", 166, 130},
        {"mnuEditWhitespaceIndentBlock", 167, 163}, {"mnuWhitespaceOutdentBlock", 168, 127},
    };
    for (const auto &e : whitespaceEntries) {
        QAction *a = newAction(whitespace, e.name, e.caption);
        QObject::connect(a, &QAction::triggered, cmds, guarded(e.command));
        whitespace->addAction(a);
    }
    // Strip is added after the loop, so it is the last whitespace entry.
    QAction *strip = newAction(whitespace, "mnuEditWhitespaceRemoveBlankSpace", 169);
    QObject::connect(strip, &QAction::triggered, cmds, doc(&frmProgramming::StripBlankFromLineEnd));
    whitespace->addAction(strip);

    auto *insert = newMenu(edit, "mnuInsert", 137);
    // Only the special character entry has a shortcut, Ctrl+F7. The other rows pass an empty
    // sequence, which newAction skips.
    const struct { const char *name; int caption; QKeySequence keys; std::function<void()> run; } insertEntries[] = {
        {"mnuEditSpecialChar", 138, QKeySequence(Qt::CTRL | Qt::Key_F7), cmd(&DocumentCommands::ShowSpecialCharacters)},
        {"mnuEditPasteSpecial", 139, {}, cmd(&DocumentCommands::InsertFileContent)},
        {"mnuEditInsertFilename", 694, {}, cmd(&DocumentCommands::InsertFileName)},
        {"mnuSpecialsDate", 141, {}, cmd(&DocumentCommands::InsertDate)},
        {"mnuSpecialsTime", 142, {}, cmd(&DocumentCommands::InsertTime)},
        {"mnuInsertDateTime", 143, {}, cmd(&DocumentCommands::InsertDateTime)},
        {"mnuEditInsertRestOfPrevLine", 691, {}, doc(&frmProgramming::CompleteLine)},
    };
    for (const auto &e : insertEntries) {
        QAction *a = newAction(insert, e.name, e.caption, e.keys);
        QObject::connect(a, &QAction::triggered, cmds, e.run);
        insert->addAction(a);
    }
    // The phrase entry and its separator exist but are never shown.
    insert->addSeparator()->setVisible(false);
    QAction *phrase = newAction(insert, "mnuInsertPhrase", 140);
    phrase->setVisible(false);
    insert->addAction(phrase);

    // Everything is inserted before the same anchor, so it appears in call order: Selection,
    // Whitespace, Insert, Jump, then the separator.
    edit->insertMenu(beforeLineCmds, selection);
    edit->insertMenu(beforeLineCmds, whitespace);
    edit->insertMenu(beforeLineCmds, insert);
    auto *jump = newAction(edit, "mnuEditJumpToSelFile", 690);
    QObject::connect(jump, &QAction::triggered, cmds, cmd(&DocumentCommands::JumpToSelFile));
    edit->insertAction(beforeLineCmds, jump);
    edit->insertSeparator(beforeLineCmds);

    // --- Search ----------------------------------------------------------------------------
    QMenu *search = menuNamed(QStringLiteral("mnuSearch"));
    // Inserting each entry before the first bookmark entry keeps the loop order. This gives Find,
    // Find next, Find previous, Replace, Incremental and Go to line, then Match and a separator
    // above the bookmarks.
    QAction *firstMark = actionNamed(QStringLiteral("mnuToggleBookmark"));
    auto *find = newAction(search, "mnuEditFind", 129, QKeySequence(Qt::CTRL | Qt::Key_F));
    // Find, Replace and Go to line open one dialog on pages 0, 1 and 2. Only pages 0 and 1 take
    // the selected text as the find text.
    QObject::connect(find, &QAction::triggered, cmds, [cmds] { cmds->ShowFind(0); });
    auto *next = newAction(search, "mnuEditFindNext0", 130, QKeySequence(Qt::Key_F3));
    // false searches forward and true backward, from the focused view's caret.
    QObject::connect(next, &QAction::triggered, cmds, [cmds] { cmds->FindNext(false); });
    auto *previous = newAction(search, "mnuEditFindNext1", 692, QKeySequence(Qt::SHIFT | Qt::Key_F3));
    QObject::connect(previous, &QAction::triggered, cmds, [cmds] { cmds->FindNext(true); });
    auto *replace = newAction(search, "mnuEditReplace", 131, QKeySequence(Qt::CTRL | Qt::Key_H));
    QObject::connect(replace, &QAction::triggered, cmds, [cmds] { cmds->ShowFind(1); });
    auto *incremental = newAction(search, "mnuIncremental", 193, QKeySequence(Qt::CTRL | Qt::Key_I));
    QObject::connect(incremental, &QAction::triggered, cmds, cmd(&DocumentCommands::IncrementalSearch));
    auto *gotoLine = newAction(search, "mnuGotoLine", 196, QKeySequence(Qt::CTRL | Qt::Key_G));
    QObject::connect(gotoLine, &QAction::triggered, cmds, [cmds] { cmds->ShowFind(2); });
    for (QAction *a : {find, next, previous, replace, incremental, gotoLine})
        search->insertAction(firstMark, a);
    auto *match = newMenu(search, "mnuEditMatch", 132);
    auto *matchCase = newAction(match, "mnuEditMatchCase", 133);
    // true counts case-sensitively and false ignores case. The entry caption does not decide this.
    QObject::connect(matchCase, &QAction::triggered, cmds, [cmds] { cmds->CountMatches(true); });
    auto *matchNormal = newAction(match, "mnuEditMatchNormal", 134);
    QObject::connect(matchNormal, &QAction::triggered, cmds, [cmds] { cmds->CountMatches(false); });
    match->addAction(matchCase);
    match->addAction(matchNormal);
    search->insertMenu(firstMark, match);
    search->insertSeparator(firstMark);
    // The bookmark entries get their margin rules: toggling shows the margin, clearing hides it.
    const struct { const char *name; void (DocumentCommands::*run)(); } marks[] = {
        {"mnuToggleBookmark", &DocumentCommands::ToggleBookmark},
        {"mnuSearchNextMark", &DocumentCommands::NextBookmark},
        {"mnuSearchPreviousMark", &DocumentCommands::PreviousBookmark},
        {"mnuClearMarks", &DocumentCommands::ClearBookmarks},
    };
    for (const auto &m : marks)
        if (QAction *a = actionNamed(QLatin1String(m.name))) {
            // Removes every handler already connected to triggered, so only the DocumentCommands
            // handler below runs. Entries that are not found are skipped.
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            QObject::connect(a, &QAction::triggered, cmds, cmd(m.run));
        }

    // --- File and Tools --------------------------------------------------------------------
    QMenu *file = menuNamed(QStringLiteral("mnuFile"));
    auto *properties = newAction(file, "mnuFileProperties", 112);
    QObject::connect(properties, &QAction::triggered, cmds, cmd(&DocumentCommands::ShowProperties));
    // Properties goes right after Save As. If Save As is last or not found, after gives nullptr
    // and the entry is appended.
    file->insertAction(after(file, actionNamed(QStringLiteral("mnuFileSaveAs"))), properties);

    QMenu *tools = menuNamed(QStringLiteral("mnuSpecials"));
    QAction *repeat = actionNamed(QStringLiteral("mnuToolRepeatCmd"));
    auto *statistics = newAction(tools, "mnuToolsStatistics", 189);
    // Statistics runs the same ShowProperties command as File > Properties.
    QObject::connect(statistics, &QAction::triggered, cmds, cmd(&DocumentCommands::ShowProperties));
    tools->insertAction(repeat, statistics);
    auto *coding = newMenu(tools, "mnuSpecialCoding", 153);
    auto *encode = newAction(coding, "Encode", 191);
    QObject::connect(encode, &QAction::triggered, cmds, cmd(&DocumentCommands::Encode));
    auto *decode = newAction(coding, "Decode", 192);
    QObject::connect(decode, &QAction::triggered, cmds, cmd(&DocumentCommands::Decode));
    coding->addAction(encode);
    coding->addAction(decode);
    tools->insertMenu(repeat, coding);

    // --- Toolbar: Properties after Save, Find before Undo ----------------------------------
    QToolBar *btToolbar = reg.ToolBar(QStringLiteral("btToolbar"));
    // Each button is a separate action with no text whose triggered signal triggers the menu
    // action. Button and menu entry therefore share one handler. The theme icon is used when the
    // theme has one, otherwise the fallback.
    auto button = [btToolbar](int tag, const char *icon, const QIcon &fallback, QAction *target) {
        auto *a = new QAction(QIcon::fromTheme(QLatin1String(icon), fallback), QString(), btToolbar);
        // The btToolbar_<tag> name follows the pattern of the existing Save and Undo buttons
        // looked up below.
        a->setObjectName(QStringLiteral("btToolbar_%1").arg(tag));
        a->setProperty(UiTag::Tag, QString::number(tag));
        QObject::connect(a, &QAction::triggered, target, &QAction::trigger);
        return a;
    };
    QAction *propsButton = button(203, "document-properties",
                                  QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation), properties);
    QAction *findButton = button(208, "edit-find", magnifier(), find);
    QAction *saveButton = actionNamed(QStringLiteral("btToolbar_202"));
    QAction *undoButton = actionNamed(QStringLiteral("btToolbar_209"));
    const QList<QAction *> buttons = btToolbar->actions();
    const qsizetype saveAt = buttons.indexOf(saveButton);
    // This uses the same next-entry rule as after(): if Save is the last button or is absent, the
    // Properties button is appended.
    btToolbar->insertAction(saveAt >= 0 && saveAt + 1 < buttons.size() ? buttons[saveAt + 1] : nullptr, propsButton);
    btToolbar->insertAction(undoButton, findButton);
    // The separator is inserted before Undo, so it sits between the new Find button and Undo.
    btToolbar->insertSeparator(undoButton);

    // --- Quick search band -----------------------------------------------------------------
    QToolBar *band = reg.AddToolBar(QStringLiteral("tbQuicksearch"), ResString(217));
    QLineEdit *box = cmds->CreateQuickSearchBox(band);
    // The box stays between 160 and 260 pixels wide, whatever room the band has.
    box->setMinimumWidth(160);
    box->setMaximumWidth(260);
    band->addWidget(box);

    // Entries that need a document. A sentinel among them, in no menu, tells the find dialog
    // and the quick search box when the document commands go on and off (an invisible action
    // could never be enabled).
    for (QAction *a : {replace, match->menuAction(), actionNamed(QStringLiteral("mnuEditSpecialChar")), properties,
                       statistics, coding->menuAction(), propsButton, findButton})
        reg.SetRule(a, EnabledWhen::DocumentActive);
    // The sentinel is parented to cmds and added to no menu or toolbar, so it is never shown.
    // Visible or not, its enabled state still follows the rule.
    auto *sentinel = new QAction(cmds);
    sentinel->setObjectName(QStringLiteral("DocumentCommandsState"));
    sentinel->setEnabled(false);
    // Sets the matching off state before connecting, because enabledChanged reports only later
    // changes of the disabled sentinel.
    cmds->SetDocumentCommands(false);
    QObject::connect(sentinel, &QAction::enabledChanged, cmds, &DocumentCommands::SetDocumentCommands);
    reg.SetRule(sentinel, EnabledWhen::DocumentActive);
}
