#pragma once
#include <QDateTime>
#include <QLocale>
#include <QStringList>

// Texts that the insert commands put at the caret.

// `when` written in a date pattern: d, dd day; ddd, dddd short and full weekday name; m, mm
// month; mmm, mmmm short and full month name; yy, yyyy year; h, hh hour (0-23); n, nn minutes;
// s, ss seconds; an m or mm that follows an hour means minutes. Letters are matched in either
// case; every other character stands for itself. Names come from `locale`.
QString FormatDatePattern(const QDateTime &when, QStringView pattern,
                          const QLocale &locale = QLocale());

// The 13 rows of the date and time window, in their order, for the moment `when`.
QStringList DateTimeRows(const QDateTime &when, const QLocale &locale = QLocale());

// The current time as the Insert time command writes it ("h:mm:ss", such as 9:05:07).
QString TimeText(const QDateTime &when);

// The characters of codes 160 to 255 (Windows-1252) for the special-characters window.
QStringList SpecialCharacters();
