/*
 * Reads and writes the file-type table in the application folder, and each public function loads
 * the XML afresh. The table is used to build the classic open/save filter string and convert it to
 * Qt's syntax, to map a file's extension to a language scheme and a language back to an extension,
 * and to read or replace the whole table.
 */
#include "FileTypes.h"

#include "AppFolder.h"
#include "PathHelpers.h"
#include "ResStrings.h"
#include "TextHelpers.h"
#include "XmlElement.h"

QString FileDialogFilter;

QString FileTypesPath() { return AppFolderRoot() + QStringLiteral("filetypes.xml"); }

bool BuildFileFilter()
{
    XmlElement root;
    root.LoadFile(FileTypesPath());
    QString filter = ResString(837) + QStringLiteral(" (*.*)|*.*|");
    for (const XmlElement &type : root.Children()) {
        const XmlElement ext = type.FindChild("extensions");
        const XmlElement desc = type.FindChild("description");
        if (ext.isNull() || desc.isNull()) {
            FileDialogFilter.clear();
            return false;
        }
        const QString e = ext.Content();
        // An extensions text of "htm;html" becomes the pattern "*.htm; *.html". Every label and
        // every pattern is followed by '|', so the string always ends in one.
        filter += desc.Content() + ResString(835) + " (" + e + ")|*." + QString(e).replace(";", "; *.") + "|";
    }
    // Drops the '|' left after the last pattern, so "...|*.htm; *.html|" becomes "...|*.htm;
    // *.html".
    filter.chop(1);
    FileDialogFilter = filter;
    return true;
}

QString QtFileDialogFilter(const QString &classic)
{
    const QStringList parts = classic.split(QLatin1Char('|'));
    QStringList out;
    // Walks label/pattern pairs; a label left over at the end with no pattern after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'))) {
            p = p.trimmed();
            if (p.isEmpty()) continue;
            // "*.*" is turned into "*". Other patterns keep their form and are joined by spaces
            // below, so "*.htm; *.html" gives "*.htm *.html".
            patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        // Qt reads the patterns from the parentheses at the end of the entry.
        QString label = parts[i];
        const int paren = label.lastIndexOf(QLatin1String(" ("));
        // Strips the label's own " (htm;html)" so that the Qt entry carries only the converted
        // list in parentheses.
        if (paren >= 0) label.truncate(paren);
        out << label + " (" + patterns.join(QLatin1Char(' ')) + ")";
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> LanguageForFile(const QString &path)
{
    XmlElement root;
    root.LoadFile(FileTypesPath());
    const QString x = FileExtension(path);
    for (const XmlElement &type : root.Children()) {
        const XmlElement ext = type.FindChild("extensions");
        if (ext.isNull()) return std::nullopt;
        for (const QString &piece : SplitText(ext.Content(), u";"))
            if (piece == x) return type.ChildContent("proglanguage");
    }
    return std::nullopt;
}

QString DefaultExtensionOf(const QString &language)
{
    XmlElement root;
    root.LoadFile(FileTypesPath());
    for (const XmlElement &type : root.Children()) {
        const XmlElement lang = type.FindChild("proglanguage");
        // A type with no proglanguage element also counts as a match, so it answers for any
        // language not named by a type before it.
        if (lang.isNull() || lang.Content() == language) {
            const QStringList pieces = SplitText(type.ChildContent("extensions"), u";");
            return pieces.isEmpty() ? QString() : pieces.first();
        }
    }
    return QString();
}

QList<FileType> ReadFileTypes()
{
    XmlElement root;
    root.LoadFile(FileTypesPath());
    QList<FileType> types;
    for (const XmlElement &t : root.Children())
        types.append({t.ChildContent("extensions"), t.ChildContent("description"), t.ChildContent("proglanguage")});
    return types;
}

bool WriteFileTypes(const QList<FileType> &types)
{
    XmlElement root;
    root.SetTag("filetypes");
    for (const FileType &t : types) {
        XmlElement item = root.AppendChild("item");
        item.AppendChild("extensions", t.extensions);
        item.AppendChild("description", t.description);
        item.AppendChild("proglanguage", t.language);
    }
    return root.SaveFile(FileTypesPath());
}
