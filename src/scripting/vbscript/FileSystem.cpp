/*
 * Implements FileSystemObject, File and TextStream as native objects whose invoke dispatches on
 * the member id from members(). OpenTextFile and CreateTextFile both go through open. For reading,
 * open loads and decodes the whole file into the stream's text at once; for writing or appending,
 * it opens a QFile that the stream holds. A TextStream is either reading or writing for its whole
 * life, and needRead and needWrite reject the other use and any use after Close. Paths are handled
 * with '/' separators.
 */
#include "Objects.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUuid>

// A subset of Scripting.FileSystemObject: the file and path members macros use, and text streams.
// Text is read as UTF-8 (bytes that are not UTF-8 as Latin-1) and written as UTF-8; WriteLine ends
// lines with CR LF as the classic object does.
namespace vbs {

namespace {

QString decode(const QByteArray &bytes)
{
    // A leading UTF-8 byte order mark is dropped.
    QByteArray b = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec(b);
    // If any byte is not valid UTF-8, the whole file is taken as Latin-1, so every byte sequence
    // decodes.
    if (dec.hasError()) return QString::fromLatin1(b);
    return s;
}

class TextStream : public NativeObject
{
public:
    // When reading, text holds the whole file, pos is the index of the next character and line is
    // the 1-based current line.
    QString text;   // reading
    qsizetype pos = 0;
    int line = 1;
    QFile file;     // writing
    bool writing = false, closed = false;

    QString typeName() const override { return QStringLiteral("TextStream"); }
    const QHash<QString, int> &members() const override
    {
        static const QHash<QString, int> m = {{"readall", 1}, {"readline", 2}, {"read", 3}, {"atendofstream", 4},
                                              {"write", 5}, {"writeline", 6}, {"writeblanklines", 7}, {"close", 8},
                                              {"line", 9}, {"skipline", 10}, {"atendofline", 11}, {"skip", 12}};
        return m;
    }
    void needRead() const { if (closed || writing) throwError(E_BadFileMode); }
    void needWrite() const { if (closed || !writing) throwError(E_BadFileMode); }
    void put(const QString &s)
    {
        needWrite();
        if (file.write(s.toUtf8()) < 0) throwError(57);
    }
    // A line ends at CR, LF or CR LF, and the end is not part of the result: "a\r\nb" reads as
    // "a", then "b".
    QString readLine()
    {
        needRead();
        // Reading at the end fails with error 62 rather than returning an empty string.
        if (pos >= text.size()) throwError(E_InputPastEnd);
        qsizetype e = pos;
        while (e < text.size() && text[e] != QLatin1Char('\n') && text[e] != QLatin1Char('\r')) ++e;
        QString r = text.mid(pos, e - pos);
        // CR then LF are skipped in that order, so CR LF is one line end while LF CR is two, the
        // second giving an empty line.
        if (e < text.size() && text[e] == QLatin1Char('\r')) ++e;
        if (e < text.size() && text[e] == QLatin1Char('\n')) ++e;
        pos = e;
        ++line;
        return r;
    }
    Value invoke(Interp &, int id, int kind, Value *args, int argc) override
    {
        // No member of a stream can be assigned.
        if (kind & (Let | Set)) throwError(E_NoMember);
        switch (id) {
        // ReadAll returns the rest and leaves the stream at its end without advancing line.
        case 1: { needRead(); QString r = text.mid(pos); pos = text.size(); return Value::str(r); }
        case 2: return Value::str(readLine());
        // Read and Skip share this code: both take up to n characters and count the LFs among them
        // toward line, and Skip discards the text. Asking for more than remains returns what is
        // left.
        case 3: case 12: {
            if (argc != 1) throwError(E_WrongArgs);
            needRead();
            int32_t n = toLong(args[0]);
            if (n < 0) throwError(E_InvalidCall);
            QString r = text.mid(pos, n);
            pos += r.size();
            line += int(r.count(QLatin1Char('\n')));
            return id == 3 ? Value::str(r) : Value();
        }
        case 4: needRead(); return Value::boolean(pos >= text.size());
        // AtEndOfLine is true at the end of the text or on a CR or LF.
        case 11: needRead(); return Value::boolean(pos >= text.size() || text[pos] == QLatin1Char('\r') || text[pos] == QLatin1Char('\n'));
        case 5: if (argc != 1) throwError(E_WrongArgs); put(toStr(args[0])); return Value();
        // With no argument WriteLine writes only the line end; line counts the lines written.
        case 6: put((argc ? toStr(args[0]) : QString()) + QStringLiteral("\r\n")); ++line; return Value();
        case 7: {
            // One blank line by default; zero or a negative count writes nothing but still fails
            // on a closed or reading stream through put.
            int32_t n = argc ? toLong(args[0]) : 1;
            QString s;
            for (int i = 0; i < n; ++i) s += QStringLiteral("\r\n");
            put(s);
            return Value();
        }
        // Closing a reading stream only marks it closed; needRead then rejects it.
        case 8: if (writing) file.close(); closed = true; return Value();
        case 9: return Value::lng(line);
        // SkipLine reads through readLine and discards the text, so it also advances line and
        // fails at the end.
        case 10: readLine(); return Value();
        }
        throwError(E_NoMember);
    }
};

class FileObject : public NativeObject
{
public:
    QString path;
    QString typeName() const override { return QStringLiteral("File"); }
    const QHash<QString, int> &members() const override
    {
        static const QHash<QString, int> m = {{"path", 1}, {"size", 2}, {"name", 3}, {"datelastmodified", 4},
                                              {"parentfolder", 5}, {"shortpath", 1}};
        return m;
    }
    Value invoke(Interp &, int id, int kind, Value *, int) override
    {
        if (kind & (Let | Set)) throwError(E_NoMember);
        // The path is resolved again on every call, so results follow the file's current state.
        QFileInfo fi(path);
        switch (id) {
        // The default member (id 0), Path and ShortPath all give the absolute path.
        case 0: case 1: return Value::str(fi.absoluteFilePath());
        // Sizes below 2^31 come back as a Long, larger ones as a Double.
        case 2: return Value::dbl(double(fi.size())).d < 2147483648.0 ? Value::lng(int32_t(fi.size())) : Value::dbl(double(fi.size()));
        case 3: return Value::str(fi.fileName());
        case 4: {
            QDateTime t = fi.lastModified();
            // Whole days since QDate(1899, 12, 30) plus the time of day as a fraction: one day and
            // twelve hours after it gives 1.5.
            double days = double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
            return Value::date(days);
        }
        // ParentFolder gives the folder path as a string, not a folder object.
        case 5: return Value::str(fi.absolutePath());
        }
        throwError(E_NoMember);
    }
};

class FileSystemObject : public NativeObject
{
public:
    QString typeName() const override { return QStringLiteral("FileSystemObject"); }
    const QHash<QString, int> &members() const override
    {
        static const QHash<QString, int> m = {
            {"fileexists", 1}, {"folderexists", 2}, {"getfilename", 3}, {"getparentfoldername", 4},
            {"buildpath", 5}, {"opentextfile", 6}, {"createtextfile", 7}, {"deletefile", 8}, {"copyfile", 9},
            {"getfile", 10}, {"getbasename", 11}, {"getextensionname", 12}, {"createfolder", 13},
            {"getabsolutepathname", 14}, {"movefile", 16}, {"gettempname", 17}};
        return m;
    }

