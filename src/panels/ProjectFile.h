#pragma once
#include <QList>
#include <QString>

// Project files (".svp"): an XML root (any tag) with a child `files` holding one `file` element
// per member with the attributes path, title and description. Member paths below the project
// file's folder are stored relative to it, so a project folder can be moved; absolute paths (as
// earlier versions wrote them) are read as they stand. Every change loads the file, checks it,
// changes it and writes it back atomically: a file that is not a project is never written.
namespace ProjectFile {

struct Member {
    QString path; // absolute
    QString title;
    QString description;
};

enum class Status { Ok, Unreadable, TooLarge, NotProject, WriteFailed };

struct Project {
    Status status = Status::Unreadable;
    QList<Member> members;
};

// Larger files are refused rather than read: a project lists files, not megabytes.
constexpr qint64 kMaxBytes = 32 * 1024 * 1024;

Project Load(const QString &projectPath);
// The exact text of a new, empty project, replacing what the file held.
bool Create(const QString &projectPath, QString *error = nullptr);
// Appends a member with the file name as title and "(No description)".
Status AddMember(const QString &projectPath, const QString &memberPath, QString *error = nullptr);
// Removes the member at position (0-based).
Status RemoveMember(const QString &projectPath, int position, QString *error = nullptr);
// Replaces the member's path, title and description.
Status SetMember(const QString &projectPath, int position, const Member &member, QString *error = nullptr);

// How a member path is stored in the project file, and read back.
QString StoredPath(const QString &projectPath, const QString &memberPath);
QString ResolvedPath(const QString &projectPath, const QString &stored);

inline const QString kNewProjectText = QStringLiteral("<project><files></files></project>");
inline const QString kNoDescription = QStringLiteral("(No description)");
}
