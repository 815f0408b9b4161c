/*
 * Registers file extensions with a freedesktop desktop so that files of those types open in this
 * application. Extensions that the MIME database already knows reuse their type. The others share
 * one type of ours, defined in a shared-mime-info package. A hidden desktop entry,
 * "scrivolant-open.desktop", accumulates every type it handles and is made the default for each in
 * mimeapps.list, after which the update tools run. The key-file helpers edit ini-style text line
 * by line and leave unrelated lines alone. The steps run in a fixed order, and a write failure
 * stops the later steps while files already written stay.
 */
#include "FileAssociation.h"

#include "FileHelpers.h"
#include "XmlElement.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

bool IsRegistrableExtension(const QString &extension)
{
    // Rejects whitespace, "/", "\", "*", "?", brackets and ";", which would break a glob, a path
    // or a ";" list, as well as "." and "..".
    static const QRegularExpression bad(QStringLiteral("[\\s/\\\\*?\\[\\];]"));
    return !extension.isEmpty() && !extension.contains(bad) && extension != QLatin1String(".")
           && extension != QLatin1String("..");
}

QString KnownMimeType(const QString &extension)
{
    // Matching the made-up name "x.<ext>" by extension alone means file contents are never
    // consulted; the default type counts as unknown.
    const QMimeType t = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    return t.isValid() && !t.isDefault() ? t.name() : QString();
}

QString OwnMimeType(const QString &description)
{
    QString slug;
    // "My Text (v2)" gives the slug "my-text-v2". Each run of other characters, non-ASCII letters
    // included, becomes a single dash. Text with no ASCII letter or digit falls back to
    // "document".
    for (const QChar c : description.toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            slug += c;
        else if (!slug.endsWith(QLatin1Char('-')))
            slug += QLatin1Char('-');
    }
    while (slug.startsWith(QLatin1Char('-')))
        slug.remove(0, 1);
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    if (slug.isEmpty())
        slug = QStringLiteral("document");
    return QStringLiteral("application/x-scrivolant-") + slug;
}

QString DesktopExec(const QString &program)
{
    // Quoted only when it must be: some tools (xdg-mime) take the Exec line's first word as it
    // stands and look for that program.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=%");
    // The name is plain only when it is non-empty and has none of the reserved characters.
    bool plain = !program.isEmpty();
    for (const QChar c : program)
        plain = plain && !reserved.contains(c);
    QString value = program;
    if (!plain) {
        QString quoted;
        for (const QChar c : program) {
            if (QStringLiteral("\"`$\\").contains(c))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        value = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // Doubling "%" keeps it from being read as a field code; " %F" then passes the files to open.
    // "/opt/my app/run" becomes "\"/opt/my app/run\" %F".
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    value += QStringLiteral(" %F");
    // The escapes of a desktop-file string value come on top.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return value;
}

QString AssociationDesktopFileName()
{
    return QStringLiteral("scrivolant-open.desktop");
}

namespace {
// The section a line belongs to, and its key, or empty for comments, blank lines, headers and
// lines that hold no key.
struct Line {
    QString section;
    QString key; // empty for comments, blank lines and headers
};

Line classify(const QString &line, const QString &section)
{
    const QString t = line.trimmed();
    // A header starts a new section named by the text between its brackets.
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return {t.mid(1, t.size() - 2), QString()};
    if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
        return {section, QString()};
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // The key is the text before the first "="; a line with no "=", or starting with "=", gets an
    // empty key.
    return {section, eq > 0 ? t.left(eq).trimmed() : QString()};
}

bool writeText(const QString &path, const QString &text, QString *error)
{
    // The result of mkpath is ignored; a failure shows up as a failed write.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString why;
    if (WriteFileAtomic(path, text.toUtf8(), &why))
        return true;
    // The reason is prefixed with the path.
    if (error)
        *error = path + QStringLiteral(": ") + why;
    return false;
}

void runTool(const QString &tool, const QStringList &args)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    // A missing tool is skipped silently, and registration still reports success.
    if (exe.isEmpty())
        return;
    QProcess p;
    p.setProgram(exe);
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    // The wait is at most 20000 ms, after which the tool is killed. Its merged output is never
    // read, and its exit status is ignored.
    if (!p.waitForFinished(20000))
        p.kill();
}
} // namespace

QString KeyFileValue(const QString &text, const QString &section, const QString &key)
{
    QString current;
    // Returns the first matching key in the section, trimmed after its first "=". A missing key
    // and an empty value both give an empty string. Repeated sections of the same name are
    // searched as one.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const Line l = classify(line, current);
        current = l.section;
        if (l.section == section && l.key == key)
            return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    }
    return QString();
}

