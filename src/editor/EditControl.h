#pragma once
#include "CodeList.h"
#include "DisplayBreaks.h"
#include "FoldRules.h"
#include "SchemeLexer.h"
#include "TextCodec.h"

#include <Qsci/qsciscintilla.h>
#include <QImage>
#include <QTimer>
#include <memory>
#include <vector>

class QMimeData;
class SciLoader;

// A selection as lines and columns, all counted from 0; columns are character offsets within
// the line (UTF-16 units, as QString counts them). Past the line's end only with virtual space.
struct SelRange {
    int StartLineNo = 0;
    int StartColNo = 0;
    int EndLineNo = 0;
    int EndColNo = 0;
    bool operator==(const SelRange &) const = default;
};

// Colour slots of SetColor.
namespace ColorSlot {
enum : int {
    Window = 0, LeftMargin = 1, NormalText = 4, NormalTextBG = 5, Number = 6, NumberBG = 7,
    Keyword = 8, KeywordBG = 9, Operator = 10, OperatorBG = 11, Scope = 12, ScopeBG = 13,
    Comment = 14, CommentBG = 15, String = 16, StringBG = 17, Tag = 18, TagBG = 19,
    TagEntity = 20, TagEntityBG = 21, TagElement = 22, TagElementBG = 23, TagAttribute = 24,
    TagAttributeBG = 25, LineNumber = 26, LineNumberBG = 27, HighlightedLine = 30, Count = 31
};
}
// Font styles of SetFontStyle (flags).
namespace FontStyle {
enum : int { Plain = 0, Bold = 1, Italic = 2 };
}

// The editing control of document windows, the script editor and previews: QScintilla with the
// program's own contract. Text inside is UTF-8; files keep their encoding and line ends.
// Highlighting comes from the registered language schemes, styled lazily (only what is shown).
class EditControl : public QsciScintilla
{
    Q_OBJECT
public:
    explicit EditControl(QWidget *parent = nullptr);
    ~EditControl() override;
    // True when the control itself acts on the key combination (Qt key | modifiers).
    bool BindsKey(int key) const;

    // --- Text and selection -------------------------------------------------------------
    QString Text() const;
    // Replaces the whole text as one undoable step (raises Change).
    void SetText(const QString &text);
    QString SelText() const;
    // Replaces the selection; the caret ends after the new text.
    void SetSelText(const QString &text);
    // Character offset of the selection's start and its length (UTF-16 units).
    int SelStart() const;
    void SetSelStart(int offset); // empty selection there
    int SelLength() const;
    void SetSelLength(int length);
    int LineCount() const;
    QString CurrentWord() const;
    // The code of the character at the caret (0 at the end of the text).
    int CharacterCode() const;

    SelRange GetSel(bool normalized) const;
    void SetSel(const SelRange &range, bool makeVisible);
    QString GetLine(int line) const;
    void InsertText(const QString &text, int line, int column);
    // Inserts `text` as a new line before `line` (after the last line when line >= LineCount).
    void InsertLine(int line, const QString &text);
    void SelectLine(int line, bool makeVisible);
    void SetLineDivider(int line, bool on);
    // Replaces the selection and leaves an empty selection at the start of the inserted text.
    void ReplaceSel(const QString &text);

    // --- Files --------------------------------------------------------------------------
    // Loads a file as the text: encoding and line ends detected and kept (or the bytes read as
    // `encoding` when one is given); undo history empty. False, with LastError(), when the file
    // cannot be read or is too large.
    bool OpenFile(const QString &path, std::optional<TextEncoding> encoding = std::nullopt);
    // The same read on a worker thread, for large files: the window shows at once, the control
    // empty and read-only, and the whole text arrives at once (FileLoaded(true)), or
    // FileLoaded(false) with LastError(). False at once when the file cannot be opened.
    // While IsLoading(), saving refuses; another OpenFile or the control's end cancels the read.
    bool OpenFileInBackground(const QString &path);
    // Starts that read before any control exists (a big file named on the command line, while
    // the window is still being built); the first OpenFileInBackground of the same, unchanged
    // file takes it over. DropPreload gives up a read nobody took.
    static void PreloadFile(const QString &path);
    static void DropPreload();
    bool IsLoading() const { return m_background != nullptr; }
    // Writes the text in the file's encoding (UTF-16 LE when `unicode`). When a character does
    // not fit the encoding, asks first whether to write UTF-8 instead; declined, nothing is
    // written and SaveDeclined() is true. Atomic; false, with LastError(), when the write failed.
    bool SaveToFile(const QString &path, bool unicode = false);
    bool SaveDeclined() const { return m_saveDeclined; }
    QString LastError() const { return m_lastError; }
    TextEncoding Encoding() const { return m_encoding; }
    void SetEncoding(TextEncoding e);
    LineEnding LineEnd() const { return m_lineEnding; }
    // The line end typed from now on (existing line ends stay as they are).
    void SetLineEnd(LineEnding e);
    // Larger files are refused with a message: they would need more than twice their size in
    // memory and seconds to load.
    static constexpr qint64 kMaxFileSize = qint64(512) << 20;
    // Lines longer than kLongLine bytes cannot be laid out quickly (the whole line is measured
    // on every change): they are cut for display into pieces of about kDisplayPiece bytes, at
    // load and when an edit makes such a line. The cuts are not text: lines, columns, offsets,
    // searches, copies and the saved file count without them, and edits move them along.
    static constexpr qint64 kLongLine = 256 * 1024;
    static constexpr qint64 kDisplayPiece = 512;
    bool HasDisplayBreaks() const { return !m_breaks.empty(); }
    // Where they stand in the control's document (printing leaves them out).
    const DisplayBreaks &Breaks() const { return m_breaks; }

