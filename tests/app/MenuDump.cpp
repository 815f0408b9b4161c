// Writes every menu entry, toolbar button, key and enabled state of the main window to the file
// named by SCRIVOLANT_MENU_DUMP, without a document and with one: a change that moves menu code
// around compares the dumps before and after. Without the variable the test does nothing.
#include "Documents.h"
#include "RunningProgram.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTextStream>
#include <QToolBar>

namespace {

void DumpAction(QTextStream &out, const QAction *a, const QString &indent)
{
    if (a->isSeparator()) {
        out << indent << "----\n";
        return;
    }
    QStringList keys;
    for (const QKeySequence &k : a->shortcuts())
        keys << k.toString(QKeySequence::PortableText);
    out << indent << a->objectName() << " \"" << a->text() << "\" [" << keys.join(", ") << "]"
        << (a->isEnabled() ? "" : " disabled") << (a->isVisible() ? "" : " hidden")
        << (a->isCheckable() ? (a->isChecked() ? " checked" : " unchecked") : "") << '\n';
    if (const QMenu *m = a->menu())
        for (const QAction *sub : m->actions())
            DumpAction(out, sub, indent + QStringLiteral("  "));
}

class MenuDump : public RunningProgram {};

TEST_F(MenuDump, WritesEveryEntry)
{
    const QString target = qEnvironmentVariable("SCRIVOLANT_MENU_DUMP");
    if (target.isEmpty())
        GTEST_SKIP() << "set SCRIVOLANT_MENU_DUMP to a file name to write the dump";
    start();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream out(&f);
    auto dump = [&](const char *state) {
        out << "== " << state << '\n';
        for (const QAction *a : w->menuBar()->actions())
            DumpAction(out, a, QString());
        for (const QToolBar *bar : w->findChildren<QToolBar *>()) {
            out << "toolbar " << bar->objectName() << '\n';
            for (const QAction *a : bar->actions())
                DumpAction(out, a, QStringLiteral("  "));
        }
    };
    dump("no document");
    w->docs().LoadNewDoc();
    settle();
    dump("one document");
}

} // namespace
