/*
 * A find, replace and go-to dialog for the active document. The three pages are built once and
 * stacked under a tab strip whose indexes match the Page enum. Each action first copies the page's
 * boxes onto the active document's view with ApplyOptions, then runs a numbered command through
 * RunSearchCommand and, while a macro is recorded, logs it with RecordSearch. m_upDownMax holds
 * the document's line count. UpdateUpDown sets it on window activation and when the controls are
 * enabled, and checkGotoText and stepGoto read it. Keys from every child pass through eventFilter
 * before the child sees them.
 */
#include "frmFind.h"

#include "ControlSearch.h"
#include "DocumentCommands.h"
#include "EditControl.h"
#include "FindHelpers.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "WindowAppearance.h"
#include "CommandNames.h"
#include "Services.h"
#include "frmProgramming.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Names the widget and, only for a positive tag, stores the tag as the UiTag::Tag property, so the
// page containers built with tag 0 carry no tag.
template <typename W>
W *tagged(W *w, const char *name, int tag)
{
    w->setObjectName(QLatin1String(name));
    if (tag > 0)
        w->setProperty(UiTag::Tag, QString::number(tag));
    return w;
}

// The label's text is its tag number, the same value as its tag property. The buddy lets the
// label's mnemonic move focus to the field.
QLabel *label(QWidget *parent, const char *name, int tag, QWidget *buddy)
{
    auto *l = tagged(new QLabel(QString::number(tag), parent), name, tag);
    l->setBuddy(buddy);
    return l;
}

// An editable combo whose typed text is never added to its list (NoInsert). Its width holds at
// least 28 characters.
QComboBox *textBox(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(28);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// Extra columns allowed past a line's end when going to a column, used in Go.
constexpr int kMaxVirtualColumns = 10000;

// Indexed by the page index that commonButtons receives, so each page's Help button opens its own
// topic.
const char *const kHelpTopics[3] = {"dialogue-locate-find", "dialogue-locate-replace", "dialogue-locate-goto"};
} // namespace

frmFind::frmFind(DocumentCommands *commands, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                        | Qt::MSWindowsFixedSizeDialogHint),
      m_commands(commands)
{
    setObjectName(QStringLiteral("frmFind"));
    setProperty(UiTag::Tag, QStringLiteral("400"));
    setModal(false);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Tab i carries text and tag 401+i and the key from keys[i]. The tab order must match the
    // order of the stacked pages below, because SelectPage sets the stack's index from the tab's
    // index.
    tbsPages = new QTabBar(this);
    tbsPages->setObjectName(QStringLiteral("tbsPages"));
    const char *keys[3] = {"Find", "Replace", "Goto"};
    for (int i = 0; i < 3; ++i) {
        tbsPages->addTab(QString::number(401 + i));
        tbsPages->setTabData(i, QLatin1String(keys[i]));
    }
    tbsPages->setProperty(UiTag::TabTags, QStringList{QStringLiteral("401"), QStringLiteral("402"), QStringLiteral("403")});
    layout->addWidget(tbsPages);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildFindPage());
    m_pages->addWidget(buildReplacePage());
    m_pages->addWidget(buildGotoPage());
    layout->addWidget(m_pages);
    // Clicking a tab runs SelectPage, which sets the same index again (no new signal) and then
    // focuses the page's first field.
    connect(tbsPages, &QTabBar::currentChanged, this, [this](int i) { SelectPage(i); });

    // The filter is installed only on the widgets that exist now. Every page and button has been
    // created above, so all of them are covered.
    ApplyInterfaceStrings(this);
    // The dialog sees every key first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

