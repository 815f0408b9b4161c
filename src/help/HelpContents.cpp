/*
 * Reads the manual's table of contents from Help.xml into sections and their entries. Every
 * attribute is trimmed, and missing names and titles get the fallbacks described with the
 * function.
 */
#include "HelpContents.h"

#include "XmlElement.h"

QList<HelpSection> ReadHelpContents(const QString &helpXmlPath)
{
    QList<HelpSection> sections;
    XmlElement root;
    // A file that cannot be loaded gives an empty list.
    if (!root.LoadFile(helpXmlPath))
        return sections;
    const XmlElement toc = root.FindChild(QStringLiteral("toc"));
    for (const XmlElement &s : toc.Children()) {
        if (s.Tag() != QLatin1String("section"))
            continue;
        HelpSection section;
        section.homepage = s.AttributeValue(QStringLiteral("homepage-id")).trimmed();
        section.name = s.AttributeValue(QStringLiteral("name")).trimmed();
        if (section.name.isEmpty())
            section.name = section.homepage;
        // This test comes after the homepage fallback, so only a section with neither a name nor a
        // homepage-id is skipped.
        if (section.name.isEmpty())
            continue;
        for (const XmlElement &e : s.Children()) {
            if (e.Tag() != QLatin1String("section-entry"))
                continue;
            HelpEntry entry;
            entry.topic = e.AttributeValue(QStringLiteral("topic-id")).trimmed();
            entry.title = e.AttributeValue(QStringLiteral("display-title")).trimmed();
            if (entry.topic.isEmpty())
                continue;
            if (entry.title.isEmpty())
                entry.title = entry.topic;
            section.entries.append(entry);
        }
        // A section is kept even when none of its entries survived.
        sections.append(section);
    }
    return sections;
}