    // --- Commands -----------------------------------------------------------------------
    // Runs a numbered command (100 ... 242); returns false for an unknown number.
    bool ExecuteCmd(int command, const QVariant &data = QVariant());
    void Undo();
    void Redo();
    // Replace all in the text or the selection; returns the number of replacements.
    int ReplaceAll(bool inSelection);
    // Find next / previous with wrap-around; false (and an empty selection) when not found.
    bool FindNext(bool backwards);

    // --- Appearance ---------------------------------------------------------------------
    void SetColor(int slot, qint64 colour);
    quint32 Color(int slot) const;
    void SetFontStyle(int tokenClass, int style);
    QString FontName() const { return m_fontName; }
    double FontSize() const { return m_fontSize; }
    void SetFont(const QString &name, double size);
    void SetFontName(const QString &name) { SetFont(name, m_fontSize); }
    void SetFontSize(double size) { SetFont(m_fontName, size); }

    // --- Language and behaviour ---------------------------------------------------------
    QString Language() const { return m_language; }
    // "" is plain text; an unregistered name is plain text too.
    void SetLanguage(const QString &name);
    const SchemeLexer *Lexer() const { return m_lexer.get(); }

    bool DisplayLeftMargin() const { return m_leftMargin; }
    void SetDisplayLeftMargin(bool on);
    bool LineNumbering() const { return m_lineNumbers; }
    void SetLineNumbering(bool on);
    bool LineToolTips() const { return m_lineToolTips; }
    void SetLineToolTips(bool on) { m_lineToolTips = on; }
    bool NormalizeCase() const { return m_normalizeCase; }
    void SetNormalizeCase(bool on) { m_normalizeCase = on; }
    bool ExpandTabs() const { return m_expandTabs; }
    void SetExpandTabs(bool on);
    bool SelBounds() const { return m_selBounds; }
    void SetSelBounds(bool on);
    bool ColumnSelect() const { return m_columnSelect; }
    void SetColumnSelect(bool on);
    int TabSize() const { return m_tabSize; }
    void SetTabSize(int size);
    int AutoIndentMode() const { return m_autoIndent; }
    void SetAutoIndentMode(int mode) { m_autoIndent = mode; }
    int HighlightedLine() const { return m_highlightedLine; }
    void SetHighlightedLine(int line);
    QList<QImage> MarginImages() const { return m_marginImages; }
    void SetMarginImages(const QList<QImage> &images);
    // Shows picture `index` of MarginImages in the left margin of `line` (-1 removes all).
    void SetMarginImage(int line, int index);
    bool HiddenCharsShown() const { return m_showHidden; }
    bool HasBookmark(int line) const;

    // --- Folding (EditControlFolding.cpp) -----------------------------------------------
    // Blocks fold where the language's definition has folding rules; levels are computed as
    // lines are styled. Lines are the text's lines.
    bool Folding() const { return m_folding; }
    void SetFolding(bool on);
    bool CanFold() const { return m_folding && m_foldRules && m_foldRules->active(); }
    // Folds (or unfolds) the block at the caret; folding again folds the enclosing block.
    void FoldBlock(bool fold);
    void FoldAll(bool fold);
    // Shows `depth` levels of blocks and folds every deeper one.
    void FoldToLevel(int depth);
    // The first lines of the folded blocks, and folding them again (after a session).
    QList<int> FoldedLines() const;
    void SetFoldedLines(const QList<int> &lines);
    // Widens the selection over the folded block whose first line it ends on, so that line
    // commands act on the whole block.
    void SelectFoldedBlocks();

