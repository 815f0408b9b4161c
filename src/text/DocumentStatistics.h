#pragma once
#include <QDateTime>
#include <QString>

// Figures and date texts of the document properties window.

struct TextStatistics
{
    qint64 words = 0;      // runs of the letters A-Z and a-z
    qint64 characters = 0; // characters, a line break counting as two whatever its style
    qint64 lines = 1;      // line breaks (CR LF, CR or LF) + 1
};
TextStatistics CountTextStatistics(QStringView text);

// A file time stamp as "dd.mm.yyyy hh:mm:ss" in coordinated universal time.
QString FileTimeText(const QDateTime &stamp);
// A date as day, month and year without leading zeros, such as 5.3.2004.
QString AccessDateText(const QDate &date);
