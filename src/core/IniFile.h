#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A settings file in the INI form that Qt's QSettings writes and reads: "[Section]" lines and
// "Key=Value" lines, section and key names percent-escaped, values backslash-escaped and quoted
// where they hold ";", "," or "=". Only the lines of changed keys are written anew; everything
// else (comments, other keys, their order) is written back byte for byte.
class IniFile
{
public:
    static IniFile Parse(const QByteArray &bytes);

    // The text of a key, absent when the file does not hold it. A value written as a list
    // ("a, b") reads as its items joined by ",".
    std::optional<QString> Value(const QString &section, const QString &key) const;
    void SetValue(const QString &section, const QString &key, const QString &value);
    QByteArray ToBytes() const;

    // The escaped forms, as QSettings writes them.
    static QByteArray EscapeKey(const QString &key);
    static QString UnescapeKey(const QByteArray &key);
    static QByteArray EscapeValue(const QString &value);
    static std::optional<QString> UnescapeValue(const QByteArray &raw);

private:
    struct Line {
        QByteArray raw;   // as in the file, with its line end
        QString key;      // decoded key of an entry line; empty for other lines
        bool entry = false;
        QByteArray value; // raw value of an entry line
    };
    struct Section {
        QString name;     // decoded; "" = the general section (keys outside any section)
        QList<Line> lines; // the header line first, when there is one
    };
    QList<Section> m_sections;
};