    // --- Views (EditControlViews.cpp) ---------------------------------------------------
    // Shows the document of `other` (shared, not copied: one text, one undo history) with the
    // same appearance and language; called again after `other` loaded another file.
    void ShowDocumentOf(const EditControl &other);
    // The text line shown at the top (folded and wrapped lines counted as the text's lines),
    // and scrolling so that a text line is at the top.
    int TopLine() const;
    void SetTopLine(int line);

    // --- Several carets (EditControlCarets.cpp) -----------------------------------------
    int SelectionCount() const;
    // A caret on the line above the topmost (below the bottommost) one, at the same column.
    void AddCaret(bool below);
    // Adds the next occurrence of the main selection (the word at the caret when empty).
    void SelectNextOccurrence();
    void SelectAllOccurrences();
    // Back to the main caret and its selection.
    void SingleCaret();

    // Search state used by the find commands.
    QString FindText;
    QString ReplText;
    // How many matches the last replace-all command (171, 172) replaced.
    int LastReplaceCount = 0;
    bool SearchWholeWord = false;
    bool SearchCaseSensitive = false;
    bool SearchRegExp = false;

signals:
    void Change();
    void SelChange();
    // Right mouse button: set *handled to suppress the control's own menu.
    void RightClick(const QPoint &globalPos, bool *handled);
    // Before a key acts: virtual key code (13 Enter, 17 Ctrl, 37-40 arrows, 112-123 F1-F12 ...)
    // and shift state (1 Shift, 2 Ctrl, 4 Alt). *cancel swallows the key.
    void KeyDown(int keyCode, int shift, bool *cancel);
    // Before a typed character is inserted; *cancel swallows it.
    void KeyPress(const QString &character, bool *cancel);
    // button 1 left, 2 right, 4 middle; shift state as KeyDown; x, y in pixels.
    void MouseDown(int button, int shift, int x, int y);
    void FindWrapped();
    // The completion list is about to open: fill `list`, set *show to open it.
    void CodeListRequest(CodeList *list, bool *show);
    // An entry was chosen (list->SelectedIndex); *handled = the handler inserted it.
    void CodeListChosen(CodeList *list, bool *handled);
    // The highlighted entry changed: a tip text for it, shown beside the list.
    void CodeListTip(CodeList *list, int item, QString *tip);
    // The Insert key switched between inserting and overwriting.
    void OverwriteChanged(bool overwrite);
    // The encoding or the line-end style changed (set, detected by loading, or by a save).
    void FileFormatChanged();
    // The read OpenFileInBackground started has ended: its text is there, or not (LastError()).
    void FileLoaded(bool ok);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    // Copies and drags carry the text without display breaks.
    QMimeData *toMimeData(const QByteArray &text, bool rectangular) const override;
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;
    void mousePressEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    struct FileLoad;
    static SciLoader *createLoader(QsciScintillaBase &maker, qint64 size);
    static std::shared_ptr<FileLoad> takePreload(const QString &path);
    void startBackgroundLoad(const std::shared_ptr<FileLoad> &load);
    bool attachLoaded(FileLoad &load);
    void cancelBackgroundLoad();
    std::shared_ptr<FileLoad> m_background;
    // Drops the default key bindings the program does not list (EditControlKeys.cpp).
    void restrictKeyMap();
    static bool typesText(const QKeyEvent *e);
    void onStyleNeeded(int position);
    void onCharAdded(int ch);
    void normalizeWordBefore(long wordEnd);
    int indentStep();
    void onUpdateUi(int updated);
    void onUserListSelection(const char *text, int id);
    void onListSelectionChange(const char *text, int id, int position);
    void onScrollbarMoved(int value);
    void flushChange();
    QByteArray fileText() const;
    void applyDocumentSettings();
    void applyStyles();
    void updateLineNumberWidth();
    void updateLeftMarginWidth();
    void showCodeList();
    void restyleAll();
    void makeLexer(const QString &name);
    void applyFolding();
    int foldLookBehind(int firstLine);
    // Delete Line on the first line of a folded block deletes the block (true: done).
    bool deleteFoldedBlock();
    void updateFoldLevels(int firstLine, int lastLine, long start);
    // The fold levels of every line; lines not yet styled get theirs without being styled.
    std::vector<int> allFoldLevels();
    void expandAllFolds();
    void setupCarets();
    // Paste with several carets: one clipboard line each when the counts agree (true: done).
    bool pasteLinePerCaret();
    // Delete Line with several carets deletes the line of each (true: done).
    bool deleteCaretLines();
    // Ctrl+click in the text adds a caret there (true: handled).
    bool addCaretAtClick(QMouseEvent *e);
    // Keys for several carets: Escape and paste (true: handled).
    bool caretKey(QKeyEvent *e);
    bool runCommand(int command, const QVariant &data);