QWidget *frmFind::buildFindPage()
{
    auto *page = tagged(new QWidget, "picFind", 0);
    auto *grid = new QGridLayout(page);
    cboFind = textBox(page, "cboFind");
    grid->addWidget(label(page, "lblFind", 404, cboFind), 0, 0);
    grid->addWidget(cboFind, 0, 1);
    auto *frame = tagged(new QGroupBox(QStringLiteral("411"), page), "Frame1", 411);
    auto *fl = new QVBoxLayout(frame);
    const char *names[3] = {"chkWholeWord", "chkMatchCase", "chkRegularExpression"};
    for (int i = 0; i < 3; ++i) {
        // Row FindPage of m_options. The three boxes follow the OptionBox order, so
        // m_options[page][box] is what Option reads.
        m_options[FindPage][i] = tagged(new QCheckBox(QString::number(412 + i), frame), names[i], 412 + i);
        fl->addWidget(m_options[FindPage][i]);
    }
    grid->addWidget(frame, 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
    auto *find = tagged(new QPushButton(QStringLiteral("407"), page), "cmdFind", 407);
    // Enter never reaches this default button, because eventFilter takes Return/Enter and calls
    // Find directly.
    find->setDefault(true);
    auto *all = tagged(new QPushButton(QStringLiteral("408"), page), "cmdFindAll", 408);
    connect(find, &QPushButton::clicked, this, &frmFind::Find);
    connect(all, &QPushButton::clicked, this, &frmFind::FindAll);
    // Column 2 spans the three rows so the button column stands beside the whole page.
    grid->addWidget(commonButtons(page, 0, find, all), 0, 2, 3, 1);
    return page;
}

QWidget *frmFind::buildReplacePage()
{
    auto *page = tagged(new QWidget, "picReplace", 0);
    auto *grid = new QGridLayout(page);
    cmbFindReplace = textBox(page, "cmbFindReplace");
    cboReplace = textBox(page, "cboReplace");
    grid->addWidget(label(page, "Label1", 404, cmbFindReplace), 0, 0);
    grid->addWidget(cmbFindReplace, 0, 1);
    grid->addWidget(label(page, "lblReplace", 405, cboReplace), 1, 0);
    grid->addWidget(cboReplace, 1, 1);
    auto *boxes = new QHBoxLayout;
    auto *frame = tagged(new QGroupBox(QStringLiteral("411"), page), "Frame2", 411);
    auto *fl = new QVBoxLayout(frame);
    const char *names[3] = {"chkReplWholeWorld", "chkReplMatchCase", "chkReplRegExp"};
    for (int i = 0; i < 3; ++i) {
        // Row ReplacePage of m_options, in the same OptionBox order as the find page, so Option
        // and ApplyOptions work the same on both pages.
        m_options[ReplacePage][i] = tagged(new QCheckBox(QString::number(412 + i), frame), names[i], 412 + i);
        fl->addWidget(m_options[ReplacePage][i]);
    }
    boxes->addWidget(frame);
    auto *scope = tagged(new QGroupBox(QStringLiteral("415"), page), "Frame3", 415);
    auto *sl = new QVBoxLayout(scope);
    for (int i = 0; i < 2; ++i) {
        optReplaceScope[i] = new QRadioButton(QString::number(416 + i), scope);
        tagged(optReplaceScope[i], i == 0 ? "optReplaceScope0" : "optReplaceScope1", 416 + i);
        sl->addWidget(optReplaceScope[i]);
    }
    sl->addStretch();
    // The first scope button is the default. ReplaceAll reads its state to choose command 171 over
    // 172 and to record whether the replace was limited to the selection.
    optReplaceScope[0]->setChecked(true);
    boxes->addWidget(scope);
    grid->addLayout(boxes, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    auto *replace = tagged(new QPushButton(QStringLiteral("409"), page), "cmdReplace", 409);
    auto *all = tagged(new QPushButton(QStringLiteral("410"), page), "cmdReplAll", 410);
    connect(replace, &QPushButton::clicked, this, &frmFind::Replace);
    connect(all, &QPushButton::clicked, this, &frmFind::ReplaceAll);
    grid->addWidget(commonButtons(page, 1, replace, all), 0, 2, 4, 1);
    return page;
}

QWidget *frmFind::buildGotoPage()
{
    auto *page = tagged(new QWidget, "picGoto", 0);
    auto *grid = new QGridLayout(page);
    txtGoto = new QLineEdit(page);
    txtGoto->setObjectName(QStringLiteral("txtGoto"));
    // Starts at 1, the lowest value that stepGoto and Go allow.
    txtGoto->setText(QStringLiteral("1"));
    UpDown1 = new QWidget(page);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    auto *ud = new QVBoxLayout(UpDown1);
    ud->setContentsMargins(0, 0, 0, 0);
    ud->setSpacing(0);
    for (int delta : {+1, -1}) {
        auto *b = new QToolButton(UpDown1);
        b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFixedSize(18, 12);
        // Auto-repeat keeps emitting clicked while the arrow is held, so the number keeps stepping
        // by delta.
        connect(b, &QToolButton::clicked, this, [this, delta] { stepGoto(delta); });
        ud->addWidget(b);
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(txtGoto, 1);
    row->addWidget(UpDown1);
    grid->addWidget(label(page, "lblGoto", 406, txtGoto), 0, 0);
    grid->addLayout(row, 0, 1);
    const char *names[3] = {"optGotoWhat0", "optGotoWhat1", "optGotoWhat2"};
    auto *what = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        optGotoWhat[i] = tagged(new QRadioButton(QString::number(421 + i), page), names[i], 421 + i);
        what->addWidget(optGotoWhat[i]);
    }
    optGotoWhat[0]->setChecked(true);
    // The third target stays disabled. ChangeControlStates disables it again after enabling
    // everything.
    optGotoWhat[2]->setEnabled(false);
    grid->addLayout(what, 1, 1);
    grid->setRowStretch(2, 1);
    // Switching to lines refreshes the maximum, shows the arrows and checks the text again against
    // the new target. Switching to columns hides the arrows, because stepGoto has no line bound
    // for columns.
    connect(optGotoWhat[0], &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        UpdateUpDown();
        UpDown1->show();
        checkGotoText();
    });
    connect(optGotoWhat[1], &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        UpDown1->hide();
        checkGotoText();
    });
    // Every edit is checked at once. Because checkGotoText may rewrite the text, which fires this
    // signal again, it guards itself with m_checkingGoto.
    connect(txtGoto, &QLineEdit::textChanged, this, &frmFind::checkGotoText);
    auto *ok = tagged(new QPushButton(QStringLiteral("420"), page), "cmdOK", 420);
    connect(ok, &QPushButton::clicked, this, &frmFind::Go);
    grid->addWidget(commonButtons(page, 2, ok, nullptr), 0, 2, 3, 1);
    return page;
}

