// The controls of the options dialog's six pages.
#include "frmOptions.h"

#include "ResStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Creates a widget of type T owned by parent and gives it its object name. A nonzero tag is also
// stored in the UiTag::Tag property; the default of zero leaves that property unset, so untagged
// controls carry no tag at all.
template <typename T>
T *named(QWidget *parent, const QString &name, int tag = 0)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    if (tag)
        w->setProperty(UiTag::Tag, tag);
    return w;
}

// Builds a flat, single-selection list view whose column count comes from the number of header
// tags.
QTreeWidget *table(QWidget *parent, const char *name, const QStringList &headerTags)
{
    auto *t = named<QTreeWidget>(parent, QLatin1String(name));
    t->setColumnCount(int(headerTags.size()));
    // The tags are kept as a property rather than written as header text, so the header only gets
    // captions through whatever reads UiTag::HeaderTags.
    t->setProperty(UiTag::HeaderTags, headerTags);
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAllColumnsShowFocus(true);
    return t;
}
} // namespace

// Lays out the General page top to bottom: the three startup checkboxes, the start language, then
// autosave and backups.
void frmOptions::buildGeneral()
{
    auto *v = new QVBoxLayout(picGeneral);
    chkStartupActions[0] = named<QCheckBox>(picGeneral, QStringLiteral("chkStartupActions0"), 721);
    chkStartupActions[1] = named<QCheckBox>(picGeneral, QStringLiteral("chkStartupActions1"), 719);
    chkStartupActions[2] = named<QCheckBox>(picGeneral, QStringLiteral("chkStartupActions2"), 722);
    cmbScriptList = named<QComboBox>(picGeneral, QStringLiteral("cmbScriptList"));
    v->addWidget(chkStartupActions[0]);
    v->addWidget(chkStartupActions[1]);
    // The third startup checkbox shares a row with the script list, and the list takes all the
    // spare width because of its stretch factor of 1.
    auto *macro = new QHBoxLayout;
    macro->addWidget(chkStartupActions[2]);
    macro->addWidget(cmbScriptList, 1);
    v->addLayout(macro);
    // The script list is enabled or disabled only when this checkbox changes state; nothing here
    // sets its enabled state when the page is built.
    connect(chkStartupActions[2], &QCheckBox::toggled, cmbScriptList, &QWidget::setEnabled);
    v->addSpacing(8);

    auto *lang = new QHBoxLayout;
    lang->addWidget(named<QLabel>(picGeneral, QStringLiteral("lblStartProglang"), 723));
    cmbStartProglang = named<QComboBox>(picGeneral, QStringLiteral("cmbStartProglang"));
    cmbStartProglang->setMaxVisibleItems(20);
    lang->addWidget(cmbStartProglang, 1);
    v->addLayout(lang);
    v->addSpacing(8);

    chkAutoSave = named<QCheckBox>(picGeneral, QStringLiteral("chkAutoSave"), 728);
    v->addWidget(chkAutoSave);
    sldSaveInterval = named<QSlider>(picGeneral, QStringLiteral("sldSaveInterval"));
    sldSaveInterval->setOrientation(Qt::Horizontal);
    v->addWidget(sldSaveInterval);
    chkBackupFiles = named<QCheckBox>(picGeneral, QStringLiteral("chkBackupFiles"), 731);
    v->addWidget(chkBackupFiles);
    v->addStretch();
}

