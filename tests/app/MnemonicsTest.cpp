// The underlined letters of the menus, in every shipped interface language: within one menu no
// letter is used twice, so Alt+letter (and the letter alone in an open menu) reaches one entry.
#include "Documents.h"
#include "RunningProgram.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// The letter after a single '&' ("&&" is a literal ampersand), lower case; none: a null QChar.
QChar mnemonicOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// "menu: letter shared by A and B" for each clash in the menu and its submenus.
void collectClashes(const QString &where, const QList<QAction *> &actions, QStringList &clashes)
{
    QHash<QChar, QString> taken;
    for (const QAction *a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QChar m = mnemonicOf(a->text());
        if (!m.isNull()) {
            if (taken.contains(m))
                clashes << QStringLiteral("%1: '%2' in \"%3\" and \"%4\"").arg(where, m, taken[m], a->text());
            else
                taken.insert(m, a->text());
        }
        if (const QMenu *sub = a->menu())
            collectClashes(where + QStringLiteral(" > ") + a->text(), sub->actions(), clashes);
    }
    if (clashes.isEmpty() || !clashes.last().startsWith(where + QLatin1Char(':')))
        return;
    // Which letters are still free there, to choose from.
    QString free;
    for (char c = 'a'; c <= 'z'; ++c)
        if (!taken.contains(QLatin1Char(c)))
            free += QLatin1Char(c);
    clashes << QStringLiteral("%1: free letters %2").arg(where, free);
}

class Mnemonics : public RunningProgram, public ::testing::WithParamInterface<const char *> {};

TEST_P(Mnemonics, NoMenuUsesALetterTwice)
{
    SaveSetting(AppName::E, QStringLiteral("Konfig"), QStringLiteral("Language"), QLatin1String(GetParam()));
    start();
    w->docs().LoadNewDoc(); // the document menus show only with a document
    settle();
    QStringList clashes;
    collectClashes(QStringLiteral("menu bar"), w->menuBar()->actions(), clashes);
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, Mnemonics, ::testing::Values("English", "Deutsch"));

} // namespace
