// svscript: runs a VBScript file from the command line, with a WScript object for output,
// arguments and the exit code; Debug output goes to standard error. Errors print as
// "file(line, col) description (number)".
#include "Engine.h"
#include "Interp.h"
#include "Objects.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>
#include <cstdio>

using namespace vbs;

namespace {

// Writes the text's UTF-8 bytes through the C stream, which keeps its own buffering. Callers
// therefore flush stdout before pausing, prompting or exiting.
void out(FILE *f, const QString &s)
{
    QByteArray b = s.toUtf8();
    fwrite(b.constData(), 1, size_t(b.size()), f);
}

// A TextStream over a C stream. The writing methods go to `file`, but ReadLine, AtEndOfStream and
// ReadAll always read stdin, whichever stream is held.
class StdStream : public NativeObject
{
public:
    explicit StdStream(FILE *f) : file(f) {}
    FILE *file;
    QString typeName() const override { return QStringLiteral("TextStream"); }
    const QHash<QString, int> &members() const override
    {
        static const QHash<QString, int> m = {{"write", 1}, {"writeline", 2}, {"readline", 3}, {"atendofstream", 4},
                                              {"readall", 5}, {"writeblanklines", 6}};
        return m;
    }
    Value invoke(Interp &, int id, int kind, Value *args, int argc) override
    {
        // Every member is a method, so any assignment raises E_NoMember.
        if (kind & (Let | Set)) throwError(E_NoMember);
        switch (id) {
        // Write takes exactly one argument and adds no line break.
        case 1: if (argc != 1) throwError(E_WrongArgs); out(file, toStr(args[0])); return Value();
        // WriteLine with no argument writes only a line break.
        case 2: out(file, (argc ? toStr(args[0]) : QString()) + QLatin1Char('\n')); return Value();
        // WriteBlankLines writes one break without an argument, and nothing for zero or a negative
        // count.
        case 6: for (int i = argc ? toLong(args[0]) : 1; i > 0; --i) out(file, QStringLiteral("\n")); return Value();
        case 3: {
            // ReadLine reads bytes up to a newline or EOF and consumes the newline without keeping
            // it. A trailing CR is dropped, so CR LF input reads the same as LF. At EOF it returns
            // whatever was read, which may be empty.
            QByteArray line;
            int c;
            while ((c = fgetc(stdin)) != EOF && c != '\n') line += char(c);
            if (line.endsWith('\r')) line.chop(1);
            return Value::str(QString::fromUtf8(line));
        }
        // AtEndOfStream peeks one byte and pushes it back with ungetc, so the next read still gets
        // it.
        case 4: { int c = fgetc(stdin); if (c == EOF) return Value::boolean(true); ungetc(c, stdin); return Value::boolean(false); }
        case 5: {
            // ReadAll reads to EOF first and decodes once, so multi-byte UTF-8 sequences stay
            // whole.
            QByteArray all;
            int c;
            while ((c = fgetc(stdin)) != EOF) all += char(c);
            return Value::str(QString::fromUtf8(all));
        }
        }
        throwError(E_NoMember);
    }
};

// WScript.Arguments and its Unnamed part: items by position.
class Arguments : public NativeObject
{
public:
    QStringList items;
    Value named, unnamed; // only on the full list
    QString typeName() const override { return QStringLiteral("Arguments"); }
    const QHash<QString, int> &members() const override
    {
        static const QHash<QString, int> m = {{"item", 1}, {"count", 2}, {"length", 2}, {"named", 3}, {"unnamed", 4}};
        return m;
    }
    Value invoke(Interp &in, int id, int kind, Value *args, int argc) override
    {
        if (kind & (Let | Set)) throwError(E_NoMember);
        // Count and Length share id 2.
        if (id == 2) return Value::lng(int32_t(items.size()));
        // Named and Unnamed exist only on the full list; on the Unnamed list they raise
        // E_NoMember. Given arguments, the call indexes the part through the interpreter, as in
        // Arguments.Named("x").
        if (id == 3 || id == 4) {
            const Value &part = id == 3 ? named : unnamed;
            if (part.tag != Tag::Obj) throwError(E_NoMember);
            return argc ? in.indexValue(part, args, argc) : part;
        }
        // Item and any id not handled above take a 0-based index, and values outside the list
        // raise E_Subscript. Example: for "a /x b", Arguments(1) is "/x" and Unnamed(1) is "b".
        if (argc != 1) throwError(E_WrongArgs);
        int32_t i = toLong(args[0]);
        if (i < 0 || i >= items.size()) throwError(E_Subscript);
        return Value::str(items[i]);
    }
    bool enumerate(Interp &, std::vector<Value> &o) override
    {
        for (const QString &s : items) o.push_back(Value::str(s));
        return true;
    }
};

// WScript.Arguments.Named: "/name:value" and "/switch" (an empty value), names in any case.
class NamedArguments : public NativeObject
{
public:
    QStringList names; // as written, in order
    QHash<QString, QString> values; // by lower-case name
    QString typeName() const override { return QStringLiteral("Object"); }
    const QHash<QString, int> &members() const override
    {
        static const QHash<QString, int> m = {{"item", 1}, {"count", 2}, {"length", 2}, {"exists", 3}};
        return m;
    }
    Value invoke(Interp &, int id, int kind, Value *args, int argc) override
    {
        if (kind & (Let | Set)) throwError(E_NoMember);
        // The count is of distinct names, not of arguments given.
        if (id == 2) return Value::lng(int32_t(names.size()));
        if (argc != 1) throwError(E_WrongArgs);
        // Exists and Item look names up case-insensitively through the lower-cased key.
        const QString key = toStr(args[0]).toLower();
        if (id == 3) return Value::boolean(values.contains(key));
        // a name not given reads as Empty, so that `Named("x") = ""` tests work
        auto it = values.constFind(key);
        return it == values.constEnd() ? Value() : Value::str(*it);
    }
    bool enumerate(Interp &, std::vector<Value> &o) override
    {
        for (const QString &s : names) o.push_back(Value::str(s));
        return true;
    }
    // Takes an argument that starts with "/". Example: "/Out:a:b" gives the name "Out" and the
    // value "a:b", and "/v" gives "v" with an empty value. A repeated name keeps its first
    // spelling and position but takes the last value.
    void add(const QString &arg)
    {
        const int colon = arg.indexOf(QLatin1Char(':'));
        const QString name = arg.mid(1, colon < 0 ? -1 : colon - 1);
        const QString key = name.toLower();
        if (!values.contains(key)) names << name;
        values.insert(key, colon < 0 ? QString() : arg.mid(colon + 1));
    }
};

class WScript : public NativeObject
{
public:
    Value arguments, stdOut, stdErr;
    QString scriptPath;
    // Set by Quit and read by main after the run, together with exitCode.
    bool quit = false;
    int exitCode = 0;
    QString typeName() const override { return QStringLiteral("Object"); }
    const QHash<QString, int> &members() const override
    {
        // StdIn and StdOut share id 4 and return the same object, whose reading methods use stdin.
        static const QHash<QString, int> m = {{"echo", 1}, {"arguments", 2}, {"quit", 3}, {"stdout", 4}, {"stderr", 5},
                                              {"stdin", 4}, {"scriptname", 6}, {"scriptfullname", 7}, {"sleep", 8},
                                              {"createobject", 9}, {"version", 10}, {"name", 11}, {"interactive", 12}};
        return m;
    }
    Value invoke(Interp &in, int id, int kind, Value *args, int argc) override
    {
        // Only Interactive can be assigned, and the new value is ignored.
        if (kind & (Let | Set)) {
            if (id == 12) return Value();
            throwError(E_NoMember);
        }
        switch (id) {
        // Echo joins its arguments with single spaces, prints Null as nothing and ends with a line
        // break.
        case 1: {
            QString s;
            for (int i = 0; i < argc; ++i) {
                if (i) s += QLatin1Char(' ');
                const Value &v = args[i].deref();
                s += v.isNull() ? QString() : toStr(v);
            }
            out(stdout, s + QLatin1Char('\n'));
            return Value();
        }
        // A call with arguments indexes the list, so Arguments(0) works like Arguments.Item(0).
        case 2: return argc ? in.indexValue(arguments, args, argc) : arguments;
        // Quit stores the code (0 by default), marks the run as quit and asks the interpreter to
        // stop.
        case 3: {
            exitCode = argc ? toLong(args[0]) : 0;
            quit = true;
            in.abortRun();
        }
        case 4: return stdOut;
        case 5: return stdErr;
        // QFileInfo gives the bare file name here, and below the absolute path resolved from the
        // current directory.
        case 6: return Value::str(QFileInfo(scriptPath).fileName());
        case 7: return Value::str(QFileInfo(scriptPath).absoluteFilePath());
        // Flushing first makes earlier output visible during the pause. The duration is in
        // milliseconds, and negative values become 0.
        case 8: fflush(stdout); QThread::msleep(ulong(std::max(0, toLong(args[0])))); return Value();
        case 9: return in.createObject(toStr(args[0]));
        case 10: return Value::str(QStringLiteral("5.8"));
        case 11: return Value::str(QStringLiteral("svscript"));
        case 12: return Value::boolean(false);
        }
        throwError(E_NoMember);
    }
};

// Removes a UTF-8 byte order mark and decodes the rest as UTF-8. If any byte sequence is invalid,
// the whole file is read as Latin-1 instead. Example: a lone byte E9 between ASCII letters fails
// UTF-8 and gives "é".
QString readScript(const QByteArray &bytes)
{
    QByteArray b = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec(b);
    return dec.hasError() ? QString::fromLatin1(b) : s;
}

const char *const kUsage =
    "usage: svscript FILE.vbs [arguments]\n"
    "Runs a VBScript file. The script sees its arguments as WScript.Arguments; those written\n"
    "/name:value or /switch also as WScript.Arguments.Named, the others as .Unnamed.\n"
    "WScript.Echo writes to standard output, Debug.Write and Debug.WriteLine to standard error.\n"
    "Errors print as \"file(line, col) description (number)\" and end the run with exit code 1;\n"
    "WScript.Quit n ends it with n.\n";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // Without a script path, the usage goes to stderr and the exit code is 2.
    if (args.size() < 2) {
        out(stderr, QString::fromLatin1(kUsage));
        return 2;
    }
    QString path = args[1];
    // Help options are recognized only in place of the script path, and they exit with 0.
    if (path == QLatin1String("--help") || path == QLatin1String("-h") || path == QLatin1String("/?")) {
        out(stdout, QString::fromLatin1(kUsage));
        return 0;
    }
    QFile f(path);
    // An unreadable file exits with 2, which stays distinct from 1 for script errors.
    if (!f.open(QIODevice::ReadOnly)) {
        out(stderr, QStringLiteral("svscript: cannot read %1\n").arg(path));
        return 2;
    }
    QString code = readScript(f.readAll());

