#include "BackupFiles.h"

#include "AppFolder.h"
#include "FileHelpers.h"
#include "OwnFiles.h"
#include "FileStream.h"
#include "Cp1252.h"
#include "PathHelpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <memory>

namespace BackupFiles {

QString NextBackupName(const QString &path)
{
    const QString folder = FolderOf(path);
    const QString prefix = FileNameOf(path) + QStringLiteral(".BAK");
    qint64 highest = 0;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Every name is compared as text: a name filter would read "[", "*" or "?" in the
    // document's own name as a pattern.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        if (!name.startsWith(prefix))
            continue;
        const QString rest = name.mid(prefix.size());
        if (rest.isEmpty() || !std::all_of(rest.begin(), rest.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
            continue;
        bool ok = false;
        const qint64 n = rest.toLongLong(&ok);
        if (ok && n > highest)
            highest = n;
    }
    return path + QStringLiteral(".BAK") + QString::number(highest + 1);
}

QString WriteBackup(const QString &document, const QByteArray &bytes, QString *error)
{
    struct stat st {};
    const bool known = ::stat(QFile::encodeName(document).constData(), &st) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = NextBackupName(document);
        int err = 0;
        if (CreateNewFile(name, bytes, known ? &st : nullptr, error, &err))
            return name;
        if (err != EEXIST)
            return QString();
    }
    return QString();
}

namespace {
QString escape(const QString &s) { return s.toHtmlEscaped(); }

QString unescape(QString s)
{
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

std::optional<QString> element(const QString &text, const QString &name, qsizetype from = 0)
{
    const QString open = QLatin1Char('<') + name + QLatin1Char('>');
    const QString close = QStringLiteral("</") + name + QLatin1Char('>');
    const qsizetype a = text.indexOf(open, from);
    if (a < 0)
        return std::nullopt;
    const qsizetype b = text.indexOf(close, a + open.size());
    if (b < 0)
        return std::nullopt;
    return text.mid(a + open.size(), b - a - open.size());
}

// Stored names of the encoding and the line-end style: the common charset names, so the file
// stays readable by eye.
QString charsetName(TextEncoding e)
{
    switch (e) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: return QStringLiteral("UTF-8");
    case TextEncoding::Utf16LE: return QStringLiteral("UTF-16LE");
    case TextEncoding::Utf16BE: return QStringLiteral("UTF-16BE");
    case TextEncoding::Cp1252: return QStringLiteral("windows-1252");
    case TextEncoding::Latin1: return QStringLiteral("ISO-8859-1");
    case TextEncoding::Utf32LE: return QStringLiteral("UTF-32LE");
    case TextEncoding::Utf32BE: return QStringLiteral("UTF-32BE");
    }
    return QString();
}

std::optional<TextEncoding> encodingOf(const QString &charset, const QString &bom)
{
    const QString c = charset.trimmed().toLower();
    if (c == QLatin1String("utf-8"))
        return bom.trimmed() == QLatin1String("true") ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
    // UTF-16 and UTF-32 files are only ever recognised, and so written, with their byte-order mark.
    if (c == QLatin1String("utf-16le"))
        return TextEncoding::Utf16LE;
    if (c == QLatin1String("utf-16be"))
        return TextEncoding::Utf16BE;
    if (c == QLatin1String("windows-1252"))
        return TextEncoding::Cp1252;
    if (c == QLatin1String("iso-8859-1"))
        return TextEncoding::Latin1;
    if (c == QLatin1String("utf-32le"))
        return TextEncoding::Utf32LE;
    if (c == QLatin1String("utf-32be"))
        return TextEncoding::Utf32BE;
    return std::nullopt;
}

QString lineEndName(LineEnding e)
{
    return e == LineEnding::CrLf ? QStringLiteral("CRLF") : e == LineEnding::Cr ? QStringLiteral("CR") : QStringLiteral("LF");
}

std::optional<LineEnding> lineEndOf(const QString &name)
{
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("CRLF"))
        return LineEnding::CrLf;
    if (n == QLatin1String("LF"))
        return LineEnding::Lf;
    if (n == QLatin1String("CR"))
        return LineEnding::Cr;
    return std::nullopt;
}
}