    // Positions (bytes) and columns (UTF-16 units). lineStart and lineEndPos take the
    // control's own lines (display pieces); the line numbers of the interface are the text's
    // lines (EditControlLines.cpp), which differ only where display breaks are.
    long docLength() const;
    long lineStart(int line) const;
    long lineEndPos(int line) const;
    int docLineOf(long pos) const;
    int textLineOf(long pos) const;
    // The control's first and last line of a text line.
    int firstPieceOf(int textLine) const;
    int lastPieceOf(int textLine) const;
    long textLineStart(int textLine) const { return lineStart(firstPieceOf(textLine)); }
    long textLineEnd(int textLine) const { return lineEndPos(lastPieceOf(textLine)); }
    // Column within the text line.
    int columnOf(long pos) const;
    // Column within the control's line.
    int pieceColumnOf(long pos) const;
    // Position of a column in a text line; the columns past the end in *virtualSpace.
    long positionOf(int line, int column, int *virtualSpace) const;
    long piecePositionOf(int docLine, int column, int *virtualSpace) const;
    // Character offsets (UTF-16 units) of the text, without display breaks.
    long charIndexOf(long pos) const;
    long positionOfCharIndex(long index, bool afterBreaks = true) const;
    long docCharIndexOf(long pos) const;
    long docPositionOfCharIndex(long index) const;
    // Text positions (bytes without display breaks) and back.
    long toText(long pos) const { return long(m_breaks.toText(pos)); }
    long toDoc(long textPos, bool afterBreaks) const { return long(m_breaks.toDoc(textPos, afterBreaks)); }
    QByteArray textRange(long from, long to) const;
    void onModified(int position, int type, const char *text, int length);
    void checkInsertion(int position, const char *text, int length);
    // Line numbers of the text in the margin where display breaks are.
    void updateLineNumberMargin();
    void refreshMarginNumbers();
    // Arrow keys, Backspace and Delete step over a display break as over nothing; Tab on a
    // selection indents the text's lines, not the pieces. True when the key was handled.
    bool keyAtBreaks(int key, bool shift);
    void changeCaseKeepingBreaks(bool upper);
    QByteArray range(long from, long to) const;
    void replaceRange(long from, long to, const QByteArray &utf8);
    int searchFlags() const;
    long searchIn(long from, long to, const QByteArray &what, long *matchEnd);
    // Regex matches in [from, to) as document positions, left to right; their groups when asked.
    std::vector<std::pair<long, long>> regexMatches(long from, long to, const QByteArray &what,
                                                    std::vector<QStringList> *groups);
    // Plain-text matches in [from, to) as document positions, left to right.
    std::vector<std::pair<long, long>> plainDocMatches(long from, long to, const QByteArray &what);
    std::pair<long, long> toDocRange(std::pair<long, long> textRange) const;
    void wordAtCaretCase(bool upper);
    void indentLines(int delta);
    void convertTabs(bool toSpaces);
    void bookmarkMatches();
    void gotoBookmark(bool next);
    void selectWholeLineText();

    QString m_language;
    std::unique_ptr<SchemeLexer> m_lexer;
    std::unique_ptr<FoldRules> m_foldRules; // refers to m_lexer
    bool m_folding = true;
    std::vector<unsigned char> m_styleBuf;
    std::array<quint32, ColorSlot::Count> m_colors{};
    std::array<int, TokenStyle::Count> m_fontStyles{};
    QString m_fontName;
    double m_fontSize = 10;
    TextEncoding m_encoding = TextEncoding::Utf8;
    LineEnding m_lineEnding = LineEnding::Lf;
    QString m_lastError;
    bool m_saveDeclined = false;
    bool m_loading = false;
    bool m_changePending = false;
    QTimer m_changeTimer;
    void *m_originalDoc = nullptr;
    DisplayBreaks m_breaks;
    // The text the next insertion brings, where the program knows it (see checkInsertion).
    mutable QByteArray m_incoming;
    bool m_marginText = false;
    bool m_leftMargin = false;
    bool m_lineNumbers = false;
    bool m_lineToolTips = false;
    bool m_normalizeCase = false;
    bool m_expandTabs = false;
    bool m_selBounds = true;
    bool m_columnSelect = false;
    bool m_showHidden = false;
    bool m_charIndexAllocated = false;
    int m_tabSize = 8;
    int m_autoIndent = 0;
    int m_highlightedLine = -1;
    int m_repeat = 0;
    int m_lineNumberDigits = 0;
    QList<QImage> m_marginImages;
    CodeList m_codeList;
};

// The classic virtual key code of a Qt key (letters upper case, 13 Enter, 17 Ctrl, 112 F1 ...);
// 0 for keys without one.
int VirtualKeyCode(int qtKey);
