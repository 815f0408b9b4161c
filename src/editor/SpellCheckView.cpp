/*
 * Marks misspelled words in an editing control with an indicator and offers corrections from a
 * context menu. Each SpellCheckView is a child object of its control. Edits, scrolling and
 * painting restart a single-shot timer, and only when it fires does CheckNow gather the on-screen
 * line ranges of the control and of any added views, wait for the dictionary if needed, and hand
 * each range to checkRange. checkRange styles the text, picks the words to check and marks those
 * the dictionary rejects. A process-wide set of live views lets RecheckAll redo every view after a
 * dictionary loads or the word lists change.
 */
#include "SpellCheckView.h"

#include "EditControl.h"
#include "ResStrings.h"
#include "Services.h"
#include "Settings.h"
#include "SpellChecker.h"
#include "SpellWords.h"

#include <QMenu>
#include <QSet>

namespace {
// Holds every live view; the constructor adds to it and the destructor removes from it, so
// RecheckAll can reach them all.
QSet<SpellCheckView *> &views()
{
    static QSet<SpellCheckView *> all;
    return all;
}

// Setting key under "Spelling"; source code and plain text keep separate defaults.
const char *kindKey(bool source) { return source ? "Source" : "Text"; }

// Said once a run: spelling would be on, but there is nothing to check with.
void tellNoDictionary()
{
    // told is set only once the tip is actually shown, so a call made while no frame exists does
    // not use up the one tip.
    static bool told = false;
    if (told || !Services::frame)
        return;
    told = true;
    Services::frame->ShowTip(ResString(440), ResString(441));
}
} // namespace

SpellCheckView::SpellCheckView(EditControl *control) : QObject(control), m_control(control)
{
    // Of() finds the view by this name among the control's direct children. Having the control as
    // QObject parent also deletes the view along with it.
    setObjectName(QStringLiteral("SpellCheckView"));
    views().insert(this);
    // Each start() restarts the pause, so a burst of edits leads to one check, kPauseMs after the
    // last edit.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kPauseMs);
    connect(&m_timer, &QTimer::timeout, this, &SpellCheckView::CheckNow);
    // Typing restarts the pause; the check itself runs only when typing stops.
    connect(m_control, &QsciScintillaBase::SCN_MODIFIED, this, [this](int, int type) {
        // Style changes count as well, because which words are checked depends on the styles.
        if (type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT | QsciScintillaBase::SC_MOD_CHANGESTYLE)) {
            m_dirty = true;
            schedule();
        }
    });
    watch(m_control);
    schedule();
}

void SpellCheckView::watch(EditControl *view)
{
    view->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kIndicator, QsciScintillaBase::INDIC_SQUIGGLE);
    view->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kIndicator, 0x2020E0); // red (BGR)
    // A document behind others is checked when it is painted, not while it stays hidden
    // (hundreds of documents opened at once would each load and check their screen).
    connect(view, &QsciScintillaBase::SCN_PAINTED, this, [this] {
        // A view that is not shown leaves CheckNow still dirty, so its first paint restarts the
        // timer.
        if (m_dirty && !m_timer.isActive())
            schedule();
    });
    connect(view, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        // Scrolling changes the lines on screen. CheckNow compares the ranges and does the work
        // only when they differ or the text changed.
        if (updated & (QsciScintillaBase::SC_UPDATE_V_SCROLL | QsciScintillaBase::SC_UPDATE_H_SCROLL))
            schedule();
    });
}

void SpellCheckView::AddView(EditControl *view)
{
    // Views that were already destroyed have become null QPointers and are dropped before the new
    // one is added.
    m_otherViews.removeAll(nullptr);
    m_otherViews.append(view);
    watch(view);
    schedule();
}

SpellCheckView::~SpellCheckView()
{
    views().remove(this);
}

SpellCheckView *SpellCheckView::Of(const EditControl *control)
{
    return control ? control->findChild<SpellCheckView *>(QStringLiteral("SpellCheckView"), Qt::FindDirectChildrenOnly) : nullptr;
}

