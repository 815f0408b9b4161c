/*
 * Writes and reads the session file: a session root with one editor or browser child per window,
 * whose text is the file path or address. Folded lines and the split view go into attributes that
 * are left out when there is nothing to record. Reading treats those attributes as optional, so
 * files without them still load. RestoreSession is a thin filter over RestoreSessionEntries, which
 * also recovers what it can from a file cut off while it was being written.
 */
#include "SessionSaving.h"

#include "AppFolder.h"
#include "FileHelpers.h"
#include "OwnFiles.h"
#include "XmlElement.h"

#include <QDir>
#include <QFileInfo>

namespace SessionSaving {

QString AutosavePath() { return AppFolder(QStringLiteral("Sessions")) + QStringLiteral("Autosave.svs"); }

QString NamedSessionPath(const QString &name)
{
    // The name is used as given, with .svs appended.
    return AppFolder(QStringLiteral("Sessions")) + name + QStringLiteral(".svs");
}

static QString tagOf(const Entry &e)
{
    return e.kind == Entry::Editor ? QStringLiteral("editor") : QStringLiteral("browser");
}

bool SaveSession(const Entry *active, const QList<Entry> &others, const QString &path)
{
    if (!active)
        return false;
    XmlElement root;
    root.SetTag(QStringLiteral("session"));
    auto append = [&root](const Entry &e) {
        XmlElement child = root.AppendChild(tagOf(e), e.value);
        QStringList folds;
        for (int line : e.folds)
            folds << QString::number(line);
        if (!folds.isEmpty())
            child.AppendAttribute(QStringLiteral("folds"), folds.join(QLatin1Char(',')));
        if (e.split.where != SplitView::None) {
            child.AppendAttribute(QStringLiteral("split"), e.split.where == SplitView::Below ? QStringLiteral("below")
                                                                                             : QStringLiteral("beside"));
            child.AppendAttribute(QStringLiteral("splittop"), QString::number(e.split.topLine));
            child.AppendAttribute(QStringLiteral("splitcaret"),
                                  QStringLiteral("%1,%2").arg(e.split.caretLine).arg(e.split.caretColumn));
        }
        return child;
    };
    // The active window goes first and is the only one that carries current="true".
    append(*active).AppendAttribute(QStringLiteral("current"), QStringLiteral("true"));
    for (const Entry &e : others)
        append(e);
    // Which files the user had open is nobody else's business.
    return WritePrivateFile(path, root.ToBytes());
}

void RestoreSession(const QString &path, const std::function<void(const QString &, bool current)> &open,
                    const std::function<void(const QString &, bool current)> &openBrowser)
{
    // Browser entries are dropped when no openBrowser is given.
    RestoreSessionEntries(path, [&](const Entry &e, bool current) {
        if (e.kind == Entry::Editor)
            open(e.value, current);
        else if (openBrowser)
            openBrowser(e.value, current);
    });
}

// A number of an attribute; 0 for anything else (a hand-edited or damaged file).
static int count(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // " 7 " gives 7, while "-3", "0" and "x" all give 0.
    return ok && n > 0 ? n : 0;
}

static SplitView splitOf(const XmlElement &child)
{
    SplitView s;
    const QString where = child.AttributeValue(QStringLiteral("split"));
    if (where == QLatin1String("below"))
        s.where = SplitView::Below;
    else if (where == QLatin1String("beside"))
        s.where = SplitView::Beside;
    else
        return s;
    s.topLine = count(child.AttributeValue(QStringLiteral("splittop")));
    const QStringList caret = child.AttributeValue(QStringLiteral("splitcaret")).split(QLatin1Char(','));
    // A missing column after the comma reads as "" and so as 0.
    s.caretLine = count(caret.value(0));
    s.caretColumn = count(caret.value(1));
    return s;
}

void RestoreSessionEntries(const QString &path, const std::function<void(const Entry &, bool current)> &open)
{
    XmlElement root;
    // Recovery runs only when loading fails and the file is no larger than
    // XmlElement::kMaxFileSize.
    if (!root.LoadFile(path) && QFileInfo(path).size() <= XmlElement::kMaxFileSize) {
        // A file cut off while it was written (crash, full disk) still lists the windows before
        // the cut: keep everything up to the last complete entry and close the root there.
        if (const auto bytes = ReadWholeFileBytes(path)) {
            qsizetype end = -1;
            // All six closing forms are searched and the furthest end wins. A file cut inside the
            // third of three editors keeps the first two and gets "</session>" appended.
            for (const char *close : {"</editor>", "</browser>", "<editor/>", "<browser/>", "<editor />", "<browser />"}) {
                const qsizetype at = bytes->lastIndexOf(close);
                if (at >= 0)
                    end = std::max(end, at + qsizetype(qstrlen(close)));
            }
            if (end >= 0)
                root.LoadXml(bytes->left(end) + "</session>");
        }
    }
    for (const XmlElement &child : root.Children()) {
        // Every child is checked, so more than one can be opened as current if the file says so.
        const bool current = child.AttributeValue(QStringLiteral("current")) == QLatin1String("true");
        if (child.Tag() == QLatin1String("editor")) {
            Entry e{Entry::Editor, child.Content(), {}};
            // Empty pieces and anything that is not a non-negative integer are skipped: "3,x,-1,7"
            // gives [3,7].
            for (const QString &n : child.AttributeValue(QStringLiteral("folds")).split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (bool ok = false; n.toInt(&ok) >= 0 && ok)
                    e.folds << n.toInt();
            e.split = splitOf(child);
            open(e, current);
        } else if (child.Tag() == QLatin1String("browser")) {
            open(Entry{Entry::Browser, child.Content(), {}}, current);
        }
    }
}

}
