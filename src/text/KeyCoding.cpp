#include "KeyCoding.h"

#include "Cp1252.h"

#include <vector>

namespace KeyCoding {

int WrapAdd(int code, int key)
{
    const int sum = code + key;
    return sum < 256 ? sum : sum - 255;
}

int WrapSubtract(int code, int key)
{
    return code < key ? code - key + 255 : code - key;
}

namespace {
std::vector<int> keyCodes(QStringView key)
{
    std::vector<int> codes;
    codes.reserve(key.size());
    for (QChar c : key) {
        const int code = Cp1252Code(c);
        codes.push_back(code < 0 ? '?' : code);
    }
    return codes;
}

// WrapAdd with a key code from 1 to 255 maps codes 0 to 254 onto 1 to 255 and would map 255
// onto the same code as 0; the one free code, 0, is where 255 goes, so every code comes back.
template <bool encode>
QString transform(QStringView text, QStringView key)
{
    const std::vector<int> codes = keyCodes(key);
    if (codes.empty())
        return text.toString();
    QString out(text.size(), Qt::Uninitialized);
    QChar *d = out.data();
    size_t k = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int c = Cp1252Code(text[i]);
        const int keyCode = codes[k];
        if (++k == codes.size())
            k = 0;
        if (c < 0) {
            d[i] = text[i];
            continue;
        }
        int r;
        if constexpr (encode)
            r = (c == 255 && keyCode != 0) ? 0 : WrapAdd(c, keyCode);
        else
            r = (c == 0 && keyCode != 0) ? 255 : WrapSubtract(c, keyCode);
        d[i] = Cp1252Char(r);
    }
    return out;
}
} // namespace

QString EncodeText(QStringView text, QStringView key)
{
    return transform<true>(text, key);
}

QString DecodeText(QStringView text, QStringView key)
{
    return transform<false>(text, key);
}

} // namespace KeyCoding