    // Strips trailing slashes but keeps a lone "/": "a/b/" becomes "a/b", "/" stays "/".
    static QString stripSlash(QString p)
    {
        while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
        return p;
    }

    // Mode 1 reads, 2 truncates and writes, 8 appends; any other mode fails with E_InvalidCall.
    // The stream is wrapped in keep first, and every return hands back that Value.
    Value open(const QString &path, int mode, bool create)
    {
        auto *ts = new TextStream;
        Value keep = Value::object(ts);
        if (mode == 1) {
            QFile f(path);
            // Reading a missing file with create set gives an empty stream without making the
            // file.
            if (!f.exists()) {
                if (!create) throwError(E_FileNotFound);
            } else if (!f.open(QIODevice::ReadOnly)) {
                throwError(E_PermissionDenied);
            } else {
                ts->text = decode(f.readAll());
            }
            return keep;
        }
        if (mode != 2 && mode != 8) throwError(E_InvalidCall);
        // Writing without create needs an existing file; with create, opening the QFile makes a
        // missing one.
        if (!QFile::exists(path) && !create) throwError(E_FileNotFound);
        ts->writing = true;
        ts->file.setFileName(path);
        if (!ts->file.open(mode == 8 ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate)))
            throwError(QFileInfo(path).absoluteDir().exists() ? E_PermissionDenied : E_PathNotFound);
        return keep;
    }

