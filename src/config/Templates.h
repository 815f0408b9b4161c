#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Templates: text files in the category folders below "Templates" of the application folder. A
// template may hold the marker "{|}" where the caret goes in a document made from it.

struct TemplateCategory {
    QString name; // the folder's name
    QString path; // with a trailing "/"
};
struct TemplateFile {
    QString caption; // the file name as shown (control characters shown as spaces)
    QString path;
};

inline constexpr const char *kCursorMarker = "{|}";

QString TemplatesFolder();
// The sub-folders of the templates folder, by name; files lying in the folder itself are not
// offered.
QList<TemplateCategory> TemplateCategories(const QString &folder = TemplatesFolder());
// The templates of a category, by name: regular files that hold text. Files with NUL bytes at
// their start (pictures, archives) are no templates and are left out.
QList<TemplateFile> TemplateFiles(const QString &categoryPath);
// Whether the bytes look like text.
bool LooksLikeText(const QByteArray &head);
// The icon key of an entry of the document list, by its caption.
QString DocumentIconKey(const QString &caption);
// The document types offered: the language definition files' names without ".xml", in the
// folder's order.
QStringList DocumentTypeNames();