// Stacks the page's main and second buttons, Cancel, Help and the Transparent box into one column.
// Adding the buttons to this column's layout reparents them to the column, so the findChildren
// pass at the end reaches all of them.
QWidget *frmFind::commonButtons(QWidget *page, int index, QWidget *mainButton, QWidget *second)
{
    auto *column = new QWidget(page);
    auto *l = new QVBoxLayout(column);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(mainButton);
    if (second)
        l->addWidget(second);
    // The tag helper gets an empty name because the name is made unique per page on the next line,
    // for example cmdCancel1.
    auto *cancel = tagged(new QPushButton(QStringLiteral("821"), page), "", 821);
    cancel->setObjectName(QStringLiteral("cmdCancel%1").arg(index));
    // Cancel only hides the dialog, so its texts and checked boxes are still there when it is
    // shown again.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    auto *help = tagged(new QPushButton(QStringLiteral("823"), page), "", 823);
    help->setObjectName(QStringLiteral("cmdHelp%1").arg(index));
    connect(help, &QPushButton::clicked, this, [this, index] {
        // The help callback is optional. Without it the button does nothing.
        if (m_commands->context().showHelpTopic)
            m_commands->context().showHelpTopic(QLatin1String(kHelpTopics[index]));
    });
    l->addWidget(cancel);
    l->addWidget(help);
    l->addStretch();
    // Each page has its own Transparent box. setTransparent keeps all three in step.
    chkTransparent[index] = new QCheckBox(QStringLiteral("Transparent"), page);
    chkTransparent[index]->setObjectName(QStringLiteral("chkTransparent%1").arg(index));
    connect(chkTransparent[index], &QCheckBox::toggled, this, &frmFind::setTransparent);
    l->addWidget(chkTransparent[index]);
    // No push button in the column becomes the default when it gets focus.
    for (QPushButton *b : column->findChildren<QPushButton *>())
        b->setAutoDefault(false);
    return column;
}