QString RecoveryText(const Recovery &r)
{
    const QString crlf = QStringLiteral("\r\n");
    // A text holding "]]>" is split over two character-data sections so the file stays XML.
    QString body = r.text;
    body.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    QString format;
    if (r.encoding) {
        format += QStringLiteral("<encoding>") + charsetName(*r.encoding) + QStringLiteral("</encoding>") + crlf;
        format += QStringLiteral("<bom>") + QLatin1String(*r.encoding == TextEncoding::Utf8 || *r.encoding == TextEncoding::Cp1252
                                            || *r.encoding == TextEncoding::Latin1
                                        ? "false"
                                        : "true")
                + QStringLiteral("</bom>") + crlf;
    }
    if (r.lineEnd)
        format += QStringLiteral("<lineend>") + lineEndName(*r.lineEnd) + QStringLiteral("</lineend>") + crlf;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + crlf
         + QStringLiteral("<autorecover><parameters>") + crlf
         + QStringLiteral("<caption>") + escape(r.caption) + QStringLiteral("</caption>") + crlf
         + QStringLiteral("<filepath>") + escape(r.filePath) + QStringLiteral("</filepath>") + crlf
         + QStringLiteral("<language>") + escape(r.language) + QStringLiteral("</language>") + crlf
         + format
         + QStringLiteral("</parameters>") + crlf
         + QStringLiteral("<content><![CDATA[") + crlf + body + crlf + QStringLiteral("]]>") + crlf
         + QStringLiteral("</content></autorecover>");
}

std::optional<Recovery> ParseRecovery(const QString &fileText)
{
    const auto params = element(fileText, QStringLiteral("parameters"));
    if (!params)
        return std::nullopt;
    const qsizetype contentAt = fileText.indexOf(QLatin1String("<content>"));
    if (contentAt < 0)
        return std::nullopt;
    const qsizetype contentEnd = fileText.lastIndexOf(QLatin1String("</content>"));
    Recovery r;
    r.caption = unescape(element(*params, QStringLiteral("caption")).value_or(QString()));
    r.filePath = unescape(element(*params, QStringLiteral("filepath")).value_or(QString()));
    r.language = unescape(element(*params, QStringLiteral("language")).value_or(QString()));
    if (const auto charset = element(*params, QStringLiteral("encoding")))
        r.encoding = encodingOf(*charset, element(*params, QStringLiteral("bom")).value_or(QString()));
    if (const auto lineEnd = element(*params, QStringLiteral("lineend")))
        r.lineEnd = lineEndOf(*lineEnd);

    const QLatin1String open("<![CDATA["), close("]]>"), joint("]]><![CDATA[");
    if (contentEnd < contentAt) {
        // Cut off (a crash or a full disk while writing): keep the text up to the cut.
        QString rest = fileText.mid(contentAt + 9);
        r.complete = false;
        const qsizetype p = rest.indexOf(open);
        if (p < 0) {
            // Escaped content of an earlier version, or a cut inside the section's opening.
            r.text = open.startsWith(rest) ? QString() : unescape(rest);
        } else {
            rest = rest.mid(p + open.size());
            // Find where the text ends: a "]]>" that opens no new section. The one written after
            // the text follows a line break; one the cut went through ends the file.
            bool terminated = false;
            for (qsizetype from = 0;;) {
                const qsizetype q = rest.indexOf(close, from);
                if (q < 0)
                    break;
                const QStringView after = QStringView(rest).sliced(q + close.size());
                if (after.startsWith(open)) {
                    from = q + close.size();
                    continue; // a joint of split sections
                }
                if (QStringView(rest).left(q).endsWith(QLatin1String("\r\n"))) {
                    terminated = true;
                    r.complete = QStringLiteral("\r\n</content></autorecover>").startsWith(after);
                    rest.truncate(q);
                    break;
                }
                if (open.startsWith(after)) {
                    rest.truncate(q); // cut inside a joint
                    break;
                }
                from = q + close.size(); // an unsplit "]]>" of an earlier version's text
            }
            rest.replace(joint, QString());
            if (rest.startsWith(QLatin1String("\r\n")))
                rest.remove(0, 2);
            else if (rest == QLatin1String("\r"))
                rest.clear();
            // The line break and the "]]" written after the text may be cut too: they are not text.
            const QLatin1String tails[] = {QLatin1String("\r\n]]"), QLatin1String("\r\n]"), QLatin1String("\r\n"),
                                           QLatin1String("\r")};
            for (const QLatin1String tail : tails) {
                if ((!terminated || tail == QLatin1String("\r\n")) && rest.endsWith(tail)) {
                    rest.chop(tail.size());
                    break;
                }
            }
            // A cut inside the "]]" that begins a joint leaves one or two "]" too many.
            if (!terminated && rest.endsWith(QLatin1String("]]]")))
                rest.chop(rest.endsWith(QLatin1String("]]]]")) ? 2 : 1);
            r.text = rest;
        }
        // A cut before the first character leaves nothing worth a window.
        if (!r.complete && r.text.isEmpty())
            return std::nullopt;
        return r;
    }

    // The content is one or more character-data sections; the line breaks written after the
    // first opening and before the last closing are not part of the text.
    QStringView content = QStringView(fileText).sliced(contentAt + 9, contentEnd - contentAt - 9);
    qsizetype p = content.indexOf(open);
    if (p < 0) {
        r.text = unescape(content.toString());
        return r;
    }
    const qsizetype last = content.lastIndexOf(close);
    if (last < p)
        return std::nullopt;
    // Everything up to the last closing belongs to the text, so older files whose text held an
    // unsplit "]]>" still read whole; the joints of split sections are dropped.
    QString text = content.sliced(p + open.size(), last - p - open.size()).toString();
    text.replace(joint, QString());
    if (text.startsWith(QLatin1String("\r\n")))
        text.remove(0, 2);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    r.text = text;
    return r;
}

