// Keys as a user presses them on the running program: menu shortcuts, the keys the frame adds,
// the window switcher, and the windows' frames and titles.
#include "Documents.h"
#include "EditControl.h"
#include "LanguageScheme.h"
#include "LoadSettings.h"
#include "AppFolder.h"
#include "ResStrings.h"
#include "RunningProgram.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
class KeysTest : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        LanguageScheme c;
        c.LineCommentMarkers = QStringLiteral("//");
        EditControlGlobals::RegisterScheme(QStringLiteral("TestC"), c);
    }
    void activate()
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    frmProgramming *active() const { return w->ActiveDocument(); }
    // The key as typed into the active document; a held Ctrl is let go afterwards.
    void press(const QKeySequence &keys)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keySequence(target, keys);
        settle();
        QTest::keyRelease(w.get(), Qt::Key_Control);
        settle();
    }
    void press(QKeyCombination key) { press(QKeySequence(key)); }
    QStringList captions() const
    {
        QStringList list;
        for (frmProgramming *d : documents())
            list << d->CurFilename();
        return list;
    }
};

// What a command may change, taken from the outside.
struct Snapshot {
    bool ended = false;
    int documents = 0;
    int activeIndex = -1;
    QStringList texts;
    SelRange selection;
    double zoom = 0;
    QList<int> bookmarks;
    QString clipboard;
    QStringList windows; // visible windows besides the frame, with the find dialog's page
    QStringList modal;   // modal windows that opened
    int prompts = 0;
    bool operator==(const Snapshot &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Snapshot &s)
{
    return os << "ended " << s.ended << " docs " << s.documents << " active " << s.activeIndex << " texts "
              << s.texts.join(QStringLiteral("|")).replace(QLatin1Char('\n'), QLatin1Char('/')).toStdString() << " sel " << s.selection.StartLineNo << ','
              << s.selection.StartColNo << '-' << s.selection.EndLineNo << ',' << s.selection.EndColNo << " zoom "
              << s.zoom << " marks " << s.bookmarks.size() << " clip " << s.clipboard.toStdString() << " windows "
              << s.windows.join(QStringLiteral(",")).toStdString() << " modal "
              << s.modal.join(QStringLiteral(",")).toStdString() << " prompts " << s.prompts;
}
} // namespace

// Every entry that shows a key does with that key what it does when chosen, on the same
// document: the control's own key map never contradicts the menus.
TEST_F(KeysTest, EveryKeyShownInAMenuDoesWhatItsEntryDoes)
{
    start();
    struct Entry { QString name; QKeySequence keys; };
    QList<Entry> entries;
    std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (a->menu()) {
                walk(a->menu());
                continue;
            }
            QList<QKeySequence> keys = a->shortcuts();
            const qsizetype tab = a->text().indexOf(QLatin1Char('\t'));
            if (tab >= 0)
                keys << QKeySequence::fromString(a->text().mid(tab + 1), QKeySequence::NativeText);
            for (const QKeySequence &k : keys)
                if (!k.isEmpty())
                    entries.append({a->objectName(), k});
        }
    };
    for (QAction *top : w->menuBar()->actions())
        if (top->menu())
            walk(top->menu());
    ASSERT_GE(entries.size(), 30);

    QStringList modal;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            modal << m->objectName();
            m->close();
        }
    });
    closer.start();

    // Two documents, the first active, with text, a selection inside a word, one bookmark and an
    // undo step; both unchanged, so closing asks nothing.
    auto fixture = [&] {
        if (!w || w->Ended())
            start();
        for (frmProgramming *d : documents())
            d->SetChanged(false);
        w->CloseAll();
        settle();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != w.get() && top->isVisible())
                top->hide();
        frmProgramming *a = w->docs().LoadNewDoc();
        frmProgramming *b = w->docs().LoadNewDoc();
        b->txtText->SetText(QStringLiteral("second\n"));
        a->SetLanguage(QStringLiteral("TestC"));
        a->txtText->SetText(QStringLiteral("alpha (beta)\n  gamma delta\nepsilon\n"));
        a->txtText->SetSel({1, 3, 1, 5}, true);
        a->txtText->ExecuteCmd(204);
        for (frmProgramming *d : {a, b}) {
            d->txtText->FindText = QStringLiteral("a");
            d->SetChanged(false);
        }
        w->ActivateChild(b);
        w->ActivateChild(a);
        QApplication::clipboard()->setText(QStringLiteral("clip"));
        if (auto *quick = w->findChild<QLineEdit *>(QStringLiteral("txtQuicksearch")))
            quick->setText(ResString(218));
        prompts.messages.clear();
        prompts.openAsked = prompts.saveAsked = 0;
        modal.clear();
        settle();
        activate();
        a->txtText->setFocus();
        settle();
    };
    auto snapshot = [&] {
        settle();
        Snapshot s;
        s.ended = w->Ended();
        const QList<frmProgramming *> docs = documents();
        s.documents = int(docs.size());
        s.activeIndex = int(docs.indexOf(active()));
        for (frmProgramming *d : docs)
            s.texts << d->txtText->Text();
        if (frmProgramming *d = active()) {
            s.selection = d->txtText->GetSel(false);
            s.zoom = d->txtText->FontSize();
            for (int line = 0; line < d->txtText->LineCount(); ++line)
                if (d->txtText->HasBookmark(line))
                    s.bookmarks << line;
        }
        s.clipboard = QApplication::clipboard()->text();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != w.get() && top->isVisible() && !top->objectName().isEmpty()) {
                QString name = top->objectName();
                if (auto *pages = top->findChild<QTabBar *>(QStringLiteral("tbsPages")))
                    name += QString::number(pages->currentIndex());
                s.windows << name;
            }
        s.windows.sort();
        s.modal = modal;
        s.prompts = int(prompts.messages.size()) + prompts.openAsked + prompts.saveAsked;
        return s;
    };

    for (const Entry &e : entries) {
        SCOPED_TRACE((e.name + QLatin1Char(' ') + e.keys.toString()).toStdString());
        fixture();
        w->actionNamed(e.name)->trigger();
        const Snapshot chosen = snapshot();
        fixture();
        press(e.keys);
        const Snapshot typed = snapshot();
        EXPECT_EQ(typed, chosen);
    }
}