// --- State -----------------------------------------------------------------------------------

void frmFind::SelectPage(int page)
{
    // Out-of-range pages are clamped, for example SelectPage(5) opens page 2 (go to).
    tbsPages->setCurrentIndex(qBound(0, page, 2));
    m_pages->setCurrentIndex(tbsPages->currentIndex());
    // The page's first box takes the keys, its text selected so typing replaces it.
    switch (tbsPages->currentIndex()) {
    case FindPage: cboFind->setFocus(); cboFind->lineEdit()->selectAll(); break;
    case ReplacePage: cmbFindReplace->setFocus(); cmbFindReplace->lineEdit()->selectAll(); break;
    default: txtGoto->setFocus(); txtGoto->selectAll(); break;
    }
}

// Tab index, which equals the Page value because the tabs and the stacked pages follow the enum's
// order.
int frmFind::CurrentPage() const { return tbsPages->currentIndex(); }

void frmFind::SetFindText(const QString &text)
{
    // Both find boxes get the text, so switching between find and replace keeps the same search
    // string.
    cboFind->setEditText(text);
    cmbFindReplace->setEditText(text);
}

bool frmFind::Option(Page page, OptionBox box) const
{
    // m_options has rows only for the find and replace pages. The GotoPage test comes first, so it
    // returns false without indexing past the array.
    return page != GotoPage && m_options[page][box]->isChecked();
}

void frmFind::ApplyOptions(EditControl *control, Page page) const
{
    control->SearchWholeWord = Option(page, WholeWord);
    control->SearchCaseSensitive = Option(page, MatchCase);
    control->SearchRegExp = Option(page, RegularExpression);
    // The replace page has its own find box, so the text is taken from the page being run.
    control->FindText = (page == ReplacePage ? cmbFindReplace : cboFind)->currentText();
}

void frmFind::ChangeControlStates(bool enabled)
{
    // Every descendant of the three pages is switched. The tab strip is not inside a page, so it
    // is left as it was.
    for (QWidget *page : {m_pages->widget(0), m_pages->widget(1), m_pages->widget(2)})
        for (QWidget *w : page->findChildren<QWidget *>())
            w->setEnabled(enabled);
    if (enabled) {
        optGotoWhat[2]->setEnabled(false);
        // Another document may have become active behind the open dialog: show its line range.
        UpdateUpDown();
    }
}

void frmFind::UpdateUpDown()
{
    frmProgramming *d = m_commands->ActiveDocument();
    if (!d)
        return;
    // The control's line count: the same as counting line feeds, also for files whose lines end
    // in a lone CR, and without copying the text at every activation.
    m_upDownMax = qMax(1, d->ActiveView()->LineCount());
    // The line option's label shows the range, for example "… (1-250)" for a 250-line text. An
    // empty control still gives the range 1-1 through qMax.
    optGotoWhat[0]->setText(ResString(421) + QStringLiteral(" (1-") + QString::number(m_upDownMax) + QLatin1Char(')'));
}

void frmFind::checkGotoText()
{
    if (m_checkingGoto)
        return;
    // Picks the target from the checked option. When neither of the first two is checked, it falls
    // to Character.
    const GotoWhat what = optGotoWhat[0]->isChecked() ? GotoWhat::Line
                          : optGotoWhat[1]->isChecked() ? GotoWhat::Column
                                                        : GotoWhat::Character;
    int current = 1;
    if (frmProgramming *d = m_commands->ActiveDocument())
        current = d->ActiveView()->GetSel(true).EndLineNo + 1;
    const QString checked = CheckedGotoText(txtGoto->text(), what, m_upDownMax, current);
    // When the text is already acceptable, it is left alone, so the caret and the selection in the
    // box stay where they are.
    if (checked == txtGoto->text())
        return;
    m_checkingGoto = true;
    txtGoto->setText(checked);
    // The next digit typed replaces the corrected number.
    txtGoto->selectAll();
    m_checkingGoto = false;
}