std::optional<Recovery> ReadRecoveryFile(const QString &path)
{
    const auto bytes = ReadWholeFileBytes(path);
    if (!bytes)
        return std::nullopt;
    // Written as UTF-8; a cut may end the file inside a character, which must not turn the
    // whole file into Windows-1252. Files of earlier versions were written in that code page.
    bool invalid = false;
    const qsizetype valid = Utf8ValidPrefix(bytes->constData(), bytes->size(), &invalid);
    const QString text = invalid ? DecodeText(*bytes) : QString::fromUtf8(bytes->constData(), valid);
    return ParseRecovery(text);
}

QString RecoveryFileName(const QString &caption, int number)
{
    const QString suffix = number > 1 ? QStringLiteral(" (%1)").arg(number) : QString();
    return StripAsterisks(caption) + suffix + QStringLiteral(".xml");
}

// --- Which copy of the program owns which recovery files ------------------------------------
//
// The copy that owns the root writes there; copies started beside it write to sub-folders named
// "instance-...". Each owned folder holds a lock file while its copy runs. A folder whose lock
// is stale belongs to a copy that crashed: the next start takes it over (locks it) and offers
// its files; no running copy ever lists or deletes another live copy's files.
namespace {
constexpr QLatin1String kLockName(".running.lock");
constexpr QLatin1String kInstancePrefix("instance-");

std::unique_ptr<QLockFile> lockFolder(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(folder + kLockName);
    // Only a dead owner makes a lock stale, never its age: a copy may run for weeks.
    lock->setStaleLockTime(0);
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

QStringList filesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString &n) { return n.startsWith(kLockName); }),
                names.end());
    return names;
}

struct Claim {
    QString folder; // empty: nothing claimed, the root is used unlocked
    bool separate = false;
    std::unique_ptr<QLockFile> lock;
    QList<std::pair<QString, std::shared_ptr<QLockFile>>> adopted;

