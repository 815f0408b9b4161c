#pragma once
#include "FindOptions.h"
#include "SearchEngine.h"

#include <QDockWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTreeView;
class ResultsModel;

// The results of Find in Files: a dock below the documents with the results grouped by file, a
// summary line and a Stop button. Enter or a click opens the file at the match; F4 / Shift+F4
// (the frame's commands) step through the results; Escape in the main window stops a search.
class FindResultsPanel : public QDockWidget
{
    Q_OBJECT
public:
    // `open` shows a match: path, line (from 1), column and length (UTF-16 units).
    using Opener = std::function<void(const QString &, int, int, int)>;
    FindResultsPanel(QWidget *parent, Opener open);
    ~FindResultsPanel() override;

    // Clears the list and starts a search.
    void Search(const FindInFilesOptions &options, const QList<OpenText> &open);
    void Stop();
    // Steps to the next (previous) result across files, opens it and returns true; false when
    // there is none.
    bool NextResult(bool backwards = false);
    SearchEngine &Engine() { return *m_engine; }
    ResultsModel &Model() { return *m_model; }
    const FindInFilesOptions &LastOptions() const { return m_options; }
    QString SummaryText() const;
    QTreeView *View() const { return m_view; }

signals:
    void SearchFinished(const SearchSummary &summary);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finished(const SearchSummary &s);
    void openIndex(const QModelIndex &index);
    void copy();

    SearchEngine *m_engine;
    ResultsModel *m_model;
    QTreeView *m_view;
    QLabel *m_summary;
    QPushButton *m_stop;
    Opener m_open;
    FindInFilesOptions m_options;
};