TEST_F(KeysTest, CtrlDDeletesTheLineAsTheMenuSays)
{
    start();
    frmProgramming *doc = documents().first();
    doc->txtText->SetText("one\ntwo\nthree\n");
    doc->txtText->SetSel({1, 1, 1, 1}, true);
    activate();
    doc->txtText->setFocus();
    press(Qt::CTRL | Qt::Key_D);
    EXPECT_EQ(doc->txtText->Text(), "one\nthree\n");
}

// Combinations with Ctrl or Alt never type into the document; after one, typing goes on where
// the caret was.
TEST_F(KeysTest, CtrlAndAltCombinationsTypeNothing)
{
    start();
    frmProgramming *doc = documents().first();
    activate();
    const QList<QKeyCombination> combos = {
        Qt::CTRL | Qt::Key_1,         Qt::CTRL | Qt::Key_9,        Qt::CTRL | Qt::Key_Comma,
        Qt::CTRL | Qt::Key_Semicolon, Qt::CTRL | Qt::Key_BracketLeft, Qt::CTRL | Qt::Key_BracketRight,
        Qt::CTRL | Qt::Key_Backslash, Qt::CTRL | Qt::Key_U,        Qt::CTRL | Qt::Key_T,
        Qt::CTRL | Qt::Key_L,         Qt::ALT | Qt::Key_X,         Qt::ALT | Qt::Key_1,
        Qt::CTRL | Qt::SHIFT | Qt::Key_U, Qt::CTRL | Qt::ALT | Qt::Key_K,
    };
    for (const QKeyCombination &k : combos) {
        SCOPED_TRACE(QKeySequence(k).toString().toStdString());
        doc->txtText->SetText("line one\nab");
        doc->txtText->SetSel({1, 2, 1, 2}, true);
        doc->txtText->setFocus();
        QTest::keyClick(doc->txtText, k.key(), k.keyboardModifiers());
        QTest::keyClicks(doc->txtText, "c");
        settle();
        EXPECT_EQ(doc->txtText->Text(), "line one\nabc");
    }
}