void frmFind::stepGoto(int delta)
{
    // Lines are bounded by the document's line count. Columns only by INT_MAX.
    const qlonglong max = optGotoWhat[0]->isChecked() ? m_upDownMax : INT_MAX;
    // Text that is not a number reads as 0, so Up gives 1 and Down is clamped to 1. With a maximum
    // of 3, "5" plus 1 gives 3. qMax keeps the upper bound at least 1, as qBound needs.
    const qlonglong n = qBound<qlonglong>(1, txtGoto->text().trimmed().toLongLong() + delta, qMax<qlonglong>(1, max));
    txtGoto->setText(QString::number(n));
}

void frmFind::setTransparent(bool on)
{
    if (on)
        WindowAppearance::SetOpacity(this, WindowAppearance::kTransparentOpacity);
    else
        WindowAppearance::RemoveLayered(this);
    for (QCheckBox *c : chkTransparent) {
        // Blocking the signal stops setChecked from calling setTransparent again for each box.
        const QSignalBlocker block(c);
        c->setChecked(on);
    }
}

// --- Actions ---------------------------------------------------------------------------------

void frmFind::backToDialog()
{
    // Brings the dialog back to the front after a search has moved the focus into the view.
    activateWindow();
    raise();
}

void frmFind::RecordSearch(const QString &name, Page page, bool replacing, bool inSelection) const
{
    // Returns without doing anything unless a recording service exists and is recording.
    if (!Services::recording || !Services::recording->IsRecording())
        return;
    CommandNames::SearchOptions o;
    o.matchCase = Option(page, MatchCase);
    o.wholeWord = Option(page, WholeWord);
    o.regExp = Option(page, RegularExpression);
    o.inSelection = inSelection;
    // Arguments in order: find text, then the replacement when replacing, then the options string
    // only when it is not empty.
    QVariantList args{(page == ReplacePage ? cmbFindReplace : cboFind)->currentText()};
    if (replacing)
        args << cboReplace->currentText();
    if (const QString options = CommandNames::FormatSearchOptions(o); !options.isEmpty())
        args << options;
    Services::recording->RecordCommand(name, args);
}

void frmFind::Find()
{
    frmProgramming *d = m_commands->ActiveDocument();
    if (!d)
        return;
    // The dialog's commands act in the view of a split document that last had the focus.
    EditControl *view = d->ActiveView();
    ApplyOptions(view, FindPage);
    // The search runs even before the record is made, and the record is made whatever the search
    // returned.
    const bool found = RunSearchCommand(view, 176, this);
    RecordSearch(QStringLiteral("Search.FindNext"), FindPage);
    if (!found)
        return;
    view->setFocus();
    // A true result with a selection means text was found: the dialog returns to the front. A true
    // result with no selection brings message 430 instead.
    if (view->SelLength() > 0)
        backToDialog();
    else
        Prompts::instance().message(this, ResString(430), MsgStyle::Information, QStringLiteral("Scrivolant"));
}

void frmFind::FindAll()
{
    frmProgramming *d = m_commands->ActiveDocument();
    if (!d)
        return;
    ApplyOptions(d->ActiveView(), FindPage);
    RunSearchCommand(d->ActiveView(), 177, this);
}

void frmFind::Replace()
{
    frmProgramming *d = m_commands->ActiveDocument();
    if (!d)
        return;
    EditControl *view = d->ActiveView();
    ApplyOptions(view, ReplacePage);
    // Unlike Find, nothing is recorded when the command fails. The replacement goes only into a
    // selection that the search has just made.
    if (!RunSearchCommand(view, 176, this))
        return;
    view->setFocus();
    if (view->SelLength() > 0) {
        view->SetSelText(cboReplace->currentText());
        RecordSearch(QStringLiteral("Search.Replace"), ReplacePage, true);
        backToDialog();
    } else {
        Prompts::instance().message(this, ResString(430), MsgStyle::Information,
                                    QStringLiteral("Scrivolant (Ersetzen)"));
    }
}

