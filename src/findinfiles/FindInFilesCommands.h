#pragma once
#include "FindOptions.h"
#include "Services.h"

#include <QObject>

class FindResultsPanel;
class FrameService;
struct SearchSummary;

// Find and Replace in Files on the main window: the Search menu's entries (Find in Files
// Ctrl+Shift+F, Replace in Files, next and previous result F4 / Shift+F4), the results panel
// docked below the documents, and the search service for the explorer and macros.
class FindInFilesCommands : public QObject, public SearchService
{
    Q_OBJECT
public:
    static FindInFilesCommands *Register(FrameService &frame);
    ~FindInFilesCommands() override;

    void ShowDialog(bool replace, const QString &folder = QString());
    void Find(const FindInFilesOptions &options);
    // Searches, then shows the preview and replaces what the user leaves checked.
    void Replace(const FindInFilesOptions &options, const QString &replacement);
    FindResultsPanel *Panel() const { return m_panel; }

    void FindInFolder(const QString &folder) override;
    qint64 RunFindInFiles(const QString &folder, const QString &pattern, const QString &filePatterns,
                          const QString &options) override;

private:
    explicit FindInFilesCommands(FrameService &frame);
    void open(const QString &path, int line, int column, int length);
    void replaceChosen(const FindInFilesOptions &options, const QString &replacement);
    QWidget *documentFor(const QString &path) const;

    FrameService &m_frame;
    FindResultsPanel *m_panel = nullptr;
};
