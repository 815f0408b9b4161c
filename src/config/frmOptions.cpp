/*
 * Builds the six-page options dialog and moves its values between the widgets, the store and the
 * open documents. The constructor creates the pages and buttons, connects them and ends with load,
 * which fills every list and sets each control from ReadOptionValues and from the file-type and
 * program tables. Edits stay in the widgets and in Working, the dialog's copy of the editor
 * colours, until Apply collects them through Values. Apply then stores them with
 * StoreOptionValues, updates the open documents and writes the two tables. The readable and edited
 * flags stop a table that could not be read from being overwritten unless the user built a new
 * one.
 */
#include "frmOptions.h"

#include "AppFolder.h"
#include "Configuration.h"
#include "DesktopEntries.h"
#include "EditControl.h"
#include "FileAssociation.h"
#include "Forms.h"
#include "LanguageScheme.h"
#include "LoadSettings.h"
#include "Macros.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "Services.h"
#include "Settings.h"
#include "XmlElement.h"
#include "frmColorSet.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Colours are kept as a number with red in the low byte, then green, then blue, and ResolveColor's
// result is split that way: 0x563412 gives red 0x12, green 0x34 and blue 0x56.
QColor toQColor(qint32 colour)
{
    const quint32 c = ResolveColor(colour);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The raw number goes into the "Colour" property, and the colour's #rrggbb name goes into the
// button's style sheet, which paints the swatch.
void showSwatch(QPushButton *b, qint32 colour)
{
    const QColor c = toQColor(colour);
    b->setProperty("Colour", colour);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid palette(mid); min-height: 20px; }")
                         .arg(c.name()));
}

// Returns the first `columns` column texts of a row, which turn tree rows into table records.
QStringList rowTexts(const QTreeWidgetItem *item, int columns)
{
    QStringList t;
    for (int i = 0; i < columns; ++i)
        t.append(item->text(i));
    return t;
}

// The names of the language definitions, read as the language menu reads them (without its
// first entry, plain text).
QStringList languageNames()
{
    // Empty names are removed as well, so an empty entry of the menu adds no blank language to the
    // lists.
    QStringList names = LoadLanguageMenu();
    if (!names.isEmpty())
        names.removeFirst();
    names.removeAll(QString());
    return names;
}
} // namespace

QString frmOptions::HelpTopic(int page)
{
    // The topics follow the page order of the constructor's panels; an index outside 0..5 gives an
    // empty topic.
    static const char *topics[] = {"dialogue-options-general", "dialogue-options-coloursandfonts", "dialogue-options-editor",
                                   "dialogue-options", "dialogue-options-language", "dialogue-options-extprogs"};
    return page >= 0 && page < 6 ? QLatin1String(topics[page]) : QString();
}

