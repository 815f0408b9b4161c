/*
 * A non-modal window that shows the active document's file details and text counts. The
 * constructor builds labelled sections. Every label and field that belongs to the file goes into
 * m_fileFields, so setFileFieldsEnabled can dim or restore them together. Fill gets the document
 * through the callback given to the constructor. For a document without a file name it clears and
 * disables the file fields and shows the caption. Otherwise fillFile reads the file through
 * QFileInfo. The statistics section is always filled, and it stays out of m_fileFields so it is
 * never dimmed.
 */
#include "frmProps.h"

#include "DocumentStatistics.h"
#include "EditControl.h"
#include "PathHelpers.h"
#include "ResStrings.h"
#include "WindowAppearance.h"
#include "frmProgramming.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shown in the date fields until Fill writes real values.
const QString kNoDate = QStringLiteral("00/00/0000 00:00:00");

QLabel *tagged(const QString &design, int tag, QWidget *parent)
{
    auto *l = new QLabel(design, parent);
    l->setProperty(UiTag::Tag, QString::number(tag));
    return l;
}

// A section heading over an engraved rule.
QWidget *heading(const QString &design, int tag, QWidget *parent, QList<QWidget *> *fields)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 6, 0, 0);
    auto *text = tagged(design, tag, w);
    auto *rule = new QFrame(w);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    l->addWidget(text);
    l->addWidget(rule, 1);
    // With a list given, the heading's text is dimmed together with the file fields. The
    // statistics heading passes null and stays enabled.
    if (fields)
        fields->append(text);
    return w;
}
} // namespace