void frmFind::ReplaceAll()
{
    frmProgramming *d = m_commands->ActiveDocument();
    if (!d)
        return;
    EditControl *view = d->ActiveView();
    ApplyOptions(view, ReplacePage);
    // Reset before the run, so the status message reports only this run's count.
    view->ReplText = cboReplace->currentText();
    view->LastReplaceCount = 0;
    // The scope option decides between command 171 (first option) and 172 (second option), and the
    // recorded inSelection flag matches that choice.
    const bool ran = RunSearchCommand(view, optReplaceScope[0]->isChecked() ? 171 : 172, this);
    RecordSearch(QStringLiteral("Search.ReplaceAll"), ReplacePage, true, !optReplaceScope[0]->isChecked());
    // The count is shown only if the command ran and a status callback exists.
    if (ran && m_commands->context().statusMessage)
        m_commands->context().statusMessage(
            ResStringFormat(720, QString::number(view->LastReplaceCount)));
}

void frmFind::Go()
{
    frmProgramming *d = m_commands->ActiveDocument();
    if (!d)
        return;
    // Corrects the text first, so Go reads the same number the box shows after the check.
    checkGotoText();
    // The check lets any size of column through: keep it a valid position.
    const int n = int(qBound(1LL, txtGoto->text().trimmed().toLongLong(), qlonglong(INT_MAX)));
    EditControl *view = d->ActiveView();
    if (optGotoWhat[0]->isChecked()) {
        // The command takes a zero-based line, so a typed 1 becomes 0.
        view->ExecuteCmd(168, n - 1);
        if (Services::recording && Services::recording->IsRecording())
            Services::recording->RecordCommand(QStringLiteral("Search.GoToLine"), {n});
    } else if (optGotoWhat[1]->isChecked()) {
        // Past the line's end the caret stands in virtual space; the control aborts on a
        // virtual space of 800,000 columns, so a far column is kept within reach.
        const int line = view->GetSel(true).EndLineNo;
        // For example, on a 40-character line a request for column 50000 becomes min(49999, 10040)
        // = 10040. With the third option checked, neither branch runs and only the focus moves.
        d->GotoCol(qMin(n - 1, int(view->GetLine(line).size()) + kMaxVirtualColumns));
    }
    // Activates the view's own window, then gives the view the keyboard, so typing goes on in the
    // document.
    view->window()->activateWindow();
    view->setFocus();
}

// --- Events ----------------------------------------------------------------------------------

void frmFind::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_centred) {
        // Centred on the screen the first time; afterwards where the user left it.
        m_centred = true;
        // screen() can be null. In that case the dialog stays where the window system put it.
        if (const QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
}

bool frmFind::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && m_commands->ActiveDocument()) {
        UpdateUpDown();
        if (optGotoWhat[0]->isChecked()) {
            // Blocking the box's signals keeps checkGotoText from running on this programmatic
            // text.
            const QSignalBlocker block(txtGoto);
            txtGoto->setText(QString::number(m_commands->ActiveDocument()->ActiveView()->GetSel(true).EndLineNo + 1));
            txtGoto->selectAll();
        }
    }
    // Key presses aimed at the dialog itself go through the same handling as those from its
    // children.
    if (e->type() == QEvent::KeyPress && eventFilter(this, e))
        return true;
    return QDialog::event(e);
}

bool frmFind::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    // The keypad flag is dropped so the Enter key on the number pad is handled like Return.
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && mods.testFlag(Qt::ControlModifier)) {
        // Both Ctrl+Tab and Ctrl+Shift+Tab move forward, wrapping from page 2 to page 0.
        SelectPage((CurrentPage() + 1) % 3);
        return true;
    }
    // Enter runs the current page's action before any combo box or button can handle it.
    // Ctrl+Enter is passed on.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !mods.testFlag(Qt::ControlModifier)) {
        switch (CurrentPage()) {
        case FindPage: Find(); break;
        case ReplacePage: Replace(); break;
        default: Go(); break;
        }
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