TEST_F(KeysTest, LinuxKeysCloseQuitZoomCommentAndMoveBetweenTabs)
{
    start();
    frmProgramming *a = documents().first();
    frmProgramming *b = w->docs().LoadNewDoc();
    frmProgramming *c = w->docs().LoadNewDoc();
    settle();
    activate();
    auto focusActive = [&] { active()->txtText->setFocus(); };

    // Tabs in their order, round the ends.
    focusActive();
    press(Qt::CTRL | Qt::Key_PageDown);
    EXPECT_EQ(active(), a);
    press(Qt::CTRL | Qt::Key_PageDown);
    EXPECT_EQ(active(), b);
    press(Qt::CTRL | Qt::Key_PageUp);
    press(Qt::CTRL | Qt::Key_PageUp);
    EXPECT_EQ(active(), c);

    // Zoom in with Ctrl+= and back with Ctrl+0.
    const double size = c->txtText->FontSize();
    press(Qt::CTRL | Qt::Key_Equal);
    EXPECT_EQ(c->txtText->FontSize(), size + 2);
    press(Qt::CTRL | Qt::Key_0);
    EXPECT_EQ(c->txtText->FontSize(), Vars::FontSize > 0 ? Vars::FontSize : 10);

    // Ctrl+/ comments the lines, and again uncomments them; plain text has no comments.
    c->SetLanguage("TestC");
    c->txtText->SetText("one\n  two\n");
    c->txtText->SetSel({0, 1, 1, 2}, true);
    focusActive();
    press(Qt::CTRL | Qt::Key_Slash);
    EXPECT_EQ(c->txtText->Text(), "//one\n//  two\n");
    press(Qt::CTRL | Qt::Key_Slash);
    EXPECT_EQ(c->txtText->Text(), "one\n  two\n");

    // Ctrl+W closes the active document, Ctrl+Q the program.
    c->SetChanged(false);
    press(Qt::CTRL | Qt::Key_W);
    EXPECT_EQ(documents(), QList<frmProgramming *>({a, b}));
    press(Qt::CTRL | Qt::Key_Q);
    EXPECT_TRUE(w->Ended());
}

// Ctrl+Tab goes to the window used before; more Tabs while Ctrl is held go further back, and
// letting go of Ctrl settles there.
TEST_F(KeysTest, CtrlTabSwitchesMostRecentFirstWhileCtrlIsHeld)
{
    start();
    frmProgramming *a = documents().first();
    frmProgramming *b = w->docs().LoadNewDoc();
    frmProgramming *c = w->docs().LoadNewDoc();
    w->ActivateChild(a);
    w->ActivateChild(c);
    settle();
    activate();
    // Used last: c, a, b.
    // Tab pressed and let go while Ctrl stays down (the test tool would let go of Ctrl too).
    auto tab = [&](Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        const Qt::Key key = mods & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab;
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
        settle();
    };
    auto letGo = [&] {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
        settle();
    };
    active()->txtText->setFocus();
    tab();
    letGo();
    EXPECT_EQ(active(), a);
    tab();
    letGo();
    EXPECT_EQ(active(), c);
    tab();
    EXPECT_EQ(active(), a);
    tab();
    EXPECT_EQ(active(), b);
    tab();
    EXPECT_EQ(active(), c); // round the end while Ctrl is still held
    tab();
    letGo();
    EXPECT_EQ(active(), a);
    // Now a, c, b: Ctrl+Shift+Tab goes the other way round.
    tab(Qt::ControlModifier | Qt::ShiftModifier);
    letGo();
    EXPECT_EQ(active(), b);
    // The Window menu entry does a single step.
    w->actionNamed("mnuWindowLastUsed")->trigger();
    settle();
    EXPECT_EQ(active(), a);
    // A closed window drops out.
    b->SetChanged(false);
    b->parentWidget()->close();
    settle();
    ASSERT_EQ(documents(), QList<frmProgramming *>({a, c}));
    ASSERT_EQ(active(), a);
    active()->txtText->setFocus();
    tab();
    letGo();
    EXPECT_EQ(active(), c);
}

