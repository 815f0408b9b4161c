/*
 * Builds the Find in Files dialog from four editable combo boxes filled from history and eight
 * check boxes. The check boxes load their states from the "FindInFiles" settings section and save
 * them back there, each under its own object name. Find and Replace All first call remember() to
 * store the history and the box states. They then emit the options that Options() reads back from
 * the widgets, and accept the dialog. Cancel stores nothing.
 */
#include "frmFindInFiles.h"

#include "ResStrings.h"
#include "Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("FindInFiles");
// A setting reads as true only when it is exactly "1", so any other stored text counts as false. A
// missing key falls back to def, written as "1" or "0".
bool stored(const char *key, bool def)
{
    return GetSetting(AppName::F, kSection, QLatin1String(key), def ? QStringLiteral("1") : QStringLiteral("0"))
           == QLatin1String("1");
}
} // namespace

QComboBox *frmFindInFiles::combo(const char *name, const QString &historyKey)
{
    auto *c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    // NoInsert keeps typed text out of the drop-down list, so the list holds only what History
    // returns.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(360);
    c->addItems(History(historyKey));
    return c;
}

QCheckBox *frmFindInFiles::check(const char *name, int caption, bool on)
{
    auto *c = new QCheckBox(ResStringOrBuiltIn(caption), this);
    c->setObjectName(QLatin1String(name));
    // The object name doubles as the settings key, and remember() writes under the same key.
    // Renaming a box therefore loses its stored state.
    c->setChecked(stored(name, on));
    return c;
}

frmFindInFiles::frmFindInFiles(QWidget *parent, const QString &folder, const QString &text, bool replace)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFindInFiles"));
    setWindowTitle(ResStringOrBuiltIn(20));
    setAttribute(Qt::WA_DeleteOnClose);
    m_find = combo("cboFindInFiles", QStringLiteral("Text"));
    // An empty text argument shows the first history entry instead, which is an empty string when
    // there is no history yet.
    m_find->setEditText(text.isEmpty() ? m_find->itemText(0) : text);
    m_replace = combo("cboReplaceInFiles", QStringLiteral("Replacement"));
    m_folder = combo("cboFolder", QStringLiteral("Folder"));
    m_folder->setEditText(folder.isEmpty() ? m_folder->itemText(0) : folder);
    m_patterns = combo("cboFilePatterns", QStringLiteral("Patterns"));
    // "*" is filled in only when there is no pattern history. Otherwise the combo box shows its
    // first history item.
    if (m_patterns->count() == 0)
        m_patterns->setEditText(QStringLiteral("*"));
    auto *browse = new QPushButton(ResStringOrBuiltIn(36), this);
    browse->setObjectName(QStringLiteral("cmdBrowseFolder"));
    connect(browse, &QPushButton::clicked, this, [this] {
        // The chooser opens at whatever folder is typed now. Cancelling it returns an empty
        // string, which leaves the field unchanged.
        const QString d = QFileDialog::getExistingDirectory(this, ResStringOrBuiltIn(23), m_folder->currentText());
        if (!d.isEmpty())
            m_folder->setEditText(d);
    });

    auto *form = new QFormLayout;
    form->addRow(ResStringOrBuiltIn(21), m_find);
    form->addRow(ResStringOrBuiltIn(22), m_replace);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    form->addRow(ResStringOrBuiltIn(23), folderRow);
    form->addRow(ResStringOrBuiltIn(24), m_patterns);

    m_regex = check("chkRegex", 25, false);
    m_case = check("chkMatchCase", 26, false);
    m_word = check("chkWholeWord", 27, false);
    m_sub = check("chkSubfolders", 28, true);
    m_hidden = check("chkHidden", 29, false);
    m_binary = check("chkSkipBinary", 30, true);
    m_gitignore = check("chkGitignore", 31, true);
    m_open = check("chkOpenDocuments", 32, false);
    auto *grid = new QGridLayout;
    const QList<QCheckBox *> boxes{m_regex, m_case, m_word, m_open, m_sub, m_hidden, m_binary, m_gitignore};
    // Row i % 4 and column i / 4 place the eight boxes in four rows of two columns, with the first
    // four in the left column. For example, m_sub at index 4 goes to row 0, column 1.
    for (int i = 0; i < boxes.size(); ++i)
        grid->addWidget(boxes[i], i % 4, i / 4);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *find = buttons->addButton(ResStringOrBuiltIn(33), QDialogButtonBox::AcceptRole);
    find->setObjectName(QStringLiteral("cmdFindAll"));
    QPushButton *replaceButton = buttons->addButton(ResStringOrBuiltIn(34), QDialogButtonBox::ActionRole);
    replaceButton->setObjectName(QStringLiteral("cmdReplaceAll"));
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    (replace ? replaceButton : find)->setDefault(true);
    connect(find, &QPushButton::clicked, this, [this] {
        // The options are read and emitted before accept() closes the dialog, so the receiver gets
        // exactly what the widgets held.
        remember();
        emit FindRequested(Options());
        accept();
    });
    connect(replaceButton, &QPushButton::clicked, this, [this] {
        remember();
        emit ReplaceRequested(Options(), Replacement());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    m_find->setFocus();
    m_find->lineEdit()->selectAll();
}

FindInFilesOptions frmFindInFiles::Options() const
{
    FindInFilesOptions o;
    o.pattern = m_find->currentText();
    // Only the folder is trimmed. The search text and file patterns are passed as typed, so
    // leading or trailing blanks in the text are searched for.
    o.folder = m_folder->currentText().trimmed();
    o.filePatterns = m_patterns->currentText();
    o.regex = m_regex->isChecked();
    o.matchCase = m_case->isChecked();
    o.wholeWord = m_word->isChecked();
    o.subfolders = m_sub->isChecked();
    o.hidden = m_hidden->isChecked();
    o.skipBinary = m_binary->isChecked();
    o.gitignore = m_gitignore->isChecked();
    o.openDocumentsOnly = m_open->isChecked();
    return o;
}

QString frmFindInFiles::Replacement() const { return m_replace->currentText(); }

void frmFindInFiles::remember()
{
    AddToHistory(QStringLiteral("Text"), m_find->currentText());
    AddToHistory(QStringLiteral("Replacement"), m_replace->currentText());
    // Trimmed here as in Options(), so the history holds the same folder string that was searched.
    AddToHistory(QStringLiteral("Folder"), m_folder->currentText().trimmed());
    AddToHistory(QStringLiteral("Patterns"), m_patterns->currentText());
    QList<std::pair<QString, QString>> values;
    // Each state is saved as "1" or "0" under the box's object name, which is the key check()
    // reads when the dialog is next built.
    for (QCheckBox *c : {m_regex, m_case, m_word, m_sub, m_hidden, m_binary, m_gitignore, m_open})
        values.append({c->objectName(), c->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    SaveSettings(AppName::F, kSection, values);
}
