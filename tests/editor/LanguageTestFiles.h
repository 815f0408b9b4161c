/*
 * LangDef keeps the word lists of a language definition, and xml() joins them into one XML string.
 * Each list becomes a tag of <e> items wrapped in CDATA, so markers such as "<" or "&" need no
 * escaping. Tests fill only the fields they need. The rest default to a double-quote string
 * delimiter, a backslash escape and case sensitivity.
 */
#pragma once
#include <QString>
#include <QStringList>

// Builds the text of a language definition file for tests.
struct LangDef {
    QString name = "Test";
    QStringList keywords;
    QStringList openers, closers, operators, lineComments, blockStarts, blockEnds;
    QStringList elements, attributes, entities;
    QStringList strings{"\""};
    QString escape = "\\";
    QString caseSensitive = "casesensitive";
    QString style = "";

    // An empty list still writes both tags, e.g. list("keywordlist", {}) gives
    // "<keywordlist></keywordlist>".
    static QString list(const char *tag, const QStringList &items)
    {
        QString s = QString("<%1>").arg(tag);
        for (const QString &i : items) s += "<e><![CDATA[" + i + "]]></e>";
        return s + QString("</%1>").arg(tag);
    }
    QString xml() const
    {
        // name, escape, caseSensitive and style go into the text without escaping, and the
        // terminator character is always ";".
        return "<language name=\"" + name + "\"><highlighting>" + list("keywordlist", keywords)
            + "<scopelist>" + list("scopeinlist", openers) + list("scopeoutlist", closers) + "</scopelist>"
            + list("operatorlist", operators) + "<comments>" + list("singleline", lineComments) + "<multiline>"
            + list("multilinein", blockStarts) + list("multilineout", blockEnds) + "</multiline></comments>"
            + list("tagelementnamelist", elements) + list("tagattributenamelist", attributes)
            + list("tagentitylist", entities) + "</highlighting><attributes>" + list("stringdelimlist", strings)
            + "<escapechar>" + escape + "</escapechar><terminatorchar>;</terminatorchar><casesensitive>"
            + caseSensitive + "</casesensitive><style>" + style + "</style></attributes></language>";
    }
};
