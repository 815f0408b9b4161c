/*
 * Shows the Replace in Files preview as a checkable tree of files, their lines and, for lines with
 * several matches, each match. The tree is built in the same order as the kept FileHit list, and
 * Chosen() walks the tree and that list side by side to turn check states back into hits. The
 * preview text comes from FileReplacer::ReplaceInText, the same code that later writes the files.
 */
#include "frmReplacePreview.h"

#include "FileReplacer.h"
#include "ResStrings.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmReplacePreview::frmReplacePreview(QWidget *parent, const QList<FileHit> &files, const FindInFilesOptions &o,
                                     const QString &replacement)
    : QDialog(parent), m_files(files)
{
    setObjectName(QStringLiteral("frmReplacePreview"));
    setWindowTitle(ResStringOrBuiltIn(38));
    resize(760, 480);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvwReplacePreview"));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    for (const FileHit &f : files) {
        auto *file = new QTreeWidgetItem(m_tree, {QStringLiteral("%1 (%2)").arg(f.path).arg(f.matchCount())});
        file->setFlags(file->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        file->setCheckState(0, Qt::Checked);
        for (const LineHit &l : f.lines) {
            // The line as it will read, replaced by the same code that writes it.
            int n = 0;
            QString why;
            // Each line is passed as a one-line text numbered 1 with its own spans. When
            // ReplaceInText returns no text, the original line is shown. The count and reason it
            // reports are not used.
            const QString after =
                FileReplacer::ReplaceInText(l.text, {LineHit{1, l.text, l.spans}}, o, replacement, &n, &why)
                    .value_or(l.text);
            auto *line = new QTreeWidgetItem(file, {QStringLiteral("%1: %2").arg(l.line).arg(after)});
            // The tooltip keeps the line as it read before the replacement.
            line->setToolTip(0, l.text);
            // Auto-tristate lets a line's box show a partial state when only some of its match
            // boxes stay checked.
            line->setFlags(line->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            line->setCheckState(0, Qt::Checked);
            // A line with several matches gets a box for each, showing the line with that one replaced.
            if (l.spans.size() > 1)
                for (const LineHit::Span &s : l.spans) {
                    // Replacing with span s alone shows that one match changed and the line's
                    // other matches as they were.
                    const QString one =
                        FileReplacer::ReplaceInText(l.text, {LineHit{1, l.text, {s}}}, o, replacement, &n, &why)
                            .value_or(l.text);
                    auto *match = new QTreeWidgetItem(line, {one});
                    match->setFlags(match->flags() | Qt::ItemIsUserCheckable);
                    match->setCheckState(0, Qt::Checked);
                }
        }
    }
    m_tree->expandAll();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton *ok = buttons->addButton(ResStringOrBuiltIn(39), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdReplace"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
}

QList<FileHit> frmReplacePreview::Chosen() const
{
    QList<FileHit> out;
    // Items were added in the order of m_files, their lines and their spans, so indexes i, k and m
    // name the same hit in both. The bound on each side stops the walk at the shorter of the two.
    for (int i = 0; i < m_tree->topLevelItemCount() && i < m_files.size(); ++i) {
        const QTreeWidgetItem *file = m_tree->topLevelItem(i);
        FileHit f = m_files[i];
        f.lines.clear();
        for (int k = 0; k < file->childCount() && k < m_files[i].lines.size(); ++k) {
            const QTreeWidgetItem *line = file->child(k);
            LineHit hit = m_files[i].lines[k];
            // A line with match boxes takes its spans from the checked ones only: spans A, B and C
            // with B unchecked give A and C. A line without match boxes keeps all of its spans or
            // none, following its own box. File boxes are not read here.
            if (line->childCount() > 0) {
                hit.spans.clear();
                for (int m = 0; m < line->childCount() && m < m_files[i].lines[k].spans.size(); ++m)
                    if (line->child(m)->checkState(0) == Qt::Checked)
                        hit.spans.append(m_files[i].lines[k].spans[m]);
            } else if (line->checkState(0) != Qt::Checked) {
                hit.spans.clear();
            }
            // Lines left with no span, and files left with no line, are dropped from the result.
            if (!hit.spans.isEmpty())
                f.lines.append(hit);
        }
        if (!f.lines.isEmpty())
            out.append(f);
    }
    return out;
}