// Puts the Colours page on one grid. Rows 0 and 1 hold the font labels and the sample text across
// all three columns. The element list fills column 0 from row 2 down, and the colour controls sit
// in columns 1 and 2 beside it.
void frmOptions::buildColors()
{
    auto *grid = new QGridLayout(picColors);
    auto *fontBox = new QHBoxLayout;
    lblFont[0] = named<QLabel>(picColors, QStringLiteral("lblFont0"));
    lblFont[1] = named<QLabel>(picColors, QStringLiteral("lblFont1"));
    lblFont[0]->setFrameShape(QFrame::StyledPanel);
    lblFont[1]->setFrameShape(QFrame::StyledPanel);
    cmdChangeFont = named<QPushButton>(picColors, QStringLiteral("cmdChangeFont"), 741);
    fontBox->addWidget(lblFont[0], 1);
    fontBox->addWidget(lblFont[1]);
    fontBox->addWidget(cmdChangeFont);
    grid->addLayout(fontBox, 0, 0, 1, 3);
    lblFontTest = named<QLabel>(picColors, QStringLiteral("lblFontTest"));
    lblFontTest->setText(QStringLiteral("AaBbCc 0123 +-*\\/"));
    lblFontTest->setMinimumHeight(36);
    grid->addWidget(lblFontTest, 1, 0, 1, 3);

    lstColors = named<QListWidget>(picColors, QStringLiteral("lstColors"));
    // The element list sorts itself, so the row where an item shows up need not match the order in
    // which it was added.
    lstColors->setSortingEnabled(true);
    grid->addWidget(lstColors, 2, 0, 6, 1);
    lblColor = named<QLabel>(picColors, QStringLiteral("lblColor"), 930);
    clpColor = named<QPushButton>(picColors, QStringLiteral("clpColor"));
    lblBG = named<QLabel>(picColors, QStringLiteral("lblBG"), 931);
    clpBG = named<QPushButton>(picColors, QStringLiteral("clpBG"));
    for (QPushButton *b : {clpColor, clpBG})
        b->setMinimumWidth(90);
    grid->addWidget(lblColor, 2, 1);
    grid->addWidget(clpColor, 2, 2);
    grid->addWidget(lblBG, 3, 1);
    grid->addWidget(clpBG, 3, 2);
    chkBold = named<QCheckBox>(picColors, QStringLiteral("chkBold"), 747);
    chkItalic = named<QCheckBox>(picColors, QStringLiteral("chkItalic"), 748);
    // Bold and italic start disabled; building the page never turns them on.
    chkBold->setEnabled(false);
    chkItalic->setEnabled(false);
    grid->addWidget(chkBold, 4, 1, 1, 2);
    grid->addWidget(chkItalic, 5, 1, 1, 2);
    cmdChooseColorSet = named<QPushButton>(picColors, QStringLiteral("cmdChooseColorSet"), 743);
    grid->addWidget(cmdChooseColorSet, 7, 1, 1, 2);
    // Row 6 is empty and takes all the spare height, which pushes the colour-set button in row 7
    // to the bottom of the list's span.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(0, 1);
}