    Value invoke(Interp &, int id, int kind, Value *args, int argc) override
    {
        if (kind & (Let | Set)) throwError(E_NoMember);
        auto str = [&](int i) { return toStr(args[i]); };
        auto need = [&](int lo, int hi) { if (argc < lo || argc > hi) throwError(E_WrongArgs); };
        switch (id) {
        // FileExists is false for a folder.
        case 1: need(1, 1); { QFileInfo fi(str(0)); return Value::boolean(fi.exists() && !fi.isDir()); }
        case 2: need(1, 1); return Value::boolean(QFileInfo(str(0)).isDir());
        case 3: need(1, 1); return Value::str(QFileInfo(stripSlash(str(0))).fileName());
        case 4: {
            need(1, 1);
            QString p = stripSlash(str(0));
            // "/a/b/" gives "/a", "/a" gives "/", and a name without a slash gives an empty
            // string.
            qsizetype i = p.lastIndexOf(QLatin1Char('/'));
            if (i < 0) return Value::str(QString());
            return Value::str(i == 0 ? QStringLiteral("/") : p.left(i));
        }
        case 5: {
            need(2, 2);
            QString a = str(0), b = str(1);
            if (a.isEmpty()) return Value::str(b);
            if (b.isEmpty()) return Value::str(a);
            // Joins with exactly one slash: ("a/", "/b") and ("a", "b") both give "a/b"; an empty
            // part returns the other unchanged.
            bool sa = a.endsWith(QLatin1Char('/')), sb = b.startsWith(QLatin1Char('/'));
            if (sa && sb) return Value::str(a + b.mid(1));
            if (sa || sb) return Value::str(a + b);
            return Value::str(a + QLatin1Char('/') + b);
        }
        case 6: {
            need(1, 4);
            // Mode is 1 when the argument is absent or Empty.
            int mode = argc > 1 && !args[1].deref().isEmpty() ? toLong(args[1]) : 1;
            bool create = argc > 2 && toBool(args[2]);
            return open(str(0), mode, create);
        }
        case 7: {
            need(1, 3);
            // CreateTextFile overwrites by default; with overwrite false an existing file fails
            // with E_FileExists.
            bool overwrite = argc > 1 ? toBool(args[1]) : true;
            if (!overwrite && QFile::exists(str(0))) throwError(E_FileExists);
            return open(str(0), 2, true);
        }
        case 8: {
            need(1, 2);
            QString p = str(0);
            if (!QFileInfo(p).isFile()) throwError(E_FileNotFound);
            if (!QFile::remove(p)) throwError(E_PermissionDenied);
            return Value();
        }
        case 9: case 16: {
            need(2, 3);
            QString src = str(0), dst = str(1);
            // MoveFile (id 16) never overwrites, so an existing destination fails with
            // E_FileExists; CopyFile overwrites unless told not to.
            bool overwrite = id == 9 && (argc > 2 ? toBool(args[2]) : true);
            if (!QFileInfo(src).isFile()) throwError(E_FileNotFound);
            // A destination that ends in '/' or names a folder gets the source's file name inside
            // it.
            if (dst.endsWith(QLatin1Char('/')) || QFileInfo(dst).isDir()) dst = QDir(dst).filePath(QFileInfo(src).fileName());
            if (QFile::exists(dst)) {
                if (!overwrite) throwError(E_FileExists);
                // QFile::copy and QFile::rename do not replace an existing file, so it is removed
                // first.
                QFile::remove(dst);
            }
            bool ok = id == 9 ? QFile::copy(src, dst) : QFile::rename(src, dst);
            if (!ok) throwError(E_PermissionDenied);
            return Value();
        }
        case 10: {
            need(1, 1);
            if (!QFileInfo(str(0)).isFile()) throwError(E_FileNotFound);
            auto *f = new FileObject;
            f->path = str(0);
            return Value::object(f);
        }
        case 11: need(1, 1); return Value::str(QFileInfo(stripSlash(str(0))).completeBaseName());
        case 12: need(1, 1); return Value::str(QFileInfo(stripSlash(str(0))).suffix());
        case 13: {
            need(1, 1);
            // Fails if anything exists at the path, file or folder; mkdir makes one level only, so
            // a missing parent gives E_PathNotFound.
            if (QFileInfo::exists(str(0))) throwError(E_FileExists);
            if (!QDir().mkdir(str(0))) throwError(E_PathNotFound);
            return Value::str(QFileInfo(str(0)).absoluteFilePath());
        }
        case 14: need(1, 1); return Value::str(QFileInfo(str(0)).absoluteFilePath());
        // GetTempName builds "rad", five uppercase hex digits from a random UUID and ".tmp",
        // without checking that the name is unused.
        case 17: need(0, 0); return Value::str(QStringLiteral("rad%1.tmp").arg(QUuid::createUuid().toString(QUuid::Id128).left(5).toUpper()));
        }
        throwError(E_NoMember);
    }
};

} // namespace

Object *newFileSystemObject() { return new FileSystemObject; }

} // namespace vbs
