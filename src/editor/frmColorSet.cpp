/*
 * Dialog for picking a colour-set file: a list of file names, three labels for the chosen set's
 * name, description and author, and an EditControl that previews the set's colours on C# sample
 * text. The constructor builds and lays out the widgets, applies the interface strings, fills the
 * list and loads the sample. Choosing a row reads that file and recolours the preview. OK reads
 * the chosen file again and copies it into the caller's working colours before closing; Cancel
 * only rejects.
 */
#include "frmColorSet.h"

#include "AppFolder.h"
#include "EditControl.h"
#include "ResStrings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
// With a tag of zero no UiTag property is set; chooseFile fills Label4–Label6 from the chosen set
// instead.
QLabel *taggedLabel(QWidget *parent, const char *name, int tag)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    if (tag) l->setProperty(UiTag::Tag, tag);
    return l;
}
}

QString frmColorSet::PreviewText()
{
    return QStringLiteral("void main(string[] args) {\r\n\tfor(int i=1; i<=20; i++) {\r\n\t\tMessageBox.Show(\"String\");\r\n\t}\r\n}\r\n// Comment");
}

QString frmColorSet::EditedPreviewText()
{
    return QStringLiteral("void main(String[] args) {\r\n\tfor(int i=1; i<=20; i++) {\r\n\t\tMessageBox.Show(\"String\"\r\n\t}\r\n}\r\n// Comment");
}

frmColorSet::frmColorSet(EditorColors *working, QWidget *parent) : QDialog(parent), m_working(working)
{
    setObjectName(QStringLiteral("frmColorSet"));
    setProperty(UiTag::Tag, 515);
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    Label4 = taggedLabel(this, "Label4", 0);
    Label5 = taggedLabel(this, "Label5", 0);
    Label6 = taggedLabel(this, "Label6", 0);
    Label5->setWordWrap(true);
    CodeSense1 = new EditControl(this);
    CodeSense1->setObjectName(QStringLiteral("CodeSense1"));
    CodeSense1->setMinimumSize(360, 140);
    Command1 = new QPushButton(tr("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(tr("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(tr("Help"), this);
    Command3->setObjectName(QStringLiteral("Command3"));

    auto *grid = new QGridLayout(this);
    // The list spans rows 0–3 of column 0. The caption/value label pairs fill rows 0–2, the
    // preview takes row 3 across columns 1–2, and the buttons take row 4 across all three columns.
    // Column 2 stretches, so the value labels get any extra width.
    grid->addWidget(File1, 0, 0, 4, 1);
    grid->addWidget(taggedLabel(this, "Label1", 645), 0, 1);
    grid->addWidget(Label4, 0, 2);
    grid->addWidget(taggedLabel(this, "Label2", 646), 1, 1);
    grid->addWidget(Label5, 1, 2);
    grid->addWidget(taggedLabel(this, "Label3", 647), 2, 1);
    grid->addWidget(Label6, 2, 2);
    grid->addWidget(CodeSense1, 3, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    ApplyInterfaceStrings(this);
    // The rows hold bare file names; chosenPath joins them to the Colorsets folder.
    File1->addItems(ColorSetFiles());
    CodeSense1->SetText(PreviewText());
    CodeSense1->SetLanguage(QStringLiteral("C#"));
    // The preview is a sample: any edit puts a sample back.
    // (Queued: the control must not be changed from inside its own change notification.)
    connect(
        CodeSense1, &EditControl::Change, this,
        [this] {
            if (m_restoring) return;
            m_restoring = true;
            CodeSense1->SetText(EditedPreviewText());
            m_restoring = false;
        },
        Qt::QueuedConnection);
    // The row number is dropped: chooseFile reads the current item. A cleared selection gives an
    // empty path, and chooseFile then does nothing.
    connect(File1, &QListWidget::currentRowChanged, this, &frmColorSet::chooseFile);
    connect(Command1, &QPushButton::clicked, this, &frmColorSet::accept);
    connect(Command2, &QPushButton::clicked, this, &frmColorSet::reject);
}

QString frmColorSet::chosenPath() const
{
    const QListWidgetItem *item = File1->currentItem();
    // An empty result means "nothing chosen", which chooseFile and accept both treat as a reason
    // to change nothing.
    return item ? AppFolder(QStringLiteral("Colorsets")) + item->text() : QString();
}

void frmColorSet::chooseFile()
{
    const QString path = chosenPath();
    if (path.isEmpty()) return;
    // The file is read anew on each choice; the labels and the preview colours come from that
    // read.
    const ColorSet set = ReadColorSet(path);
    Label4->setText(set.name);
    Label5->setText(set.description);
    Label6->setText(set.author);
    for (const auto &[slot, colour] : ColorSetPreview(set)) CodeSense1->SetColor(slot, colour);
}

void frmColorSet::accept()
{
    // Without a chosen file, or with a set without colours, nothing changes.
    const QString path = chosenPath();
    // A null `working` pointer still lets OK close the dialog. QDialog::accept runs in every case,
    // so OK closes even when no file was chosen.
    if (!path.isEmpty() && m_working) ApplyColorSet(ReadColorSet(path), *m_working);
    QDialog::accept();
}