// Each call to check adds its checkbox to the end of the column, so the order of the calls below
// is the order on screen.
void frmOptions::buildProgramming()
{
    auto *v = new QVBoxLayout(picProgramming);
    auto check = [this, v](const char *name, int tag) {
        auto *c = named<QCheckBox>(picProgramming, QLatin1String(name), tag);
        v->addWidget(c);
        return c;
    };
    chkLineNumbering = check("chkLineNumbering", 771);
    chkLineTooltips = check("chkLineTooltips", 773);
    chkHighlightActiveLine = check("chkHighlightActiveLine", 774);
    chkVirtualSpace = check("chkVirtualSpace", 787);
    chkLeftMargin = check("chkLeftMargin", 772);
    // chkLeftMargin is still created and placed in the layout but starts hidden, so its member
    // pointer stays valid for the rest of the dialog.
    chkLeftMargin->hide();
    chkCloseXMLTags = check("chkCloseXMLTags", 784);
    chkPrettyListing = check("chkPrettyListing", 785);
    chkNormalizeCase = check("chkNormalizeCase", 786);
    chkAutoTab = check("chkAutoTab", 776);
    // Two option buttons of one control array: Option1(0) and Option1(1).
    Option1[0] = named<QRadioButton>(picProgramming, QStringLiteral("Option1_0"), 778);
    Option1[1] = named<QRadioButton>(picProgramming, QStringLiteral("Option1_1"), 777);
    // Each option button gets its own row with a 24-pixel indent, which puts it visually under
    // chkAutoTab.
    for (QRadioButton *o : Option1) {
        auto *indent = new QHBoxLayout;
        indent->addSpacing(24);
        indent->addWidget(o);
        v->addLayout(indent);
    }
    // The two indent choices follow chkAutoTab only when it is toggled; their starting enabled
    // state is not set here.
    connect(chkAutoTab, &QCheckBox::toggled, this, [this](bool on) {
        Option1[0]->setEnabled(on);
        Option1[1]->setEnabled(on);
    });
    chkSpacesTabs = check("chkSpacesTabs", 780);
    auto *tab = new QHBoxLayout;
    tab->addWidget(named<QLabel>(picProgramming, QStringLiteral("lblTabWidth"), 781));
    txtTabWidth = named<QLineEdit>(picProgramming, QStringLiteral("txtTabWidth"));
    txtTabWidth->setMaximumWidth(50);
    UpDown1 = named<QScrollBar>(picProgramming, QStringLiteral("UpDown1"));
    UpDown1->setOrientation(Qt::Vertical);
    // A vertical scroll bar's value grows downward, so it holds the negated width. Widths 2 to 12
    // map to values -12 to -2. For example, a value of -4 shows "4", and pressing up moves it to
    // -5, which shows "5".
    UpDown1->setRange(-12, -2); // up raises the width
    // The arrows are sized to the line edit's preferred height so the two sit level in the row.
    UpDown1->setFixedHeight(txtTabWidth->sizeHint().height());
    tab->addWidget(txtTabWidth);
    tab->addWidget(UpDown1);
    tab->addStretch();
    v->addLayout(tab);
    v->addStretch();
    // Typing "12" passes through "1": the text is checked when the field is left or the dialog
    // applies, and the arrows follow only what is already a valid width.
    connect(txtTabWidth, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The arrows are moved only when the checker would leave the text exactly as typed. A
        // value it would change is left for CheckTabWidth to correct later.
        if (CheckedTabWidth(text) != text)
            return;
        // Without the blocker, setValue would emit valueChanged, and the handler below would
        // rewrite the field's text while the user is still typing in it.
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(-text.toInt());
    });
    connect(txtTabWidth, &QLineEdit::editingFinished, this, &frmOptions::CheckTabWidth);
    // Negating the value back gives the width, so -7 writes "7". This setText fires textChanged,
    // which sets the same value again without any further effect.
    connect(UpDown1, &QScrollBar::valueChanged, this, [this](int value) { txtTabWidth->setText(QString::number(-value)); });
}

// Builds the File types page: the table on top, the three edit fields for the chosen row under it,
// and the buttons at the bottom.
void frmOptions::buildFiles()
{
    auto *v = new QVBoxLayout(picFiles);
    // These header tags are the same numbers as the tags of the three field labels below, so each
    // column and its field share one caption source.
    lvwFiles = table(picFiles, "lvwFiles", {QStringLiteral("932"), QStringLiteral("933"), QStringLiteral("934")});
    v->addWidget(lvwFiles, 1);
    auto *form = new QGridLayout;
    txtSelItemExts = named<QLineEdit>(picFiles, QStringLiteral("txtSelItemExts"));
    txtSelItemDescr = named<QLineEdit>(picFiles, QStringLiteral("txtSelItemDescr"));
    txtSelItemLang = named<QComboBox>(picFiles, QStringLiteral("txtSelItemLang"));
    // Making the combo editable lets a language be typed in even if it is not in the list.
    txtSelItemLang->setEditable(true);
    form->addWidget(named<QLabel>(picFiles, QStringLiteral("lblSelItemExts"), 932), 0, 0);
    form->addWidget(txtSelItemExts, 0, 1);
    form->addWidget(named<QLabel>(picFiles, QStringLiteral("lblSelItemDescr"), 933), 1, 0);
    form->addWidget(txtSelItemDescr, 1, 1);
    form->addWidget(named<QLabel>(picFiles, QStringLiteral("lblSelItemLang"), 934), 2, 0);
    form->addWidget(txtSelItemLang, 2, 1);
    form->setColumnStretch(1, 1);
    v->addLayout(form);
    auto *buttons = new QHBoxLayout;
    cmdAddFileHandler = named<QPushButton>(picFiles, QStringLiteral("cmdAddFileHandler"), 797);
    cmdReplFileHandler = named<QPushButton>(picFiles, QStringLiteral("cmdReplFileHandler"), 796);
    cmdRegisterFiletype = named<QPushButton>(picFiles, QStringLiteral("cmdRegisterFiletype"), 798);
    buttons->addWidget(cmdAddFileHandler);
    buttons->addWidget(cmdReplFileHandler);
    buttons->addStretch();
    buttons->addWidget(cmdRegisterFiletype);
    v->addLayout(buttons);
}