// Reads the saved default for the kind. Text defaults to on and source code to off, and an
// unreadable value falls back to the same.
bool SpellCheckView::DefaultOn(bool sourceCode)
{
    const QString v = GetSetting(AppName::T, QStringLiteral("Spelling"), QLatin1String(kindKey(sourceCode)),
                                 SettingForm::BoolText(!sourceCode));
    return SettingForm::StrictBool(v).value_or(!sourceCode);
}

bool SpellCheckView::IsSourceCode() const
{
    // A language whose spelling scope is comments and strings counts as source code, both for the
    // default and for the setting it saves.
    return SpellScopeOf(m_control->Language()) == SpellScope::CommentsAndStrings;
}

bool SpellCheckView::IsOn() const
{
    // An explicit choice for this view wins over the saved default, and without any dictionary
    // checking is never on.
    return m_on.value_or(DefaultOn(IsSourceCode())) && !Spelling::instance().Dictionaries().isEmpty();
}

void SpellCheckView::SetOn(bool on)
{
    m_on = on;
    // The choice is also saved as the default for documents of the same kind.
    SaveSetting(AppName::T, QStringLiteral("Spelling"), QLatin1String(kindKey(IsSourceCode())), SettingForm::BoolText(on));
    if (on && Spelling::instance().Dictionaries().isEmpty())
        tellNoDictionary();
    m_dirty = true;
    // Checks at once rather than after the pause. m_dirty forces a check even when the lines on
    // screen are unchanged.
    CheckNow();
    emit StateChanged();
}

QString SpellCheckView::DictionaryName() const
{
    return m_dictionary.isEmpty() ? Spelling::instance().DefaultDictionary() : m_dictionary;
}

void SpellCheckView::SetDictionaryName(const QString &name)
{
    m_dictionary = name;
    // Marks outside the lines about to be checked would keep the old dictionary's verdict, so the
    // whole document is cleared first.
    clearMarks();
    m_dirty = true;
    CheckNow();
    emit StateChanged();
}

void SpellCheckView::RecheckAll()
{
    for (SpellCheckView *v : views()) {
        v->m_dirty = true;
        v->schedule();
    }
}

void SpellCheckView::schedule()
{
    m_timer.start();
}

void SpellCheckView::clearMarks()
{
    // m_marked skips a document-wide clear when no mark has been set since the last clear.
    if (!m_marked)
        return;
    m_control->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
    m_control->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0,
                             m_control->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    m_marked = false;
}

QByteArray SpellCheckView::bytes(long from, long to) const
{
    if (to <= from)
        return QByteArray();
    const auto *p = reinterpret_cast<const char *>(
        m_control->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, from, to - from));
    // QByteArray copies the bytes, because the range pointer stays valid only until the document
    // next changes.
    return p ? QByteArray(p, to - from) : QByteArray();
}