    ~Claim() { release(); }
    // Folders taken over from ended copies: unlocked, and removed when emptied; files left in
    // one wait for the next start.
    void dropAdopted()
    {
        for (auto &a : adopted) {
            a.second->unlock();
            if (filesIn(a.first).isEmpty())
                QDir().rmdir(a.first);
        }
        adopted.clear();
    }
    void dropOwn()
    {
        if (lock)
            lock->unlock();
        lock.reset();
        if (separate && filesIn(folder).isEmpty())
            QDir().rmdir(folder);
    }
    void release()
    {
        dropAdopted();
        dropOwn();
        folder.clear();
        separate = false;
    }
};

Claim &claim()
{
    static Claim c;
    return c;
}
}

QString RecoveryRoot()
{
    return AppFolder(QStringLiteral("AutoRecover"));
}

QString RecoveryFolder()
{
    return claim().folder.isEmpty() ? RecoveryRoot() : claim().folder;
}

void ClaimRecoveryFolder(bool separate)
{
    Claim &c = claim();
    c.release();
    const QString root = RecoveryRoot();
    // The recovery files hold unsaved text: only this user may look in.
    MakePrivateFolder(root);
    if (!separate) {
        if (auto lock = lockFolder(root)) {
            c.folder = root;
            c.lock = std::move(lock);
            return;
        }
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString name = QString(kInstancePrefix) + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
                           + QString::number(QRandomGenerator::global()->generate() % 0x10000, 16);
        const QString folder = root + name + QLatin1Char('/');
        if (QFileInfo::exists(folder) || !QDir().mkpath(folder) || !MakePrivateFolder(folder))
            continue;
        if (auto lock = lockFolder(folder)) {
            c.folder = folder;
            c.separate = true;
            c.lock = std::move(lock);
            return;
        }
    }
    // No folder of its own could be made (no write access): the root, as before.
}

void ReleaseRecoveryFolder()
{
    claim().release();
}

void AdoptOrphanedFolders()
{
    Claim &c = claim();
    const QString root = RecoveryRoot();
    const QStringList subs = QDir(root).entryList({QString(kInstancePrefix) + QLatin1Char('*')},
                                                  QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &sub : subs) {
        const QString folder = root + sub + QLatin1Char('/');
        if (folder == c.folder
            || std::any_of(c.adopted.begin(), c.adopted.end(), [&](const auto &a) { return a.first == folder; }))
            continue;
        auto lock = lockFolder(folder);
        if (!lock)
            continue; // its copy is running
        if (filesIn(folder).isEmpty()) {
            lock->unlock();
            QDir().rmdir(folder);
            continue;
        }
        c.adopted.append({folder, std::shared_ptr<QLockFile>(std::move(lock))});
    }
}

QList<RecoveryFile> RecoverableFiles()
{
    QStringList folders{RecoveryFolder()};
    for (const auto &a : claim().adopted)
        folders.append(a.first);
    QList<RecoveryFile> files;
    for (const QString &folder : folders)
        for (const QString &name : filesIn(folder))
            files.append({name.left(name.size() - 4), folder + name});
    return files;
}

bool HasRecoveryFiles()
{
    return !RecoverableFiles().isEmpty();
}

QStringList RecoveryEntries()
{
    QStringList entries;
    for (const RecoveryFile &f : RecoverableFiles())
        entries.append(f.entry);
    return entries;
}

void ClearRecoveryFiles()
{
    for (const RecoveryFile &f : RecoverableFiles())
        DeleteFileForced(f.path, true, true);
    // The program ends after this: emptied folders of its own and of ended copies go now. The
    // own folder's name stays, so a late write still lands in it (and is offered next time).
    Claim &c = claim();
    if (c.separate && filesIn(c.folder).isEmpty())
        c.dropOwn();
    c.dropAdopted();
}

QString UnreadableFolder()
{
    return RecoveryRoot() + QStringLiteral("Unreadable/");
}

QString KeepUnreadable(const QString &path)
{
    const QString folder = UnreadableFolder();
    MakePrivateFolder(folder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss "));
    QString target = folder + stamp + FileNameOf(path);
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = folder + stamp + QStringLiteral("(%1) ").arg(n) + FileNameOf(path);
    return QFile::rename(path, target) ? target : path;
}

}