QString SetKeyFileValue(const QString &text, const QString &section, const QString &key, const QString &value)
{
    // Empty text gives no lines. The empty element after a final newline is dropped, so the
    // rejoined text does not grow by one line.
    QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString entry = key + QLatin1Char('=') + value;
    QString current;
    qsizetype lastInSection = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line l = classify(lines[i], current);
        current = l.section;
        if (l.section != section)
            continue;
        // Only the first matching line is replaced; later duplicates stay.
        if (l.key == key) {
            lines[i] = entry;
            return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
        // The header itself counts, so a new key goes after the section's last non-blank line and
        // before any blank separator. "[A]\nx=1\n\n[B]\n" with A y=2 gives
        // "[A]\nx=1\ny=2\n\n[B]\n".
        if (!lines[i].trimmed().isEmpty())
            lastInSection = i;
    }
    if (lastInSection >= 0) {
        lines.insert(lastInSection + 1, entry);
    } else {
        // A new section gets a blank line before it unless the text already ends with one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    }
    // The result always ends with exactly one newline.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool RegisterFileTypes(const QString &description, const QString &comment, const QStringList &extensions,
                       const QString &program, QString *error)
{
    // Every extension is checked before anything is written, so one bad extension leaves all files
    // untouched.
    for (const QString &x : extensions) {
        if (!IsRegistrableExtension(x)) {
            if (error)
                *error = QStringLiteral("\"%1\" is not an extension that can be registered").arg(x);
            return false;
        }
    }
    if (extensions.isEmpty()) {
        if (error)
            *error = QStringLiteral("The file type has no extension");
        return false;
    }
    // These are the user's XDG data and configuration folders.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dataHome.isEmpty() || configHome.isEmpty()) {
        if (error)
            *error = QStringLiteral("The user's data or configuration folder is unknown");
        return false;
    }

    // Types the desktop knows already are reused; the other extensions share one type of ours.
    QStringList types;
    QStringList ownGlobs;
    const QString own = OwnMimeType(description);
    // For ["txt", "foo"] where txt is text/plain, types becomes [text/plain, own] and ownGlobs
    // becomes ["*.foo"]. An extension already mapped to our own type, from an earlier
    // registration, is written back into the package.
    for (const QString &x : extensions) {
        const QString known = KnownMimeType(x);
        if (known.isEmpty() || known == own) {
            ownGlobs.append(QStringLiteral("*.") + x);
            if (!types.contains(own))
                types.append(own);
        } else if (!types.contains(known)) {
            types.append(known);
        }
    }

    const QString mimeDir = dataHome + QStringLiteral("/mime");
    // The package is written only when at least one own glob exists, and an existing file of that
    // name is replaced. It is named after the part of the type after "/", under mime/packages.
    if (!ownGlobs.isEmpty()) {
        XmlElement root;
        root.SetTag(QStringLiteral("mime-info"));
        root.SetAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
        XmlElement type = root.AppendChild(QStringLiteral("mime-type"));
        type.SetAttribute(QStringLiteral("type"), own);
        type.AppendChild(QStringLiteral("comment"), comment);
        for (const QString &g : ownGlobs) {
            XmlElement glob = type.AppendChild(QStringLiteral("glob"));
            glob.SetAttribute(QStringLiteral("pattern"), g);
        }
        const QString package = mimeDir + QStringLiteral("/packages/") + own.section(QLatin1Char('/'), 1) + QStringLiteral(".xml");
        if (!writeText(package, QString::fromUtf8(root.ToBytes()), error))
            return false;
    }

    // The desktop file lists every type it was made the handler of, old and new.
    const QString appsDir = dataHome + QStringLiteral("/applications");
    const QString desktopPath = appsDir + QLatin1Char('/') + AssociationDesktopFileName();
    // A missing desktop file gives empty text, which the SetKeyFileValue calls below build up from
    // scratch.
    QString desktop = ReadWholeFile(desktopPath).value_or(QString());
    // Types from earlier registrations are kept, and new ones are appended without duplicates.
    QStringList mimeList = KeyFileValue(desktop, QStringLiteral("Desktop Entry"), QStringLiteral("MimeType"))
                               .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &t : types)
        if (!mimeList.contains(t))
            mimeList.append(t);
    const QString group = QStringLiteral("Desktop Entry");
    // Each key is set or replaced, and other keys in the file stay. NoDisplay=true is also what
    // makes ParseDesktopEntry skip this entry.
    desktop = SetKeyFileValue(desktop, group, QStringLiteral("Type"), QStringLiteral("Application"));
    desktop = SetKeyFileValue(desktop, group, QStringLiteral("Name"), QStringLiteral("Scrivolant"));
    desktop = SetKeyFileValue(desktop, group, QStringLiteral("Exec"), DesktopExec(program));
    desktop = SetKeyFileValue(desktop, group, QStringLiteral("Icon"), QStringLiteral("scrivolant"));
    desktop = SetKeyFileValue(desktop, group, QStringLiteral("NoDisplay"), QStringLiteral("true"));
    desktop = SetKeyFileValue(desktop, group, QStringLiteral("MimeType"), mimeList.join(QLatin1Char(';')) + QLatin1Char(';'));
    if (!writeText(desktopPath, desktop, error))
        return false;

    const QString mimeapps = configHome + QStringLiteral("/mimeapps.list");
    QString list = ReadWholeFile(mimeapps).value_or(QString());
    for (const QString &t : types) {
        // The default is replaced outright, while among the added associations our entry is
        // prepended only if it is absent, so an existing order stays.
        list = SetKeyFileValue(list, QStringLiteral("Default Applications"), t, AssociationDesktopFileName() + QLatin1Char(';'));
        QStringList added = KeyFileValue(list, QStringLiteral("Added Associations"), t).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (!added.contains(AssociationDesktopFileName()))
            added.prepend(AssociationDesktopFileName());
        list = SetKeyFileValue(list, QStringLiteral("Added Associations"), t, added.join(QLatin1Char(';')) + QLatin1Char(';'));
    }
    if (!writeText(mimeapps, list, error))
        return false;

    // update-mime-database runs only when a package was written; the desktop database is refreshed
    // every time.
    if (!ownGlobs.isEmpty())
        runTool(QStringLiteral("update-mime-database"), {mimeDir});
    runTool(QStringLiteral("update-desktop-database"), {appsDir});
    return true;
}
