#pragma once
#include <QList>
#include <QString>

// The contents of the manual from Help.xml: any root element, its child "toc", in it elements
// "section" (name, homepage-id) holding elements "section-entry" (display-title, topic-id).
// Other elements are skipped.
struct HelpEntry {
    QString title;
    QString topic;
};

struct HelpSection {
    QString name;
    QString homepage; // may be empty: the section then opens nothing
    QList<HelpEntry> entries;
};

// Missing or broken file: no sections. A section without a name shows its homepage-id; one with
// neither is left out with its entries. An entry without a topic-id is left out (it would open
// nothing); one without a title shows its topic-id.
QList<HelpSection> ReadHelpContents(const QString &helpXmlPath);