    Engine engine;
    // MsgBox prints only the prompt and returns 1, the value of vbOK, whatever buttons were asked
    // for.
    engine.hooks().msgBox = [](const QString &prompt, int, const QString &) {
        out(stdout, prompt + QLatin1Char('\n'));
        return 1;
    };
    // Debug text is passed on as is. Debug.WriteLine's line break comes from the engine, not from
    // this hook.
    engine.hooks().debugOutput = [](const QString &text) { out(stderr, text); };
    // The prompt is followed by a space and flushed so it shows before the read. An empty answer
    // returns the default, and the cancel flag is never set.
    engine.hooks().inputBox = [](const QString &prompt, const QString &, const QString &def, bool &) {
        out(stdout, prompt + QLatin1Char(' '));
        fflush(stdout);
        QByteArray line;
        int c;
        while ((c = fgetc(stdin)) != EOF && c != '\n') line += char(c);
        if (line.endsWith('\r')) line.chop(1);
        return line.isEmpty() ? def : QString::fromUtf8(line);
    };
    auto *ws = new WScript;
    ws->scriptPath = path;
    auto *a = new Arguments;
    auto *named = new NamedArguments;
    auto *unnamed = new Arguments;
    // Every argument after the script path stays in the full list and is also sorted into one
    // part. A "/" followed by at least one character is named; anything else, including a lone
    // "/", is unnamed. Example: "a /x:1 /" gives Named x = "1", Unnamed "a" and "/", and Count 3.
    a->items = args.mid(2);
    for (const QString &arg : a->items) {
        if (arg.size() > 1 && arg.startsWith(QLatin1Char('/'))) named->add(arg);
        else unnamed->items << arg;
    }
    a->named = Value::object(named);
    a->unnamed = Value::object(unnamed);
    ws->arguments = Value::object(a);
    ws->stdOut = Value::object(new StdStream(stdout));
    ws->stdErr = Value::object(new StdStream(stderr));
    Value keep = Value::object(ws);
    engine.addObject(QStringLiteral("WScript"), ws, false);

    // Runs the script. stdout is flushed before anything is written to stderr, so echoed output
    // comes before an error line.
    bool ok = engine.addCode(code);
    fflush(stdout);
    // Quit is checked before the result, so a run ended by Quit reports its own code and no error.
    if (ws->quit) return ws->exitCode;
    if (!ok) {
        const ScriptError &e = engine.error();
        // Example: "x.vbs(3, 5) description (number)" with the error's line, column, text and
        // number.
        out(stderr, QStringLiteral("%1(%2, %3) %4 (%5)\n").arg(path).arg(e.line).arg(e.column).arg(e.description).arg(e.number));
        return 1;
    }
    return 0;
}
