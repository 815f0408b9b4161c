/*
 * Builds the Find in Files results dock: a summary label, a Stop button and a tree view over a
 * ResultsModel, fed by a SearchEngine the panel owns. Search clears the model, installs an
 * application-wide event filter so Escape can stop the run, and starts the engine. Each Found
 * batch is appended to the model, its file rows expanded and the running summary updated. Finished
 * removes the filter, disables Stop and writes the final summary. Clicking or activating a row,
 * and NextResult, go through openIndex to the Opener callback with the row's path, line and first
 * span.
 */
#include "FindResultsPanel.h"

#include "ResStrings.h"
#include "ResultsModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// Match rows draw their line with the matches highlighted.
class MatchDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Lets the style draw the row's background, selection and focus with empty text, then draws
    // the whole display text itself in one QTextLayout with a highlight format per span.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant spans = index.data(ResultsModel::SpansRole);
        // File rows carry no SpansRole, so they are drawn by the base delegate.
        if (!spans.isValid()) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString text = o.text;
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        // The line text starts after "N: ".
        const int offset = int(text.size() - index.data(ResultsModel::LineTextRole).toString().size());
        QList<QTextLayout::FormatRange> ranges;
        for (const QVariant &v : spans.toList()) {
            const QPoint s = v.toPoint();
            QTextLayout::FormatRange r;
            r.start = offset + s.x();
            r.length = s.y();
            r.format.setBackground(QColor(255, 220, 90));
            r.format.setForeground(Qt::black);
            ranges.append(r);
        }
        QTextLayout layout(text, o.font);
        layout.setFormats(ranges);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // A very wide line keeps the text on one line; the clip rectangle below cuts off what does
        // not fit.
        line.setLineWidth(1e6);
        layout.endLayout();
        const QRect r = o.widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget);
        p->save();
        p->setClipRect(r);
        // Plain text follows the selection colours; highlighted ranges keep their own black on
        // yellow.
        p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        layout.draw(p, QPointF(r.left() + 2, r.top() + (r.height() - line.height()) / 2));
        p->restore();
    }
};
} // namespace