// The frame's keys work while the find dialog has the focus, except the dialog's own.
TEST_F(KeysTest, FrameKeysReachThroughTheFindDialog)
{
    start();
    frmProgramming *a = documents().first();
    frmProgramming *b = w->docs().LoadNewDoc();
    b->txtText->SetText("find me");
    settle();
    activate();
    b->txtText->setFocus();
    press(Qt::CTRL | Qt::Key_F);
    auto *find = qobject_cast<QDialog *>(QApplication::activeWindow());
    if (!find) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == "frmFind")
                find = qobject_cast<QDialog *>(top);
        ASSERT_NE(find, nullptr);
        find->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(find));
    }
    ASSERT_EQ(find->objectName(), "frmFind");
    auto *box = find->findChild<QComboBox *>("cboFind");
    box->setFocus();
    settle();
    // Ctrl+Tab turns the dialog's pages and leaves the documents alone.
    auto *pages = find->findChild<QTabBar *>("tbsPages");
    const int page = pages->currentIndex();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
    settle();
    EXPECT_EQ(pages->currentIndex(), (page + 1) % 3);
    EXPECT_EQ(active(), b);
    // Ctrl+V pastes into the dialog's box, not into the document.
    box->setFocus();
    QApplication::clipboard()->setText("pasted");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(b->txtText->Text(), "find me");
    EXPECT_TRUE(box->currentText().contains("pasted"));
    // The frame's keys work from there: next tab, zoom in, close.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    settle();
    EXPECT_EQ(active(), a);
    const double size = a->txtText->FontSize();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
    settle();
    EXPECT_EQ(a->txtText->FontSize(), size + 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    settle();
    EXPECT_EQ(documents(), QList<frmProgramming *>({b}));
}

TEST_F(KeysTest, InsertKeyShowsOverwriteInTheStatusBar)
{
    start();
    frmProgramming *doc = documents().first();
    activate();
    doc->txtText->setFocus();
    EXPECT_EQ(w->StatusPanelText(5), ResString(709));
    QTest::keyClick(doc->txtText, Qt::Key_Insert);
    EXPECT_EQ(w->StatusPanelText(5), ResString(710));
    // Another document inserts: the panel follows the active one.
    frmProgramming *other = w->docs().LoadNewDoc();
    settle();
    EXPECT_EQ(w->StatusPanelText(5), ResString(709));
    w->ActivateChild(doc);
    settle();
    EXPECT_EQ(w->StatusPanelText(5), ResString(710));
    QTest::keyClick(doc->txtText, Qt::Key_Insert);
    EXPECT_EQ(w->StatusPanelText(5), ResString(709));
    EXPECT_NE(other, nullptr);
}

