#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The external programs of "Programs.xml": run on the active document's file from the Tools
// menu. A command line is split into arguments before its placeholders are filled in, and the
// program is started directly, never through a shell, so no file name can change what runs.

struct ExternalProgram {
    QString title;
    QString cmdline;   // "%s" the document's path, "%p" its folder with a trailing "/"
    QString appliesTo; // language names separated by ";"; empty: every document
    bool operator==(const ExternalProgram &) const = default;
};

QString ProgramsPath();
// The programs in file order. Empty optional, with the reason, when the file is missing or not
// XML; program elements without some children give empty texts for them.
std::optional<QList<ExternalProgram>> ReadPrograms(const QString &path, QString *error = nullptr);
// Writes the whole list atomically; false, with the reason, when the old file stayed.
bool WritePrograms(const QString &path, const QList<ExternalProgram> &programs, QString *error = nullptr);

// A menu entry's tag: the command line, CR LF, the applies-to list.
QString ProgramTag(const ExternalProgram &p);
// Whether an entry with that tag is shown for a document of `language`: a tag without a second
// part always, else when one of its ";"-pieces equals the language exactly.
bool ProgramAppliesTo(const QString &tag, const QString &language);
// The command line part of a tag.
QString TagCommandLine(const QString &tag);

// The arguments of a command line for the file `file` (may be empty for an unsaved document):
// split into shell words (quotes and backslashes as a POSIX shell reads them), then "%s" and "%p" replaced inside each argument in one
// pass, so a file name holding "%p" stays as it is. The first is the program.
QStringList ExternalProgramArguments(const QString &cmdline, const QString &file);
// The full path of the program a command line names: found on PATH when it has no "/". Empty,
// with the reason, when there is none or it cannot be executed.
QString ResolveProgram(const QString &program, QString *error = nullptr);
// Starts the command line on the file, detached. False, with the reason, when nothing started.
bool RunExternalProgram(const QString &cmdline, const QString &file, QString *error = nullptr);