frmOptions::frmOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    setProperty(UiTag::Tag, 506);
    setModal(true);

    lstPages = new QListWidget(this);
    lstPages->setObjectName(QStringLiteral("lstPages"));
    lstPages->setMaximumWidth(190);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // This order fixes the page indexes that the lstPages rows (strings 700 to 705), HelpTopic and
    // ShowPage use.
    QWidget **panels[] = {&picGeneral, &picColors, &picProgramming, &picFiles, &picInterface, &picExtProgs};
    const char *names[] = {"picGeneral", "picColors", "picProgramming", "picFiles", "picInterface", "picExtProgs"};
    for (int i = 0; i < 6; ++i) {
        *panels[i] = new QWidget(pages);
        (*panels[i])->setObjectName(QLatin1String(names[i]));
        pages->addWidget(*panels[i]);
    }
    // The connections further down use widgets on the pages, so the pages are built first.
    buildGeneral();
    buildColors();
    buildProgramming();
    buildFiles();
    buildInterface();
    buildExtProgs();

    // No button is an auto-default, so Enter does not press whichever button has focus; only cmdOK
    // is the default.
    auto button = [this](const char *name, int tag) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setProperty(UiTag::Tag, tag);
        b->setAutoDefault(false);
        return b;
    };
    cmdOK = button("cmdOK", 820);
    cmdOK->setDefault(true);
    cmdCancel = button("cmdCancel", 821);
    cmdApply = button("cmdApply", 822);
    cmdHelp = button("cmdHelp", 823);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);
    auto *top = new QHBoxLayout;
    top->addWidget(lstPages);
    top->addWidget(pages, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(720, 500);

    // A row of -1, which load sets at first, leaves the current page unchanged.
    connect(lstPages, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            pages->setCurrentIndex(row);
    });
    // OK applies and then closes. A failed write has already been reported by the calls inside
    // Apply and does not keep the dialog open.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(cmdApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The program's own browser windows sit behind this modal dialog, where they cannot be used:
    // the page opens in the desktop's browser.
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        if (Services::help)
            Services::help->ShowHelpTopic(HelpTopic(CurrentPage()), nullptr, true);
    });
    // Ctrl+Tab turns the pages, from the last back to the first.
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    // The shortcut works while any widget of this dialog's window has focus.
    next->setContext(Qt::WindowShortcut);
    connect(next, &QShortcut::activated, this, [this] { ShowPage((CurrentPage() + 1) % 6); });

    connect(lstColors, &QListWidget::currentItemChanged, this, [this] { showColorElement(); });
    connect(clpColor, &QPushButton::clicked, this, [this] { pickColor(false); });
    connect(clpBG, &QPushButton::clicked, this, [this] { pickColor(true); });
    connect(cmdChangeFont, &QPushButton::clicked, this, &frmOptions::changeFont);
    connect(cmdChooseColorSet, &QPushButton::clicked, this, &frmOptions::chooseColorSet);
    connect(lvwFiles, &QTreeWidget::currentItemChanged, this, [this] { fileRowChosen(); });
    connect(cmdAddFileHandler, &QPushButton::clicked, this, [this] { addFileRow(false); });
    connect(cmdReplFileHandler, &QPushButton::clicked, this, [this] { addFileRow(true); });
    connect(cmdRegisterFiletype, &QPushButton::clicked, this, &frmOptions::registerFileType);
    connect(lvwProgs, &QTreeWidget::currentItemChanged, this, [this] { progRowChosen(); });
    connect(cmdProgAdd, &QPushButton::clicked, this, [this] { addProgRow(false); });
    connect(cmdProgReplace, &QPushButton::clicked, this, [this] { addProgRow(true); });
    connect(cmdPickProg, &QPushButton::clicked, this, &frmOptions::PickProgram);
    connect(imgMove[0], &QToolButton::clicked, this, [this] { moveProg(-1); });
    connect(imgMove[1], &QToolButton::clicked, this, [this] { moveProg(1); });
    // The filter lets the Delete key on the program list remove a row; eventFilter below handles
    // it.
    lvwProgs->installEventFilter(this);

    load();
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    // The Delete key removes the chosen program.
    if (watched == lvwProgs && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // The key press is consumed, so the tree does not also handle it, even when no row is
        // selected and nothing is deleted.
        deleteProg();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int frmOptions::CurrentPage() const
{
    return pages->currentIndex();
}

void frmOptions::ShowPage(int page)
{
    // Out-of-range pages are ignored. Both the list row and the stack are set, so the list marks
    // the page even when it had no current row before.
    if (page < 0 || page >= 6)
        return;
    lstPages->setCurrentRow(page);
    pages->setCurrentIndex(page);
}

void frmOptions::load()
{
    // 1. Interface strings. The program list's headers are its field labels without the colon.
    ApplyInterfaceStrings(this);
    // For example, a header "Title:" becomes "Title"; only the first three columns are changed.
    for (int i = 0; i < 3; ++i) {
        QString h = lvwProgs->headerItem()->text(i);
        if (h.endsWith(QLatin1Char(':')))
            h.chop(1);
        lvwProgs->headerItem()->setText(i, h);
    }
    // 2. Pages and colour elements.
    for (int i = 700; i <= 705; ++i)
        lstPages->addItem(ResString(i));
    // No row is selected at first, but the stack shows page 0.
    lstPages->setCurrentRow(-1);
    pages->setCurrentIndex(0);
    for (int i = 0; i < kColorElementCount; ++i) {
        auto *item = new QListWidgetItem(ResString(ColorElements()[size_t(i)].stringId), lstColors);
        item->setData(Qt::UserRole, i);
    }
    // 3. External programs. A file that exists but cannot be read is said, and kept as it is
    // unless the user builds a new list here.
    QString why;
    // ReadPrograms gives no value when it fails. A missing file is not an error and leaves the
    // list empty, while an existing file that cannot be read clears m_programsReadable, so
    // writeTables keeps it.
    if (auto programs = ReadPrograms(ProgramsPath(), &why)) {
        for (const ExternalProgram &p : *programs)
            new QTreeWidgetItem(lvwProgs, {p.title, p.cmdline, p.appliesTo});
    } else if (QFileInfo::exists(ProgramsPath())) {
        m_programsReadable = false;
        Prompts::instance().message(this, ResStringFormatOrBuiltIn(936, ProgramsPath(), why), MsgStyle::Exclamation,
                                    QStringLiteral("Scrivolant"));
    }
    // 4. Macros.
    const QString scripts = Macros::EnsureFolder(this);
    for (const QString &name : Macros::Names(scripts))
        if (!name.isEmpty())
            cmbScriptList->addItem(name);
    // 5.
    sldSaveInterval->setEnabled(false);
    // 6. File types.
    {
        XmlElement probe;
        QString tooLarge;
        // A missing table counts as readable, while an existing one must load as XML. tooLarge
        // carries the reason LoadFile gives; without one, a general text is shown.
        m_fileTypesReadable = !QFileInfo::exists(FileTypesPath()) || probe.LoadFile(FileTypesPath(), &tooLarge);
        if (!m_fileTypesReadable)
            Prompts::instance().message(this, ResStringFormatOrBuiltIn(936, FileTypesPath(),
                                                                       tooLarge.isEmpty() ? QStringLiteral("Not a readable XML document") : tooLarge),
                                        MsgStyle::Exclamation, QStringLiteral("Scrivolant"));
        // The rows are listed whatever the check above found.
        for (const FileType &t : ReadFileTypes())
            new QTreeWidgetItem(lvwFiles, {t.extensions, t.description, t.language});
    }
    // 7. Font and start-up options.
    const OptionValues v = ReadOptionValues();
    // An empty font name shows the system's fixed-width family, and a size of zero or less shows
    // 10; the preview always uses 12 points.
    const QString font = v.fontName.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont).family() : v.fontName;
    lblFont[0]->setText(font);
    lblFont[1]->setText(QString::number(v.fontSize > 0 ? v.fontSize : 10));
    lblFontTest->setFont(QFont(font, 12));
    chkStartupActions[0]->setChecked(v.loadNewDocument);
    chkStartupActions[1]->setChecked(v.restorePrevSession);
    // No stored macro unchecks the box. A stored macro checks the box and selects the name without
    // its extension, but only if the folder has macros; otherwise the box stays unchecked. A name
    // not in the list makes findText give -1, the combo then has no current text, and the write
    // below stores an empty StartupMacro without touching LoadNewDocument.
    if (v.startupMacro.isEmpty()) {
        chkStartupActions[2]->setChecked(false);
        cmbScriptList->setEnabled(false);
    } else if (cmbScriptList->count() > 0) {
        chkStartupActions[2]->setChecked(true);
        cmbScriptList->setEnabled(true);
        cmbScriptList->setCurrentIndex(cmbScriptList->findText(Macros::WithoutExtension(v.startupMacro), Qt::MatchExactly));
    } else {
        cmbScriptList->setEnabled(false);
    }
    // 8. Stored at once, so a macro that is gone from the folder is forgotten by opening.
    SaveSettings(AppName::E, QStringLiteral("StartupActions"),
                 {{QStringLiteral("RestorePrevSession"), chkStartupActions[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
                  {QStringLiteral("StartupMacro"), chkStartupActions[2]->isChecked() ? cmbScriptList->currentText() : QString()}});
    // 9. Language lists.
    const QStringList languages = languageNames();
    cmbStartProglang->addItem(ResString(831));
    cmbStartProglang->addItems(languages);
    txtSelItemLang->addItems(languages);
    lstAppliesTo->addItems(languages);
    if (v.defaultLanguage.isEmpty())
        cmbStartProglang->setCurrentIndex(0);
    else
        cmbStartProglang->setCurrentIndex(cmbStartProglang->findText(v.defaultLanguage, Qt::MatchExactly));
    // 10. Interface languages.
    lstLanguages->addItems(InterfaceLanguages());
    // An interface language that is not in the list leaves no current row, and Values then stores
    // an empty language.
    const auto hits = lstLanguages->findItems(v.interfaceLanguage, Qt::MatchExactly);
    if (!hits.isEmpty())
        lstLanguages->setCurrentItem(hits.first());
    else
        lstLanguages->setCurrentRow(-1);
    // 11. The rest, and the working colours.
    chkAutoSave->setChecked(v.autosave);
    chkBackupFiles->setChecked(v.backupFiles);
    chkLineNumbering->setChecked(v.showLineNumbers);
    chkLineTooltips->setChecked(v.showLineTooltips);
    chkHighlightActiveLine->setChecked(v.highlightActiveLine);
    chkVirtualSpace->setChecked(v.virtualSpace);
    chkLeftMargin->setChecked(Vars::ShowLeftMargin);
    chkCloseXMLTags->setChecked(v.closeXmlTags);
    chkPrettyListing->setChecked(v.prettyListing);
    chkNormalizeCase->setChecked(v.normalizeCase);
    chkAutoTab->setChecked(v.useAutoTab);
    // The scope-mode buttons can be used only when auto-tab was on at load, and any nonzero scope
    // mode checks the second button.
    Option1[0]->setEnabled(v.useAutoTab);
    Option1[1]->setEnabled(v.useAutoTab);
    Option1[v.scopeMode == 0 ? 0 : 1]->setChecked(true);
    chkSpacesTabs->setChecked(v.spacesAsTabs);
    txtTabWidth->setText(v.tabWidth);
    // Colour edits go to this copy; the settings are changed only when Apply stores it.
    Working = v.colors;
    // Selecting the first element runs showColorElement through the connection made in the
    // constructor, which paints the swatches from Working.
    lstColors->setCurrentRow(0);
    for (QTreeWidget *t : {lvwFiles, lvwProgs})
        for (int i = 0; i < t->columnCount(); ++i)
            t->resizeColumnToContents(i);
}

OptionValues frmOptions::Values() const
{
    // Reads every control back into an OptionValues. The font size is the label's text as a
    // number, so text that is not a number gives 0.
    OptionValues v;
    v.loadNewDocument = chkStartupActions[0]->isChecked();
    v.restorePrevSession = chkStartupActions[1]->isChecked();
    v.startupMacro = chkStartupActions[2]->isChecked() ? cmbScriptList->currentText() : QString();
    v.defaultLanguage = cmbStartProglang->currentIndex() <= 0 ? QString() : cmbStartProglang->currentText();
    v.autosave = chkAutoSave->isChecked();
    v.backupFiles = chkBackupFiles->isChecked();
    v.fontName = lblFont[0]->text();
    v.fontSize = lblFont[1]->text().toInt();
    v.colors = Working;
    v.showLineNumbers = chkLineNumbering->isChecked();
    v.showLineTooltips = chkLineTooltips->isChecked();
    v.highlightActiveLine = chkHighlightActiveLine->isChecked();
    v.virtualSpace = chkVirtualSpace->isChecked();
    v.closeXmlTags = chkCloseXMLTags->isChecked();
    v.prettyListing = chkPrettyListing->isChecked();
    v.normalizeCase = chkNormalizeCase->isChecked();
    v.useAutoTab = chkAutoTab->isChecked();
    v.scopeMode = Option1[0]->isChecked() ? 0 : 1;
    v.spacesAsTabs = chkSpacesTabs->isChecked();
    v.tabWidth = CheckedTabWidth(txtTabWidth->text());
    // A current row that is not selected counts as no choice and gives an empty language.
    v.interfaceLanguage = lstLanguages->currentItem() && lstLanguages->currentItem()->isSelected()
                              ? lstLanguages->currentItem()->text()
                              : QString();
    return v;
}

void frmOptions::CheckTabWidth()
{
    // Writes the corrected width back, so the field shows what Apply stores; for example, "20"
    // becomes "4".
    const QString checked = CheckedTabWidth(txtTabWidth->text());
    if (checked != txtTabWidth->text())
        txtTabWidth->setText(checked);
}

bool frmOptions::Apply()
{
    // The store and the variables are updated before the open documents, and the tables are
    // written last. The documents are updated even when a store write failed, and the result is
    // false if either step failed.
    CheckTabWidth();
    const OptionValues v = Values();
    bool ok = StoreOptionValues(v);
    applyToDocuments(v);
    ok &= writeTables();
    return ok;
}

void frmOptions::applyToDocuments(const OptionValues &v)
{
    // Without a frame there are no documents to update.
    if (!Services::frame)
        return;
    // tabWidth has passed CheckedTabWidth, so toInt gives a value from 2 to 12 here.
    const int width = v.tabWidth.toInt();
    for (QWidget *w : Services::frame->ChildWindows()) {
        // Only programming documents are changed; other child windows are skipped.
        auto *doc = qobject_cast<frmProgramming *>(w);
        if (!doc)
            continue;
        // Margins, line numbers and tips, case, colours, virtual space, font and indentation.
        doc->ApplySettings();
        doc->txtText->SetExpandTabs(v.spacesAsTabs);
        doc->txtText->SetTabSize(width);
    }
}

bool frmOptions::writeTables()
{
    bool ok = true;
    // Reports a table that failed, with string 937, and makes the result false; the other table is
    // still written.
    auto failed = [this, &ok](const QString &path, const QString &why) {
        ok = false;
        Prompts::instance().message(this, ResStringFormatOrBuiltIn(937, path, why), MsgStyle::Exclamation,
                                    QStringLiteral("Scrivolant"));
    };
    // A table that could not be read is written only when the user built a new one here.
    if (m_fileTypesReadable || m_fileTypesEdited) {
        // WriteFileTypes gives no reason, so a general text is shown.
        if (!WriteFileTypes(FileTypeRows()))
            failed(FileTypesPath(), QStringLiteral("The file could not be written"));
    }
    if (m_programsReadable || m_programsEdited) {
        QString why;
        // A successful write marks the file as readable again, so later applies write it even
        // without edits.
        if (!WritePrograms(ProgramsPath(), Programs(), &why))
            failed(ProgramsPath(), why);
        else
            m_programsReadable = true;
        // The external programs are reloaded after every attempt, whether the write worked or not,
        // when a Configuration exists.
        if (Configuration *c = Configuration::Instance())
            c->LoadExternalProgs();
    }
    return ok;
}

QList<ExternalProgram> frmOptions::Programs() const
{
    QList<ExternalProgram> list;
    // The rows are taken in list order with the columns title, command line and applies-to; this
    // is the order written to the file.
    for (int i = 0; i < lvwProgs->topLevelItemCount(); ++i) {
        const QStringList t = rowTexts(lvwProgs->topLevelItem(i), 3);
        list.append({t[0], t[1], t[2]});
    }
    return list;
}

QList<FileType> frmOptions::FileTypeRows() const
{
    QList<FileType> list;
    // The rows are taken in list order with the columns extensions, description and language.
    for (int i = 0; i < lvwFiles->topLevelItemCount(); ++i) {
        const QStringList t = rowTexts(lvwFiles->topLevelItem(i), 3);
        list.append({t[0], t[1], t[2]});
    }
    return list;
}

// --- Colours and fonts ---------------------------------------------------------------------

int frmOptions::chosenElement() const
{
    // Gives -1 when no element is current; otherwise the element index that load stored in
    // Qt::UserRole.
    const QListWidgetItem *item = lstColors->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void frmOptions::showColorElement()
{
    const int i = chosenElement();
    if (i < 0)
        return;
    const ColorElement &e = ColorElements()[size_t(i)];
    showSwatch(clpColor, Working.fg[size_t(i)]);
    // The window and the highlighted line have one colour only.
    const bool hasBackground = e.bgKey != nullptr;
    // Elements without a background key hide the background swatch, its label and the bold and
    // italic boxes.
    for (QWidget *w : {static_cast<QWidget *>(clpBG), static_cast<QWidget *>(lblBG), static_cast<QWidget *>(chkBold),
                       static_cast<QWidget *>(chkItalic)})
        w->setVisible(hasBackground);
    if (hasBackground)
        showSwatch(clpBG, Working.bg[size_t(i)]);
}

void frmOptions::SetChosenColor(bool background, qint32 colour)
{
    const int i = chosenElement();
    // A background colour for an element without one is ignored, as is any change made with no
    // element chosen.
    if (i < 0 || (background && !ColorElements()[size_t(i)].bgKey))
        return;
    (background ? Working.bg : Working.fg)[size_t(i)] = colour;
    showColorElement();
}

void frmOptions::pickColor(bool background)
{
    const int i = chosenElement();
    if (i < 0)
        return;
    // The dialog starts at the current colour, and a cancelled dialog gives an invalid colour, so
    // nothing changes. The chosen colour is packed with red in the low byte, the reverse of
    // toQColor: red 0x12, green 0x34 and blue 0x56 give 0x563412.
    const QColor start = toQColor((background ? Working.bg : Working.fg)[size_t(i)]);
    const QColor c = QColorDialog::getColor(start, this);
    if (c.isValid())
        SetChosenColor(background, qint32(c.red() | (c.green() << 8) | (c.blue() << 16)));
}

void frmOptions::changeFont()
{
    bool ok = false;
    // The starting size is at least 1, so a size label that cannot be read still gives a usable
    // font; only monospaced fonts are offered.
    const QFont current(lblFont[0]->text(), std::max(1, lblFont[1]->text().toInt()));
    const QFont f = QFontDialog::getFont(&ok, current, this, QString(), QFontDialog::MonospacedFonts);
    if (!ok)
        return;
    lblFont[0]->setText(f.family());
    // pointSize is -1 for a font set in pixels, and that shows as 10.
    lblFont[1]->setText(QString::number(f.pointSize() > 0 ? f.pointSize() : 10));
    lblFontTest->setFont(QFont(f.family(), 12));
}

void frmOptions::chooseColorSet()
{
    // frmColorSet edits Working through the pointer, and the swatches are repainted afterwards
    // whether it was accepted or not.
    frmColorSet dialog(&Working, this);
    dialog.exec();
    showColorElement();
}

// --- File types ----------------------------------------------------------------------------

void frmOptions::fileRowChosen()
{
    // Copies the current row into the edit fields, which the add and replace buttons read back.
    const QTreeWidgetItem *item = lvwFiles->currentItem();
    if (!item)
        return;
    txtSelItemExts->setText(item->text(0));
    txtSelItemDescr->setText(item->text(1));
    txtSelItemLang->setCurrentText(item->text(2));
}

void frmOptions::addFileRow(bool replace)
{
    // A row without an extension, or with a wildcard for one, would claim every file.
    const QStringList pieces = txtSelItemExts->text().split(QLatin1Char(';'));
    for (const QString &p : pieces) {
        if (p.trimmed().isEmpty() || p.contains(QLatin1Char('*'))) {
            Prompts::instance().message(this, ResStringFormatOrBuiltIn(938, txtSelItemExts->text()), MsgStyle::Exclamation,
                                        QStringLiteral("Scrivolant"));
            return;
        }
    }
    const QStringList texts{txtSelItemExts->text(), txtSelItemDescr->text(), txtSelItemLang->currentText()};
    // Replacing needs a current row; with none, nothing changes and the edited flag stays as it
    // was.
    if (replace) {
        QTreeWidgetItem *item = lvwFiles->currentItem();
        if (!item)
            return;
        for (int i = 0; i < 3; ++i)
            item->setText(i, texts[i]);
    } else {
        new QTreeWidgetItem(lvwFiles, texts);
    }
    // Marks the table as built here, so writeTables writes it even when the stored file could not
    // be read.
    m_fileTypesEdited = true;
}

void frmOptions::registerFileType()
{
    const QTreeWidgetItem *item = lvwFiles->currentItem();
    // Only a selected row is registered, not one that is merely current.
    if (!item || !item->isSelected())
        return;
    const QString extensions = item->text(0);
    const QString description = item->text(1);
    if (Prompts::instance().message(this, ResStringFormat(852, description, extensions),
                                    MsgStyle::YesNo | MsgStyle::Question, QStringLiteral("Scrivolant"))
        != MsgResult::Yes)
        return;
    QString why;
    // The running program is registered as the handler. The extensions are split on ";", and
    // string 853 becomes the text the desktop shows for a new type.
    if (!RegisterFileTypes(description, ResStringFormat(853, description), extensions.split(QLatin1Char(';')),
                           QCoreApplication::applicationFilePath(), &why)) {
        Prompts::instance().message(this, ResStringFormatOrBuiltIn(938, extensions) + QStringLiteral("\n\n") + why,
                                    MsgStyle::Exclamation, QStringLiteral("Scrivolant"));
        return;
    }
    Prompts::instance().message(this, ResStringFormat(854, extensions), MsgStyle::Information,
                                QStringLiteral("Scrivolant"));
}

// --- External programs ---------------------------------------------------------------------

void frmOptions::progRowChosen()
{
    const QTreeWidgetItem *item = lvwProgs->currentItem();
    if (!item)
        return;
    txtTitle->setText(item->text(0));
    txtCmd->setText(item->text(1));
    lstAppliesTo->clearSelection();
    // Selects each language named in the row's ";"-separated list; names not in lstAppliesTo are
    // ignored.
    const QStringList names = item->text(2).split(QLatin1Char(';'));
    for (int i = 0; i < lstAppliesTo->count(); ++i)
        if (names.contains(lstAppliesTo->item(i)->text()))
            lstAppliesTo->item(i)->setSelected(true);
}

void frmOptions::addProgRow(bool replace)
{
    // Both a title and a command are needed; if either is empty, nothing is added.
    if (txtTitle->text().isEmpty() || txtCmd->text().isEmpty())
        return;
    QStringList applies;
    for (int i = 0; i < lstAppliesTo->count(); ++i)
        if (lstAppliesTo->item(i)->isSelected())
            applies.append(lstAppliesTo->item(i)->text());
    // The selected languages are joined with ";", the form progRowChosen splits again.
    const QStringList texts{txtTitle->text(), txtCmd->text(), applies.join(QLatin1Char(';'))};
    if (replace) {
        QTreeWidgetItem *item = lvwProgs->currentItem();
        if (!item || !item->isSelected())
            return;
        for (int i = 0; i < 3; ++i)
            item->setText(i, texts[i]);
    } else {
        new QTreeWidgetItem(lvwProgs, texts);
    }
    // Only the title and command columns are resized.
    for (int i = 0; i < 2; ++i)
        lvwProgs->resizeColumnToContents(i);
    m_programsEdited = true;
}

void frmOptions::moveProg(int step)
{
    QTreeWidgetItem *item = lvwProgs->currentItem();
    if (!item || !item->isSelected())
        return;
    const int from = lvwProgs->indexOfTopLevelItem(item);
    // Moves the row by one place (step -1 up, 1 down); for example, the first row with -1 gives -1
    // and stays where it is.
    const int to = from + step;
    if (to < 0 || to >= lvwProgs->topLevelItemCount())
        return;
    // Taking the item out and inserting it keeps the same item, so it can be made current and
    // selected again.
    lvwProgs->takeTopLevelItem(from);
    lvwProgs->insertTopLevelItem(to, item);
    lvwProgs->setCurrentItem(item);
    item->setSelected(true);
    m_programsEdited = true;
}

void frmOptions::deleteProg()
{
    QTreeWidgetItem *item = lvwProgs->currentItem();
    if (!item || !item->isSelected())
        return;
    // Deleting a QTreeWidgetItem also removes it from its tree.
    delete item;
    m_programsEdited = true;
}

void frmOptions::TakeProgram(const QString &title, const QString &cmdline)
{
    txtTitle->setText(title);
    txtCmd->setText(cmdline);
}

void frmOptions::TakeExecutable(const QString &path)
{
    // Inside double quotes these four are the characters a backslash must protect.
    QString quoted;
    // For example, the path /opt/a$b becomes /opt/a\$b.
    for (const QChar c : path) {
        if (QStringLiteral("\\\"$`").contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The title is the file name, and the command is the quoted path followed by a quoted %s
    // argument: /usr/bin/vim gives the title vim and the command "/usr/bin/vim" "%s".
    TakeProgram(QFileInfo(path).fileName(), QLatin1Char('"') + quoted + QStringLiteral("\" \"%s\""));
}

void frmOptions::PickProgram()
{
    QDialog picker(this);
    picker.setObjectName(QStringLiteral("frmPickProgram"));
    picker.setWindowTitle(ResString(705));
    auto *list = new QListWidget(&picker);
    list->setObjectName(QStringLiteral("lstPrograms"));
    // The list shows the applications in the order DesktopApplications returns them, so a row
    // index picks the same entry from apps.
    const QList<DesktopApplication> apps = DesktopApplications();
    for (const DesktopApplication &a : apps) {
        // An icon value that starts with "/" is a file path; anything else is looked up as a theme
        // icon name.
        const QIcon icon = a.icon.startsWith(QLatin1Char('/')) ? QIcon(a.icon) : QIcon::fromTheme(a.icon);
        list->addItem(new QListWidgetItem(icon, a.name));
    }
    list->setCurrentRow(0);
    auto *other = new QPushButton(ResStringOrBuiltIn(939), &picker);
    auto *ok = new QPushButton(ResStringOrBuiltIn(820), &picker);
    auto *cancel = new QPushButton(ResStringOrBuiltIn(821), &picker);
    ok->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addWidget(other);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    auto *v = new QVBoxLayout(&picker);
    v->addWidget(list, 1);
    v->addLayout(row);
    picker.resize(380, 420);
    bool chooseFile = false;
    connect(ok, &QPushButton::clicked, &picker, &QDialog::accept);
    connect(list, &QListWidget::itemDoubleClicked, &picker, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &picker, &QDialog::reject);
    // The button for another program accepts the picker but sets chooseFile, so a file dialog
    // follows instead of taking a list entry.
    connect(other, &QPushButton::clicked, &picker, [&] {
        chooseFile = true;
        picker.accept();
    });
    if (picker.exec() != QDialog::Accepted)
        return;
    if (!chooseFile) {
        const int row = list->currentRow();
        // A row outside the list, as when the list is empty, takes nothing.
        if (row >= 0 && row < apps.size())
            TakeProgram(apps[row].name, apps[row].command);
        return;
    }
    // The dialog starts in /usr/bin and only the first chosen file is used; an empty result leaves
    // the fields as they were.
    const QStringList files = Prompts::instance().openFiles(this, ResString(705), QStringLiteral("/usr/bin"), QString(), false);
    if (!files.isEmpty())
        TakeExecutable(files.first());
}
