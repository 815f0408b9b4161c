// Arbitrary bytes as a language definition file and as text to highlight: the definition reader
// must refuse or accept without crashing, and the lexer must style every byte of any text with
// every shipped language (and with a definition built from the input) without reading past it.
#include "LanguageScheme.h"
#include "SchemeLexer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<SchemeLexer>> &shipped()
{
    static std::vector<std::unique_ptr<SchemeLexer>> lexers;
    return lexers;
}

void lexAll(const SchemeLexer &lexer, const QByteArray &text)
{
    std::vector<unsigned char> styles(size_t(text.size()) + 1, 0xEE);
    int state = lexer.lex(text.constData(), text.size(), 0, styles.data());
    if (styles[size_t(text.size())] != 0xEE)
        std::abort(); // wrote past the end
    // Restarting at the middle with the state the lexer reported must work too.
    const qsizetype half = text.size() / 2;
    lexer.lex(text.constData() + half, text.size() - half, state & 0xFF, styles.data() + half);
    std::string_view view(text.constData(), size_t(text.size()));
    bool closer = false;
    lexer.scopeBalance(view, &closer);
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("SCRIVOLANT_APPDIR", SCRIVOLANT_SOURCE_DATA);
    RegisterLanguages();
    for (const QString &name : EditControlGlobals::SchemeNames())
        if (SchemePtr s = EditControlGlobals::SchemeByName(name))
            shipped().push_back(std::make_unique<SchemeLexer>(*s));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const auto &lexer : shipped())
        lexAll(*lexer, bytes);

    const QString path = dir.path() + "/Fuzz.xml";
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    EditControlGlobals::Clear(); // only the scheme of this input below
    if (RegisterLanguageFile(path)) {
        for (const QString &name : EditControlGlobals::SchemeNames()) {
            SchemePtr s = EditControlGlobals::SchemeByName(name);
            if (!s)
                continue;
            SchemeLexer lexer(*s);
            lexAll(lexer, QByteArray("int main() { /* x */ return \"a\\\"b\"; } <a href='x'>&amp;</a>\n// end"));
            lexAll(lexer, bytes);
        }
    }
    return 0;
}