void SpellCheckView::CheckNow()
{
    // Stopping the timer lets a direct call take the place of a pending one.
    m_timer.stop();
    const bool on = IsOn();
    if (m_lastOn != on) {
        m_lastOn = on;
        m_dirty = true;
        emit StateChanged();
    }
    if (!on) {
        // The tip is shown only when no choice was made for this view and the default would have
        // turned checking on.
        if (!m_on.has_value() && DefaultOn(IsSourceCode()) && Spelling::instance().Dictionaries().isEmpty())
            tellNoDictionary();
        clearMarks();
        return;
    }
    QList<EditControl *> shown;
    auto add = [&shown](EditControl *v) {
        // Only views that are visible with a non-empty visible region are checked.
        if (v && v->isVisible() && !v->visibleRegion().isEmpty())
            shown.append(v);
    };
    add(m_control);
    for (const QPointer<EditControl> &v : m_otherViews)
        add(v);
    // When nothing is shown, the view stays dirty, so the next paint of a watched view schedules
    // the check.
    if (shown.isEmpty()) {
        m_dirty = true;
        return;
    }
    // The first document in a language waits for its dictionary without holding up the window.
    const QString dictionary = DictionaryName();
    Spelling &spelling = Spelling::instance();
    // Ready returns false while the dictionary loads. Its callback later rechecks every view, and
    // this one stays dirty in the meantime.
    if (!spelling.Ready(dictionary, [] { RecheckAll(); })) {
        m_dirty = true;
        return;
    }
    using S = QsciScintillaBase;
    std::vector<std::pair<long, long>> ranges;
    for (EditControl *v : shown) {
        const long firstShown = v->SendScintilla(S::SCI_GETFIRSTVISIBLELINE);
        const long lines = v->SendScintilla(S::SCI_LINESONSCREEN);
        const long first = v->SendScintilla(S::SCI_DOCLINEFROMVISIBLE, firstShown);
        const long last = v->SendScintilla(S::SCI_DOCLINEFROMVISIBLE, firstShown + lines + 1);
        ranges.emplace_back(v->SendScintilla(S::SCI_POSITIONFROMLINE, first), v->SendScintilla(S::SCI_GETLINEENDPOSITION, last));
    }
    // Repaints and scrolls that leave every range as it was, with no edit since, do no work.
    if (!m_dirty && m_lastRanges == ranges)
        return;
    m_dirty = false;
    m_lastRanges = ranges;
    // Each range is positioned by its own view but checked and marked in m_control's document.
    for (const auto &[from, to] : ranges)
        checkRange(from, to, dictionary);
}

void SpellCheckView::checkRange(long from, long to, const QString &dictionary)
{
    using S = QsciScintillaBase;
    Spelling &spelling = Spelling::instance();
    // The lexer styles lazily; the words to check depend on the styles of these lines.
    m_control->SendScintilla(S::SCI_COLOURISE, from, to);
    // Characters and styles in one call: byte, style, byte, style ...
    std::vector<char> styled(size_t(2 * (to - from) + 2));
    // The buffer holds two bytes per character plus two for the pair of zeros that
    // SCI_GETSTYLEDTEXT writes after them.
    m_control->SendScintilla(S::SCI_GETSTYLEDTEXT, from, to, styled.data());
    QByteArray text(int(to - from), Qt::Uninitialized);
    std::vector<unsigned char> styles(size_t(to - from));
    for (long i = 0; i < to - from; ++i) {
        text[i] = styled[size_t(2 * i)];
        styles[size_t(i)] = static_cast<unsigned char>(styled[size_t(2 * i + 1)]);
    }
    const SpellScope scope = SpellScopeOf(m_control->Language());
    m_control->SendScintilla(S::SCI_SETINDICATORCURRENT, kIndicator);
    // Old marks in the range are cleared so that corrected words lose their squiggle; marks
    // outside the range stay.
    m_control->SendScintilla(S::SCI_INDICATORCLEARRANGE, from, to - from);
    // Word starts are offsets into this range, so from is added back when filling the indicator.
    for (const SpellWord &w : SpellWords(std::string_view(text.constData(), size_t(text.size())), styles.data(), scope)) {
        const QString word = QString::fromUtf8(text.constData() + w.start, w.length);
        if (spelling.IsCorrect(dictionary, word))
            continue;
        m_control->SendScintilla(S::SCI_INDICATORFILLRANGE, from + w.start, w.length);
        m_marked = true;
    }
}

std::vector<std::pair<long, long>> SpellCheckView::MarkedRanges() const
{
    using S = QsciScintillaBase;
    std::vector<std::pair<long, long>> out;
    const long length = m_control->SendScintilla(S::SCI_GETLENGTH);
    long pos = 0;
    while (pos < length) {
        // SCI_INDICATOREND gives the end of the run that contains pos, whether marked or not, so
        // the walk steps run by run and keeps only the marked ones. A run that does not advance
        // ends the loop.
        const long end = m_control->SendScintilla(S::SCI_INDICATOREND, kIndicator, pos);
        if (m_control->SendScintilla(S::SCI_INDICATORVALUEAT, kIndicator, pos))
            out.emplace_back(pos, end);
        if (end <= pos)
            break;
        pos = end;
    }
    return out;
}