frmProps::frmProps(std::function<frmProgramming *()> activeDocument, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                        | Qt::MSWindowsFixedSizeDialogHint),
      m_activeDocument(std::move(activeDocument))
{
    setObjectName(QStringLiteral("frmProps"));
    setWindowTitle(QStringLiteral("Dateieigenschaften"));
    setProperty(UiTag::Tag, QStringLiteral("509"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *top = new QHBoxLayout;
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(32, 32);
    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setMinimumWidth(280);
    top->addWidget(Picture1);
    top->addWidget(lblName, 1);
    layout->addLayout(top);

    auto row = [this](QFormLayout *form, const QString &design, int tag, QWidget *field) {
        QLabel *l = tagged(design, tag, this);
        form->addRow(l, field);
        // Both the row's label and its field join m_fileFields.
        m_fileFields << l << field;
    };

    layout->addWidget(heading(QStringLiteral(" Allgemein "), 600, this, &m_fileFields));
    auto *general = new QFormLayout;
    lblLocation = new QLineEdit(this);
    lblLocation->setObjectName(QStringLiteral("lblLocation"));
    lblLocation->setReadOnly(true);
    lblSize = new QLabel(this);
    lblSize->setObjectName(QStringLiteral("lblSize"));
    row(general, QStringLiteral("Speicherort:"), 601, lblLocation);
    row(general, QStringLiteral("Dateigröße:"), 602, lblSize);
    layout->addLayout(general);

    layout->addWidget(heading(QStringLiteral(" Daten "), 603, this, &m_fileFields));
    auto *dates = new QFormLayout;
    const char *dateLabels[3] = {"Erstellt:", "Verändert:", "Aufgerufen:"};
    for (int i = 0; i < 3; ++i) {
        lblDate[i] = new QLabel(kNoDate, this);
        lblDate[i]->setObjectName(QStringLiteral("lblDate%1").arg(i));
        row(dates, QString::fromUtf8(dateLabels[i]), 604 + i, lblDate[i]);
    }
    layout->addLayout(dates);

    layout->addWidget(heading(QStringLiteral(" Attribute "), 607, this, &m_fileFields));
    auto *attribs = new QHBoxLayout;
    const char *attribLabels[4] = {"Versteckt", "System", "Schreibschutz", "Archiv"};
    for (int i = 0; i < 4; ++i) {
        chkAttrib[i] = new QCheckBox(QString::fromUtf8(attribLabels[i]), this);
        chkAttrib[i]->setObjectName(QStringLiteral("chkAttrib%1").arg(i));
        chkAttrib[i]->setProperty(UiTag::Tag, QString::number(608 + i));
        // Shows the attributes only: nothing is written back to the file.
        chkAttrib[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The filter redirects keyboard focus away from these boxes, and the mouse is already shut
        // out, so the user cannot toggle them.
        chkAttrib[i]->installEventFilter(this);
        attribs->addWidget(chkAttrib[i]);
        m_fileFields << chkAttrib[i];
    }
    layout->addLayout(attribs);

    layout->addWidget(heading(QStringLiteral(" Statistik "), 511, this, nullptr));
    auto *stats = new QFormLayout;
    const char *countLabels[3] = {"Wörter:", "Zeichen:", "Zeilen:"};
    for (int i = 0; i < 3; ++i) {
        lblCount[i] = new QLabel(this);
        lblCount[i]->setObjectName(QStringLiteral("lblCount%1").arg(i));
        stats->addRow(tagged(QString::fromUtf8(countLabels[i]), 625 + i, this), lblCount[i]);
    }
    layout->addLayout(stats);

    auto *bottom = new QHBoxLayout;
    auto *refresh = new QPushButton(QStringLiteral("&Aktualisieren"), this);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    refresh->setProperty(UiTag::Tag, QStringLiteral("614"));
    auto *transparent = new QCheckBox(QStringLiteral("Transparent"), this);
    transparent->setObjectName(QStringLiteral("chkTransparent"));
    auto *close = new QPushButton(QString::fromUtf8("&Schließen"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setProperty(UiTag::Tag, QStringLiteral("612"));
    close->setDefault(true);
    m_close = close;
    bottom->addWidget(refresh);
    bottom->addWidget(transparent);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(refresh, &QPushButton::clicked, this, &frmProps::Fill);
    // Close is connected to close(), while the Refresh button is connected to Fill.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(transparent, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            WindowAppearance::SetOpacity(this, WindowAppearance::kTransparentOpacity);
        else
            WindowAppearance::RemoveLayered(this);
    });
}

bool frmProps::eventFilter(QObject *watched, QEvent *event)
{
    // The attribute boxes pass the keyboard focus on to Close.
    if (event->type() == QEvent::FocusIn && m_close)
        for (QCheckBox *c : chkAttrib)
            if (watched == c) {
                // Focus moves straight to Close, so Tab steps over the attribute boxes and Space
                // cannot toggle them.
                m_close->setFocus();
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void frmProps::setFileFieldsEnabled(bool on)
{
    for (QWidget *w : m_fileFields)
        w->setEnabled(on);
    // The name and the icon are not in m_fileFields, so they are switched here as well.
    lblName->setEnabled(on);
    Picture1->setEnabled(on);
}

void frmProps::Fill()
{
    // The interface strings are applied again on every fill, before the document is checked.
    ApplyInterfaceStrings(this);
    // Without a callback, or without an active document, nothing is changed and the window keeps
    // its earlier contents.
    frmProgramming *d = m_activeDocument ? m_activeDocument() : nullptr;
    if (!d)
        return;
    dFileName = d->CurFilename();
    if (dFileName.isEmpty()) {
        setFileFieldsEnabled(false);
        lblSize->clear();
        for (QLabel *l : lblDate)
            l->clear();
        lblLocation->clear();
        for (QCheckBox *c : chkAttrib)
            c->setChecked(false);
        Picture1->clear();
        lblName->setText(d->Caption());
    } else {
        fillFile();
    }
    // Statistics of the whole text; a line break counts as two characters.
    const QString text = d->txtText->Text();
    const TextStatistics s = CountTextStatistics(text);
    lblCount[0]->setText(QString::number(s.words));
    lblCount[1]->setText(QString::number(s.characters));
    // The line count comes from the control, not from the counted text.
    lblCount[2]->setText(QString::number(d->txtText->LineCount()));
}

void frmProps::fillFile()
{
    const QFileInfo info(dFileName);
    // A file that is gone keeps the fields it cannot fill as they were.
    if (info.exists()) {
        lblName->setText(FileTitle(dFileName));
        lblLocation->setText(dFileName);
        lblSize->setText(FormatByteSize(info.size()));
        const QDateTime created = info.birthTime();
        // birthTime is invalid where the file system keeps no creation time, and the field is then
        // left empty.
        lblDate[0]->setText(created.isValid() ? FileTimeText(created) : QString());
        lblDate[1]->setText(FileTimeText(info.lastModified()));
        const QDateTime read = info.lastRead();
        // Only the UTC date of the last read is shown, with no time of day.
        lblDate[2]->setText(read.isValid() ? AccessDateText(read.toUTC().date()) : QString());
        // Hidden means the name starts with a dot. System and Archive are always shown unchecked.
        // Read-only is simply "not writable".
        chkAttrib[0]->setChecked(info.fileName().startsWith(QLatin1Char('.')));
        chkAttrib[1]->setChecked(false);
        chkAttrib[2]->setChecked(!info.isWritable());
        chkAttrib[3]->setChecked(false);
    }
    // The fields are enabled and the icon is set even when the file no longer exists.
    setFileFieldsEnabled(true);
    const QIcon icon = QFileIconProvider().icon(info);
    Picture1->setPixmap(icon.pixmap(32, 32));
}