// Tiled or cascaded, document windows have title bars; maximised they fill the area. The
// frame's title names the active document and the program once, with the changed mark.
TEST_F(KeysTest, TitleBarsAndTheChangedMarkThroughTileAndMaximize)
{
    start();
    frmProgramming *a = documents().first();
    frmProgramming *b = w->docs().LoadNewDoc();
    settle();
    QTest::keyClicks(b->txtText, "x");
    settle();
    auto *sub = qobject_cast<QMdiSubWindow *>(b->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(w->windowTitle(), b->Caption() + " \u2014 Scrivolant");

    for (const char *arrange : {"mnuWindowTileHorizontal", "mnuWindowCascade"}) {
        SCOPED_TRACE(arrange);
        w->actionNamed(arrange)->trigger();
        settle();
        for (QMdiSubWindow *s : w->mdiArea()->subWindowList()) {
            EXPECT_FALSE(s->windowFlags().testFlag(Qt::FramelessWindowHint));
            EXPECT_TRUE(s->windowFlags().testFlag(Qt::WindowTitleHint));
            EXPECT_TRUE(s->isVisible());
        }
        EXPECT_EQ(w->windowTitle(), "Scrivolant");
        w->ActivateChild(b);
        w->actionNamed("mnuWindowFunctions0")->trigger();
        settle();
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_TRUE(sub->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(w->windowTitle(), "Untitled2* \u2014 Scrivolant");
        b->SetChanged(false);
        QTest::keyClicks(b->txtText, "y");
        settle();
        EXPECT_EQ(b->Caption(), "Untitled2*");
        EXPECT_EQ(w->windowTitle(), "Untitled2* \u2014 Scrivolant");
        EXPECT_EQ(w->windowTitle().count("Scrivolant"), 1);
    }
    EXPECT_NE(a, nullptr);
}

// Cascaded windows stay large enough to work in and inside the area, each one offset.
TEST_F(KeysTest, CascadedWindowsKeepAUsableSize)
{
    start();
    for (int i = 0; i < 3; ++i)
        w->docs().LoadNewDoc();
    settle();
    w->actionNamed("mnuWindowCascade")->trigger();
    settle();
    const QRect area = w->mdiArea()->viewport()->rect();
    QSet<int> tops;
    for (QMdiSubWindow *s : w->mdiArea()->subWindowList()) {
        EXPECT_GE(s->width(), area.width() / 2);
        EXPECT_GE(s->height(), area.height() / 2);
        EXPECT_TRUE(area.contains(s->geometry()));
        tops.insert(s->y());
    }
    EXPECT_EQ(tops.size(), w->mdiArea()->subWindowList().size());
}

// Switching between maximised windows resizes none of them (a browser window would lay out its
// whole page again); restoring the front one restores them all, and maximising one brings the
// others back maximised as they are activated.
TEST_F(KeysTest, SwitchingMaximisedWindowsKeepsTheirSize)
{
    start();
    frmProgramming *a = documents().first();
    frmProgramming *b = w->docs().LoadNewDoc();
    settle();
    auto sub = [](QWidget *child) { return qobject_cast<QMdiSubWindow *>(child->parentWidget()); };
    ASSERT_TRUE(sub(a) && sub(b));
    int resizes = 0;
    struct ResizeCounter : QObject {
        int *count;
        explicit ResizeCounter(int *c) : count(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Resize)
                ++*count;
            return false;
        }
    } counter(&resizes);
    a->installEventFilter(&counter);
    b->installEventFilter(&counter);
    const QSize size = b->size();
    for (int i = 0; i < 3; ++i) {
        w->ActivateChild(a);
        settle();
        EXPECT_EQ(w->ActiveDocument(), a);
        w->ActivateChild(b);
        settle();
        EXPECT_EQ(w->ActiveDocument(), b);
    }
    EXPECT_EQ(resizes, 0);
    EXPECT_EQ(b->size(), size);
    EXPECT_TRUE(sub(a)->isMaximized() && sub(b)->isMaximized());
    a->removeEventFilter(&counter);
    b->removeEventFilter(&counter);

    w->actionNamed("mnuWindowFunctions1")->trigger();
    settle();
    EXPECT_FALSE(sub(a)->isMaximized());
    EXPECT_FALSE(sub(b)->isMaximized());
    w->ActivateChild(a);
    settle();
    EXPECT_FALSE(sub(a)->isMaximized()) << "restored windows stay restored when switched to";

    w->actionNamed("mnuWindowFunctions0")->trigger();
    settle();
    w->ActivateChild(b);
    settle();
    EXPECT_TRUE(sub(b)->isMaximized());
    EXPECT_TRUE(sub(b)->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(w->windowTitle(), b->Caption() + " \u2014 Scrivolant");

    // The window the area picks when the maximised one closes is maximised too.
    w->actionNamed("mnuWindowFunctions1")->trigger();
    settle();
    frmProgramming *c = w->docs().LoadNewDoc();
    settle();
    ASSERT_TRUE(sub(c)->isMaximized());
    ASSERT_FALSE(sub(b)->isMaximized());
    c->SetChanged(false);
    sub(c)->close();
    settle();
    ASSERT_NE(w->ActiveDocument(), nullptr);
    EXPECT_TRUE(sub(w->ActiveDocument())->isMaximized());
}

// The English interface shows English fixed texts; without a string file they are German.
TEST_F(KeysTest, FixedTextsFollowTheInterfaceLanguage)
{
    start();
    EXPECT_EQ(w->StatusPanelText(4), "CAPS");
    EXPECT_EQ(w->StatusPanelText(5), "INS");
    frmProgramming *doc = documents().first();
    doc->SaveAs();
    ASSERT_EQ(prompts.saveTitles.size(), 1);
    EXPECT_EQ(prompts.saveTitles.first(), "Save As");

    ClearStringTable();
    EXPECT_EQ(ResStringOr(706, "Speichern unter"), "Speichern unter");
    ASSERT_TRUE(LoadStringTable(AppFolder("Languages") + "Deutsch.svl"));
    doc->SaveAs();
    EXPECT_EQ(prompts.saveTitles.last(), "Speichern unter");
    for (int n : {706, 707, 708, 709, 710, 711, 712, 713, 714, 715, 716, 717, 718, 720})
        EXPECT_FALSE(ResString(n).isEmpty()) << n;
}
