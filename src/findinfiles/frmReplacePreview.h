#pragma once
#include "FindOptions.h"
#include "SearchResults.h"

#include <QDialog>

class QTreeWidget;

// The preview of Replace in Files: every matching line as it will read, under its file, each with
// a check box, and below a line with several matches a box for each. Chosen() is what stays
// checked.
class frmReplacePreview : public QDialog
{
    Q_OBJECT
public:
    frmReplacePreview(QWidget *parent, const QList<FileHit> &files, const FindInFilesOptions &o,
                      const QString &replacement);
    QList<FileHit> Chosen() const;

private:
    QTreeWidget *m_tree;
    QList<FileHit> m_files;
};
