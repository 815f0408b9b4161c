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
    XmlElement current = root.AppendChild(tagOf(*active), active->value);
    current.AppendAttribute(QStringLiteral("current"), QStringLiteral("true"));
    for (const Entry &e : others)
        root.AppendChild(tagOf(e), e.value);
    // Which files the user had open is nobody else's business.
    return WritePrivateFile(path, root.ToBytes());
}

void RestoreSession(const QString &path, const std::function<void(const QString &, bool current)> &open,
                    const std::function<void(const QString &, bool current)> &openBrowser)
{
    XmlElement root;
    if (!root.LoadFile(path) && QFileInfo(path).size() <= XmlElement::kMaxFileSize) {
        // A file cut off while it was written (crash, full disk) still lists the windows before
        // the cut: keep everything up to the last complete entry and close the root there.
        if (const auto bytes = ReadWholeFileBytes(path)) {
            qsizetype end = -1;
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
        const bool current = child.AttributeValue(QStringLiteral("current")) == QLatin1String("true");
        if (child.Tag() == QLatin1String("editor"))
            open(child.Content(), current);
        else if (child.Tag() == QLatin1String("browser") && openBrowser)
            openBrowser(child.Content(), current);
    }
}

}
