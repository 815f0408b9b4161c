#pragma once
#include "FindOptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

// The Find in Files dialog: what to find (and replace with), where, and the options of Find.
// Find and Replace hand the options over and close the dialog; the search runs in the results
// panel. The last ten texts, folders and file patterns are offered again.
class frmFindInFiles : public QDialog
{
    Q_OBJECT
public:
    frmFindInFiles(QWidget *parent, const QString &folder, const QString &text, bool replace);
    FindInFilesOptions Options() const;
    QString Replacement() const;

signals:
    void FindRequested(const FindInFilesOptions &options);
    void ReplaceRequested(const FindInFilesOptions &options, const QString &replacement);

private:
    void remember();
    QComboBox *combo(const char *name, const QString &historyKey);
    QCheckBox *check(const char *name, int caption, bool on);

    QComboBox *m_find, *m_replace, *m_folder, *m_patterns;
    QCheckBox *m_regex, *m_case, *m_word, *m_sub, *m_hidden, *m_binary, *m_gitignore, *m_open;
};