// The Interface page is a single group box holding the language list and a word-wrapped note under
// it.
void frmOptions::buildInterface()
{
    auto *v = new QVBoxLayout(picInterface);
    fraLanguage = named<QGroupBox>(picInterface, QStringLiteral("fraLanguage"), 805);
    auto *inner = new QVBoxLayout(fraLanguage);
    lstLanguages = named<QListWidget>(fraLanguage, QStringLiteral("lstLanguages"));
    inner->addWidget(lstLanguages, 1);
    auto *note = named<QLabel>(fraLanguage, QStringLiteral("lblLanguageNote"), 806);
    note->setWordWrap(true);
    inner->addWidget(note);
    v->addWidget(fraLanguage, 1);
}

// Builds the External programs page. The program table spans columns 0 to 2, and the move arrows
// sit beside it in column 3. Below come the title, command and applies-to fields, then the add and
// replace buttons.
void frmOptions::buildExtProgs()
{
    auto *grid = new QGridLayout(picExtProgs);
    // As on the File types page, these header tags match the tags of lblTitle, lblCmd and
    // lblAppliesTo.
    lvwProgs = table(picExtProgs, "lvwProgs", {QStringLiteral("813"), QStringLiteral("814"), QStringLiteral("817")});
    grid->addWidget(lvwProgs, 0, 0, 1, 3);
    auto *moves = new QVBoxLayout;
    imgMove[0] = named<QToolButton>(picExtProgs, QStringLiteral("imgMove0"));
    imgMove[1] = named<QToolButton>(picExtProgs, QStringLiteral("imgMove1"));
    imgMove[0]->setArrowType(Qt::UpArrow);
    imgMove[1]->setArrowType(Qt::DownArrow);
    moves->addWidget(imgMove[0]);
    moves->addWidget(imgMove[1]);
    moves->addStretch();
    grid->addLayout(moves, 0, 3);
    txtTitle = named<QLineEdit>(picExtProgs, QStringLiteral("txtTitle"));
    txtCmd = named<QLineEdit>(picExtProgs, QStringLiteral("txtCmd"));
    // The picker button has no tag; its fixed text "..." is set directly.
    cmdPickProg = named<QPushButton>(picExtProgs, QStringLiteral("cmdPickProg"));
    cmdPickProg->setText(QStringLiteral("..."));
    cmdPickProg->setMaximumWidth(32);
    grid->addWidget(named<QLabel>(picExtProgs, QStringLiteral("lblTitle"), 813), 1, 0);
    grid->addWidget(txtTitle, 1, 1, 1, 2);
    grid->addWidget(named<QLabel>(picExtProgs, QStringLiteral("lblCmd"), 814), 2, 0);
    grid->addWidget(txtCmd, 2, 1);
    grid->addWidget(cmdPickProg, 2, 2);
    grid->addWidget(named<QLabel>(picExtProgs, QStringLiteral("lblAppliesTo"), 817), 3, 0, Qt::AlignTop);
    lstAppliesTo = named<QListWidget>(picExtProgs, QStringLiteral("lstAppliesTo"));
    // MultiSelection makes each click toggle an entry on or off without any modifier key, so
    // several file kinds can be marked.
    lstAppliesTo->setSelectionMode(QAbstractItemView::MultiSelection);
    lstAppliesTo->setMaximumHeight(110);
    grid->addWidget(lstAppliesTo, 3, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    cmdProgAdd = named<QPushButton>(picExtProgs, QStringLiteral("cmdProgAdd"), 815);
    cmdProgReplace = named<QPushButton>(picExtProgs, QStringLiteral("cmdProgReplace"), 816);
    buttons->addStretch();
    buttons->addWidget(cmdProgAdd);
    buttons->addWidget(cmdProgReplace);
    grid->addLayout(buttons, 4, 0, 1, 3);
    // Only the table row and the field column stretch, so extra space goes to the list and to the
    // text fields.
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);
}
