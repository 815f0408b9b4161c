#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <optional>
#include <utility>
#include <vector>

class EditControl;
class QMenu;
class QPoint;

// Spelling in one editing control: misspelled words of the visible lines get a wavy underline
// once typing or scrolling pauses, and a right click on one offers suggestions, "Add to
// Dictionary" and "Ignore All". On by default for plain text and markup, off for source code
// (where only comments and strings are checked); switching it in a document is remembered as
// the default for that kind of document.
class SpellCheckView : public QObject
{
    Q_OBJECT
public:
    // The indicator that marks misspelled words.
    static constexpr int kIndicator = 19;
    // How long typing or scrolling must pause before the visible lines are checked.
    static constexpr int kPauseMs = 250;

    explicit SpellCheckView(EditControl *control);
    ~SpellCheckView() override;
    // The view of a control, or nullptr.
    static SpellCheckView *Of(const EditControl *control);

    // Whether misspelled words are marked (false while no dictionary is installed).
    bool IsOn() const;
    // Switches it for this document and remembers the choice for documents of its kind.
    void SetOn(bool on);
    // True for source code, where only comments and strings are checked.
    bool IsSourceCode() const;
    // The dictionary of this document: chosen, or the default.
    QString DictionaryName() const;
    void SetDictionaryName(const QString &name);

    // Checks the visible lines now (the pause timer calls it).
    void CheckNow();
    // Another view of the same text (a split): its visible lines are checked too, and it draws
    // the marks the same way. It may be deleted at any time.
    void AddView(EditControl *view);
    // The marked words as byte ranges of the control's document.
    std::vector<std::pair<long, long>> MarkedRanges() const;
    // When `globalPos` (or the caret, for a point beside the text) is on a marked word, pops up
    // the spelling menu, with the entries of `more` below it, and returns true. `view` is the
    // control clicked when it is another view of the same text.
    bool PopupMenu(const QPoint &globalPos, QMenu *more, const EditControl *view = nullptr);

    // The remembered default for a kind of document.
    static bool DefaultOn(bool sourceCode);
    // Every view checks again (after the word lists or the dictionaries changed).
    static void RecheckAll();

signals:
    // On/off or the dictionary changed (the status bar and the Tools menu follow).
    void StateChanged();

private:
    void schedule();
    void clearMarks();
    std::optional<std::pair<long, long>> markedAt(long pos) const;
    QByteArray bytes(long from, long to) const;
    void replaceWord(long from, long to, const QString &with);
    void watch(EditControl *view);
    void checkRange(long from, long to, const QString &dictionary);

    EditControl *m_control;
    QList<QPointer<EditControl>> m_otherViews;
    QTimer m_timer;
    std::optional<bool> m_on;
    QString m_dictionary;
    bool m_dirty = true;
    bool m_marked = false;
    std::optional<bool> m_lastOn;
    std::vector<std::pair<long, long>> m_lastRanges;
};