std::optional<std::pair<long, long>> SpellCheckView::markedAt(long pos) const
{
    using S = QsciScintillaBase;
    // The caret may stand just after the word.
    for (long p : {pos, pos - 1}) {
        // Returns the whole marked run around the first of pos and pos - 1 that carries the
        // indicator.
        if (p < 0 || !m_control->SendScintilla(S::SCI_INDICATORVALUEAT, kIndicator, p))
            continue;
        return std::make_pair(long(m_control->SendScintilla(S::SCI_INDICATORSTART, kIndicator, p)),
                              long(m_control->SendScintilla(S::SCI_INDICATOREND, kIndicator, p)));
    }
    return std::nullopt;
}

void SpellCheckView::replaceWord(long from, long to, const QString &with)
{
    using S = QsciScintillaBase;
    const QByteArray utf8 = with.toUtf8();
    // from and to are byte positions taken when the menu opened. The caret ends just after the new
    // word, measured in UTF-8 bytes.
    m_control->SendScintilla(S::SCI_SETTARGETRANGE, from, to);
    m_control->SendScintilla(S::SCI_REPLACETARGET, uintptr_t(utf8.size()), utf8.constData());
    m_control->SendScintilla(S::SCI_GOTOPOS, long(from + utf8.size()));
}

bool SpellCheckView::PopupMenu(const QPoint &globalPos, QMenu *more, const EditControl *view)
{
    // Returning false tells the caller that no spelling menu was shown, either because checking is
    // off or because no marked word is at the click.
    if (!IsOn())
        return false;
    using S = QsciScintillaBase;
    auto *clicked = const_cast<EditControl *>(view ? view : m_control);
    const QPoint local = clicked->viewport()->mapFromGlobal(globalPos);
    // A click away from any text gives -1, so the caret position is used instead.
    long pos = clicked->SendScintilla(S::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
    if (pos < 0)
        pos = clicked->SendScintilla(S::SCI_GETCURRENTPOS);
    const auto range = markedAt(pos);
    if (!range)
        return false;
    const auto [from, to] = *range;
    const QString word = QString::fromUtf8(bytes(from, to));
    auto *menu = new QMenu(m_control);
    menu->setObjectName(QStringLiteral("mnuSpelling"));
    // The menu belongs to m_control and deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QStringList suggestions = Spelling::instance().Suggest(DictionaryName(), word);
    for (int i = 0; i < suggestions.size(); ++i) {
        QAction *a = menu->addAction(suggestions[i]);
        a->setObjectName(QStringLiteral("mnuSpellSuggestion%1").arg(i));
        // Each suggestion replaces the range found when the menu opened.
        connect(a, &QAction::triggered, this, [this, from, to, s = suggestions[i]] { replaceWord(from, to, s); });
    }
    if (suggestions.isEmpty())
        menu->addAction(ResString(442))->setEnabled(false);
    menu->addSeparator();
    QAction *add = menu->addAction(ResString(443));
    add->setObjectName(QStringLiteral("mnuSpellAdd"));
    // When adding to the personal list fails, the failure is reported in the status bar with the
    // list path and the error. Every view is rechecked either way.
    connect(add, &QAction::triggered, this, [word] {
        QString error;
        if (!Spelling::instance().AddToPersonal(word, &error) && Services::frame)
            Services::frame->TimedStatusMsg(ResStringFormat(444, Spelling::PersonalListPath(), error), 0);
        RecheckAll();
    });
    QAction *ignore = menu->addAction(ResString(445));
    ignore->setObjectName(QStringLiteral("mnuSpellIgnore"));
    connect(ignore, &QAction::triggered, this, [word] {
        Spelling::instance().Ignore(word);
        RecheckAll();
    });
    // The caller's own actions are added to this menu after a separator.
    if (more && !more->actions().isEmpty()) {
        menu->addSeparator();
        menu->addActions(more->actions());
    }
    menu->popup(globalPos);
    return true;
}