// The engine and the model are children of the panel and go with it.
FindResultsPanel::FindResultsPanel(QWidget *parent, Opener open)
    : QDockWidget(ResStringOrBuiltIn(20), parent), m_engine(new SearchEngine(this)), m_model(new ResultsModel(this)),
      m_open(std::move(open))
{
    setObjectName(QStringLiteral("dockFindResults"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(2, 2, 2, 2);
    auto *row = new QHBoxLayout;
    m_summary = new QLabel(body);
    m_summary->setObjectName(QStringLiteral("lblFindSummary"));
    m_stop = new QPushButton(ResStringOrBuiltIn(35), body);
    m_stop->setObjectName(QStringLiteral("cmdStopSearch"));
    m_stop->setEnabled(false);
    row->addWidget(m_summary, 1);
    row->addWidget(m_stop);
    column->addLayout(row);
    m_view = new QTreeView(body);
    m_view->setObjectName(QStringLiteral("tvwFindResults"));
    m_view->setModel(m_model);
    m_view->setHeaderHidden(true);
    m_view->setUniformRowHeights(true); // lays out a million rows without measuring each
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setItemDelegate(new MatchDelegate(m_view));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With ActionsContextMenu, a right click on the tree shows the actions added to it, here Copy.
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *copyAction = new QAction(ResStringOrBuiltIn(37), m_view);
    copyAction->setObjectName(QStringLiteral("mnuCopyResults"));
    copyAction->setShortcut(QKeySequence::Copy);
    // WidgetShortcut limits Ctrl+C to the tree having focus, so it does not take Copy from other
    // widgets.
    copyAction->setShortcutContext(Qt::WidgetShortcut);
    connect(copyAction, &QAction::triggered, this, &FindResultsPanel::copy);
    m_view->addAction(copyAction);
    column->addWidget(m_view, 1);
    setWidget(body);

    connect(m_view, &QTreeView::activated, this, &FindResultsPanel::openIndex);
    connect(m_view, &QTreeView::clicked, this, &FindResultsPanel::openIndex);
    connect(m_stop, &QPushButton::clicked, this, &FindResultsPanel::Stop);
    // The first batch expands everything; later ones expand only the last batch.size() rows.
    // std::max keeps the start at 0 when the model kept fewer rows than it was sent.
    connect(m_engine, &SearchEngine::Found, this, [this](const QList<FileHit> &batch) {
        const bool first = m_model->rowCount() == 0;
        m_model->Append(batch);
        if (first && m_model->rowCount() > 0)
            m_view->expandAll();
        else
            for (int i = m_model->rowCount() - int(batch.size()); i < m_model->rowCount(); ++i)
                m_view->expand(m_model->index(std::max(0, i), 0));
        // During the run the counts are the model's stored matches and file rows, not the engine's
        // totals.
        m_summary->setText(ResStringFormatOrBuiltIn(15, QString::number(m_model->StoredMatches()),
                                                    QString::number(m_model->rowCount()))
                           + QLatin1String(" ") + ResStringOrBuiltIn(45));
    });
    connect(m_engine, &SearchEngine::Finished, this, &FindResultsPanel::finished);
}

// Removes the filter in case the panel goes while a search is still running.
FindResultsPanel::~FindResultsPanel() { qApp->removeEventFilter(this); }

// An empty pattern, an invalid regular expression or a missing rg make Start finish at once, so
// finished runs before this returns and shows the empty or failure summary.
void FindResultsPanel::Search(const FindInFilesOptions &options, const QList<OpenText> &open)
{
    m_options = options;
    m_model->Clear();
    m_summary->setText(ResStringOrBuiltIn(45));
    m_stop->setEnabled(true);
    qApp->installEventFilter(this);
    show();
    raise();
    m_engine->Start(options, open);
}

void FindResultsPanel::Stop() { m_engine->Stop(); }

// A failure replaces the counts. Otherwise the engine's totals are shown, which include matches
// beyond the stored limit, with seconds at two decimals (1.234 gives " (1.23 s)"), then notes for
// a stop, the limit and read errors.
void FindResultsPanel::finished(const SearchSummary &s)
{
    qApp->removeEventFilter(this);
    m_stop->setEnabled(false);
    QString text;
    if (!s.failure.isEmpty()) {
        text = s.failure;
    } else {
        text = ResStringFormatOrBuiltIn(15, QString::number(s.matches), QString::number(s.files))
               + QStringLiteral(" (%1 s)").arg(s.seconds, 0, 'f', 2);
        if (s.stopped)
            text += QLatin1Char(' ') + ResStringOrBuiltIn(17);
        if (m_model->LimitReached())
            text += QLatin1Char(' ') + ResStringFormatOrBuiltIn(18, QString::number(ResultsModel::kMaxStoredMatches));
        if (s.errorCount > 0)
            text += QLatin1Char(' ') + ResStringFormatOrBuiltIn(19, QString::number(s.errorCount));
    }
    m_summary->setText(text);
    // The tooltip holds the error lines the runner kept.
    m_summary->setToolTip(s.errors.join(QLatin1Char('\n')));
    emit SearchFinished(s);
}

QString FindResultsPanel::SummaryText() const { return m_summary->text(); }

bool FindResultsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // While a search runs, Escape anywhere in the main window stops it (dialogs keep theirs).
    const QEvent::Type type = event->type();
    // ShortcutOverride is taken too, so no shortcut consumes Escape before its KeyPress arrives.
    // Only the KeyPress stops, so one Escape stops once.
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && m_engine->Running()) {
        auto *k = static_cast<QKeyEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        // Only plain Escape, and only for widgets in this panel's window; a dialog is a window of
        // its own.
        if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier && w && w->window() == window()) {
            if (type == QEvent::KeyPress)
                Stop();
            event->accept();
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void FindResultsPanel::openIndex(const QModelIndex &index)
{
    int f = 0, l = 0;
    if (!m_model->Location(index, &f, &l) || !m_open)
        return;
    const FileHit &fh = m_model->Files()[f];
    const LineHit &lh = fh.lines[l];
    const LineHit::Span s = lh.spans.value(0);
    m_open(fh.path, lh.line, s.start, s.length);
}

bool FindResultsPanel::NextResult(bool backwards)
{
    const int files = m_model->rowCount();
    if (files == 0)
        return false;
    int f = -1, l = -1;
    if (!m_model->Location(m_view->currentIndex(), &f, &l)) {
        f = backwards ? 0 : -1;
        l = 0;
    } else if (m_view->currentIndex().internalId() == 0) {
        l = backwards ? 0 : -1; // on a file row: its first line is next
    }
    // One step, wrapping around at the ends of the list.
    if (!backwards) {
        if (f >= 0 && l + 1 < m_model->Files()[f].lines.size()) {
            ++l;
        } else {
            // Example with 3 files: from the last line of file 2, forward gives (3 % 3, 0), the
            // first line of file 0.
            f = (f + 1) % files;
            l = 0;
        }
    } else {
        if (l > 0) {
            --l;
        } else {
            f = (f - 1 + files) % files;
            l = int(m_model->Files()[f].lines.size()) - 1;
        }
    }
    const QModelIndex target = m_model->LineIndex(f, l);
    if (!target.isValid())
        return false;
    show();
    m_view->setCurrentIndex(target);
    m_view->scrollTo(target);
    openIndex(target);
    return true;
}

// Falls back to the current row when nothing is selected; a file row copies all its lines.
void FindResultsPanel::copy()
{
    QModelIndexList rows = m_view->selectionModel()->selectedRows();
    if (rows.isEmpty() && m_view->currentIndex().isValid())
        rows.append(m_view->currentIndex());
    QGuiApplication::clipboard()->setText(m_model->CopyText(rows));
}
