/*
 * Keeps the external-programs list in Programs.xml, encodes each program as a menu tag, and starts
 * one on a file. ReadPrograms and WritePrograms convert between the XML and ExternalProgram
 * values. ProgramTag, TagCommandLine and ProgramAppliesTo encode and decode the tags that the menu
 * stores. To run a program, ExternalProgramArguments splits and fills the command line,
 * ResolveProgram locates the executable, and RunExternalProgram starts it detached. Each failing
 * step reports its reason through the optional error pointer.
 */
#include "ExternalPrograms.h"

#include "AppFolder.h"
#include "PathHelpers.h"
#include "ShellWords.h"
#include "XmlElement.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString ProgramsPath()
{
    return AppFolderRoot() + QStringLiteral("Programs.xml");
}

std::optional<QList<ExternalProgram>> ReadPrograms(const QString &path, QString *error)
{
    // A directory at the path counts as a missing file.
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("No such file");
        return std::nullopt;
    }
    XmlElement root;
    QString tooLarge;
    // Non-empty text from LoadFile's second argument is passed on as the reason; otherwise a
    // generic message is used.
    if (!root.LoadFile(path, &tooLarge)) {
        if (error)
            *error = tooLarge.isEmpty() ? QStringLiteral("Not a readable XML document") : tooLarge;
        return std::nullopt;
    }
    // The names of the root and of the program elements are not checked: earlier files differ.
    QList<ExternalProgram> list;
    // Every child of the root becomes a program, whatever its tag, so root.Children() decides the
    // count.
    for (const XmlElement &p : root.Children())
        list.append({p.ChildContent(QStringLiteral("title")), p.ChildContent(QStringLiteral("cmdline")),
                     p.ChildContent(QStringLiteral("appliesto"))});
    return list;
}

bool WritePrograms(const QString &path, const QList<ExternalProgram> &programs, QString *error)
{
    XmlElement root;
    // ReadPrograms ignores element names, so these fixed tags read back without trouble.
    root.SetTag(QStringLiteral("third-party-programs"));
    for (const ExternalProgram &p : programs) {
        XmlElement e = root.AppendChild(QStringLiteral("program"));
        e.AppendChild(QStringLiteral("title"), p.title);
        e.AppendChild(QStringLiteral("cmdline"), p.cmdline);
        e.AppendChild(QStringLiteral("appliesto"), p.appliesTo);
    }
    if (root.SaveFile(path))
        return true;
    // SaveFile gives no reason, so the message is generic.
    if (error)
        *error = QStringLiteral("The file could not be written");
    return false;
}

QString ProgramTag(const ExternalProgram &p)
{
    // {"gcc %s", "C;C++"} becomes "gcc %s\r\nC;C++".
    return p.cmdline + QStringLiteral("\r\n") + p.appliesTo;
}

QString TagCommandLine(const QString &tag)
{
    const qsizetype i = tag.indexOf(QStringLiteral("\r\n"));
    // A tag without CR LF is treated entirely as the command line.
    return i < 0 ? tag : tag.left(i);
}

bool ProgramAppliesTo(const QString &tag, const QString &language)
{
    const qsizetype i = tag.indexOf(QStringLiteral("\r\n"));
    // A tag without CR LF, such as the empty placeholder tag, applies to every language.
    if (i < 0)
        return true;
    const QString list = tag.mid(i + 2);
    if (list.isEmpty())
        return true; // an empty second part is no field: every document
    const QStringList pieces = list.split(QLatin1Char(';'));
    // The comparison is exact and case-sensitive: "C; C++" does not match "C++", because its piece
    // has a leading space.
    return pieces.contains(language);
}

namespace {
QString fillPlaceholders(const QString &arg, const QString &file, const QString &folder)
{
    QString out;
    out.reserve(arg.size() + file.size());
    // This is a single left-to-right pass whose output is never rescanned. A file name containing
    // "%p" therefore stays intact, and other "%" sequences, "%%" included, are copied unchanged.
    for (qsizetype i = 0; i < arg.size(); ++i) {
        if (arg[i] == QLatin1Char('%') && i + 1 < arg.size()) {
            const QChar c = arg[i + 1];
            if (c == QLatin1Char('s')) {
                out += file;
                ++i;
                continue;
            }
            if (c == QLatin1Char('p')) {
                out += folder;
                ++i;
                continue;
            }
        }
        out += arg[i];
    }
    return out;
}
} // namespace

QStringList ExternalProgramArguments(const QString &cmdline, const QString &file)
{
    const QString folder = FolderOf(file);
    // Splitting happens before filling, so a space in the file name never splits an argument.
    // "--in=%s" with /tmp/x.c gives "--in=/tmp/x.c".
    QStringList args = SplitShellWords(cmdline);
    for (QString &a : args)
        a = fillPlaceholders(a, file, folder);
    return args;
}

QString ResolveProgram(const QString &program, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    if (program.isEmpty())
        return fail(QStringLiteral("The command line names no program"));
    QString path = program;
    // A name containing "/" is taken as a path, and QFileInfo resolves a relative one against the
    // current directory; a bare name is searched on PATH.
    if (!program.contains(QLatin1Char('/'))) {
        path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return fail(QStringLiteral("No program \"%1\" was found on the search path").arg(program));
    }
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("The program \"%1\" does not exist").arg(path));
    // A directory can carry the execute bit, so the isDir check is needed as well.
    if (info.isDir() || !info.isExecutable())
        return fail(QStringLiteral("\"%1\" is not an executable program").arg(path));
    return info.absoluteFilePath();
}

bool RunExternalProgram(const QString &cmdline, const QString &file, QString *error)
{
    QStringList args = ExternalProgramArguments(cmdline, file);
    if (args.isEmpty()) {
        if (error)
            *error = QStringLiteral("The command line is empty");
        return false;
    }
    // takeFirst removes the program, so args keeps only the arguments that follow it.
    const QString program = ResolveProgram(args.takeFirst(), error);
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    const QString folder = FolderOf(file);
    // The working directory is set only when the document's folder exists; an unsaved document
    // keeps the application's own.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        process.setWorkingDirectory(folder);
    // startDetached reports only whether the process was started; the program's exit status is
    // never seen.
    if (!process.startDetached()) {
        if (error)
            *error = QStringLiteral("The program \"%1\" could not be started").arg(program);
        return false;
    }
    return true;
}
