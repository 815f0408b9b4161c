// The manual's reference of command names (Help/<language>/command-names.html) is made from the
// program's menus and the names table: the rows between the page's markers must be what this
// test generates. With SCRIVOLANT_WRITE_REFERENCE=1 it writes them into the source tree.
#include "CommandNames.h"
#include "CommandRegistry.h"
#include "ResStrings.h"
#include "ScriptHostFixture.h"

#include <QAction>
#include <QFile>

namespace {
// Marks where the generated rows start; the rows begin right after its newline.
const QString kBegin = QStringLiteral("<!-- generated: command names -->\n");
// Marks where the rows end; the text between the two markers is what gets compared or replaced.
const QString kEnd = QStringLiteral("<!-- end of generated -->");

// Gives the menu text of an action: a numeric Caption property selects a string from the loaded
// table, and otherwise the action's own text is used. "&Find...\tCtrl+F" becomes "Find": the
// shortcut after the tab, the & marks and a trailing "..." or "…" are dropped.
QString caption(const QAction *a)
{
    bool ok = false;
    const int n = a->property(UiTag::Caption).toString().toInt(&ok);
    QString text = ok ? ResString(n) : a->text();
    text = text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    for (const char *dots : {"...", "…"})
        if (text.endsWith(QString::fromUtf8(dots)))
            text.chop(QString::fromUtf8(dots).size());
    return text.toHtmlEscaped();
}

// Gives the argument description from the names table, or an empty one for an unknown name. For
// German the English words are replaced in table order, longer phrases first, so "text before"
// becomes "Text davor" before the single word "text" could turn it into "Text before".
QString arguments(const QString &name, bool german)
{
    const CommandNames::Entry *e = CommandNames::Find(name);
    QString text = e ? e->arguments : QString();
    if (german) {
        const struct { const char *en, *de; } words[] = {
            {"text before", "Text davor"}, {"text after", "Text danach"}, {"replacement", "Ersatz"},
            {"options", "Optionen"}, {"text", "Text"}, {"line", "Zeile"}, {"encoding", "Kodierung"},
            {"file path", "Dateipfad"},
        };
        for (const auto &w : words)
            text.replace(QLatin1String(w.en), QString::fromUtf8(w.de));
    }
    return text.toHtmlEscaped();
}

// Lists the menu commands first, in registry order, then the table's argument-only entries, which
// get an en dash in the caption column.
QString rows(const CommandRegistry &registry, bool german)
{
    QString out;
    auto row = [&out](const QString &name, const QString &entry, const QString &args) {
        out += QStringLiteral("<tr><td class=\"key\">%1</td><td>%2</td><td>%3</td></tr>\n").arg(name, entry, args);
    };
    for (const auto &[name, action] : registry.NamedActions())
        row(name, caption(action), arguments(name, german));
    for (const CommandNames::Entry &e : CommandNames::Table())
        if (e.flags & CommandNames::ArgumentsOnly)
            row(e.name, QStringLiteral("–"), arguments(e.name, german));
    return out;
}
} // namespace

class CommandReference : public ScriptHostFixture {};

TEST_F(CommandReference, ManualPagesListEveryCommand)
{
    const auto *registry = dynamic_cast<CommandRegistry *>(&w->Commands());
    ASSERT_TRUE(registry);
    // Writing is on whenever the variable exists, whatever its value.
    const bool write = qEnvironmentVariableIsSet("SCRIVOLANT_WRITE_REFERENCE");
    for (const char *language : {"English", "Deutsch"}) {
        // Loading the language's string table changes what ResString returns, so the captions come
        // out in that language.
        ASSERT_TRUE(LoadStringTable(TestEnv::sourceDir() + QStringLiteral("/data/Languages/%1.svl").arg(QLatin1String(language))));
        const QString path = TestEnv::sourceDir() + QStringLiteral("/data/Help/%1/command-names.html").arg(QLatin1String(language));
        QString page = QString::fromUtf8(TestEnv::readFile(path));
        const qsizetype begin = page.indexOf(kBegin);
        const qsizetype end = page.indexOf(kEnd);
        // Both markers must be present, with the end marker after the start marker.
        ASSERT_TRUE(begin >= 0 && end > begin) << path.toStdString();
        const QString expected = rows(*registry, QLatin1String(language) == QLatin1String("Deutsch"));
        const QString present = page.mid(begin + kBegin.size(), end - begin - kBegin.size());
        // With writing on and a difference, the page is rewritten in place; in every other case,
        // writing on or not, the rows are compared.
        if (write && present != expected) {
            page.replace(begin + kBegin.size(), end - begin - kBegin.size(), expected);
            TestEnv::writeFile(path, page.toUtf8());
        } else {
            EXPECT_EQ(present, expected) << path.toStdString()
                                         << ": run the test with SCRIVOLANT_WRITE_REFERENCE=1 to write the rows";
        }
    }
    // Restores the English table so that later tests see English captions.
    LoadStringTable(TestEnv::sourceDir() + QStringLiteral("/data/Languages/English.svl"));
}
