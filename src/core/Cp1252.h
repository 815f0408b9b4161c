#pragma once
#include <QByteArray>
#include <QString>

// Windows-1252: the single-byte character set of older text files and of character codes
// 0 to 255 (key encoding, special characters).

// The character of code 0..255 (undefined codes map to the same-numbered C1 control).
QChar Cp1252Char(int code);
// The code of `c`, or -1 when Windows-1252 has no such character.
int Cp1252Code(QChar c);
QString DecodeCp1252(const QByteArray &bytes);
// Characters outside Windows-1252 become "?".
QByteArray EncodeCp1252(const QString &text);
// Valid UTF-8 is read as UTF-8 (a leading BOM dropped), anything else as Windows-1252.
QString DecodeText(const QByteArray &bytes);
bool IsValidUtf8(const QByteArray &bytes);
