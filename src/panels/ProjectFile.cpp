/*
 * Reads and edits project files through one parse step that checks, in order, that the path is a
 * file, that it is within kMaxBytes, that it can be read, that it loads as XML and that it has a
 * `files` child, and names the first failed check as a Status. Every edit goes through change,
 * which runs a callback on the parsed `files` element. It writes the whole document back
 * atomically only when parsing succeeded and the callback reports a change. Load and the member
 * setters share StoredPath and ResolvedPath, the two directions of the relative-path rule.
 */
#include "ProjectFile.h"

#include "FileHelpers.h"
#include "PathHelpers.h"
#include "XmlElement.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace ProjectFile {

namespace {
// The project file parsed, or why not; `files` is its list of members.
struct Parsed {
    Status status = Status::Unreadable;
    XmlElement root;
    XmlElement files;
};

// The cheap checks come first: a missing path or folder is Unreadable, and an oversized file is
// TooLarge before any byte is read.
Parsed parse(const QString &projectPath)
{
    Parsed p;
    const QFileInfo fi(projectPath);
    if (!fi.isFile()) {
        p.status = Status::Unreadable;
        return p;
    }
    if (fi.size() > kMaxBytes) {
        p.status = Status::TooLarge;
        return p;
    }
    const auto bytes = ReadWholeFileBytes(projectPath);
    if (!bytes) {
        p.status = Status::Unreadable;
        return p;
    }
    // Bytes that were read but are not XML count as NotProject, not Unreadable.
    if (!p.root.LoadXml(*bytes)) {
        p.status = Status::NotProject;
        return p;
    }
    p.files = p.root.FindChild(QStringLiteral("files"));
    // The root tag is not checked, only the `files` child; without it the document is NotProject,
    // so change never writes to such a file.
    p.status = p.files.isNull() ? Status::NotProject : Status::Ok;
    return p;
}

// Returns Ok when edit returns false, with nothing written. `error` is filled only when the write
// fails.
Status change(const QString &projectPath, QString *error, const std::function<bool(XmlElement &files)> &edit)
{
    Parsed p = parse(projectPath);
    if (p.status != Status::Ok)
        return p.status;
    if (!edit(p.files))
        return Status::Ok; // nothing to change
    QString why;
    if (!WriteFileAtomic(projectPath, p.root.ToBytes(), &why)) {
        if (error)
            *error = why;
        return Status::WriteFailed;
    }
    return Status::Ok;
}
} // namespace

// A member whose cleaned absolute path starts with the project folder's base and is longer than it
// is stored as the rest of the path. Any other member is stored absolute.
QString StoredPath(const QString &projectPath, const QString &memberPath)
{
    const QString folder = QFileInfo(projectPath).absolutePath();
    const QString member = QDir::cleanPath(QFileInfo(memberPath).absoluteFilePath());
    const QString base = AddBackslash(QDir::cleanPath(folder));
    // The length check keeps the folder's own path from becoming an empty stored path.
    if (member.startsWith(base) && member.size() > base.size())
        return member.mid(base.size());
    return member;
}

QString ResolvedPath(const QString &projectPath, const QString &stored)
{
    // Empty and absolute values are returned unchanged. For example, project /p/a.svp with stored
    // "src/x.txt" gives /p/src/x.txt, and "../y.txt" cleans to /y.txt.
    if (stored.isEmpty() || QDir::isAbsolutePath(stored))
        return stored;
    return QDir::cleanPath(QFileInfo(projectPath).absolutePath() + QLatin1Char('/') + stored);
}

Project Load(const QString &projectPath)
{
    Project project;
    Parsed p = parse(projectPath);
    project.status = p.status;
    if (p.status != Status::Ok)
        return project;
    // Members keep document order, so a list index here is the position that RemoveMember and
    // SetMember pass to ChildAt.
    for (const XmlElement &f : p.files.Children()) {
        project.members.append({ResolvedPath(projectPath, f.AttributeValue(QStringLiteral("path"))),
                                f.AttributeValue(QStringLiteral("title")),
                                f.AttributeValue(QStringLiteral("description"))});
    }
    return project;
}

bool Create(const QString &projectPath, QString *error)
{
    // No parse happens here, so whatever the file held is replaced.
    return WriteFileAtomic(projectPath, kNewProjectText.toUtf8(), error);
}

Status AddMember(const QString &projectPath, const QString &memberPath, QString *error)
{
    return change(projectPath, error, [&](XmlElement &files) {
        XmlElement f = files.AppendChild(QStringLiteral("file"));
        f.AppendAttribute(QStringLiteral("path"), StoredPath(projectPath, memberPath));
        f.AppendAttribute(QStringLiteral("title"), FileNameOf(memberPath));
        f.AppendAttribute(QStringLiteral("description"), kNoDescription);
        return true;
    });
}

Status RemoveMember(const QString &projectPath, int position, QString *error)
{
    return change(projectPath, error, [&](XmlElement &files) {
        // A position out of range gives a null element; the edit then reports no change and the
        // call returns Ok.
        XmlElement f = files.ChildAt(position);
        if (f.isNull())
            return false;
        f.Detach();
        return true;
    });
}

Status SetMember(const QString &projectPath, int position, const Member &member, QString *error)
{
    return change(projectPath, error, [&](XmlElement &files) {
        XmlElement f = files.ChildAt(position);
        if (f.isNull())
            return false;
        f.SetAttribute(QStringLiteral("path"), StoredPath(projectPath, member.path));
        f.SetAttribute(QStringLiteral("title"), member.title);
        f.SetAttribute(QStringLiteral("description"), member.description);
        return true;
    });
}
}
