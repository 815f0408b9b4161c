#pragma once
#include <QString>

// Scrambling a text with a key, character by character, on Windows-1252 character codes.
namespace KeyCoding {

// code + key if below 256, else code + key - 255.
int WrapAdd(int code, int key);
// code - key + 255 if code is below key, else code - key.
int WrapSubtract(int code, int key);

// One character out for every character in; `key` is used cyclically and must not be empty
// (an empty key returns the text unchanged). Every code 0 to 255 comes back from
// DecodeText(EncodeText(text, key), key). Characters that Windows-1252 cannot hold pass
// through unchanged, so no text is lost; key characters outside it count as "?".
QString EncodeText(QStringView text, QStringView key);
QString DecodeText(QStringView text, QStringView key);

} // namespace KeyCoding
