#include "Prompts.h"
#include "TestEnv.h"
#include "WaitUntil.h"
#include "WholeNameFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Once the dialog is up, types `typed` (when given) into the focused field and presses Enter,
// as a user does.
void typeIntoDialogWhenShown(const QString &typed, bool *typedIt)
{
    QTimer::singleShot(0, [typed, typedIt] {
        ASSERT_TRUE(WaitUntil([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget())
                                          && qobject_cast<QLineEdit *>(QApplication::focusWidget()); },
                              20000));
        QWidget *field = QApplication::focusWidget();
        if (!typed.isNull()) {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, typed);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        *typedIt = true;
        // A dialog that refused the name stays open: close it so the test can report.
        QTimer::singleShot(2000, [] {
            if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
    });
}
}

TEST(FileDialog, NamesWithQuotesAreTakenWholeWhenTypedOrSuggested)
{
    const QString dir = TestEnv::appDir() + "quotes/";
    const QString quoted = TestEnv::writeFile(dir + "my \"quoted\" file.txt", "q");
    const QString plain = TestEnv::writeFile(dir + "plain.txt", "p");
    DesktopPrompts prompts;
    const struct {
        const char *typed; // nullptr: Enter on what the dialog shows
        bool saving;
        QString suggested;
        QStringList chosen;
    } cases[] = {
        {"my \"quoted\" file.txt", false, dir, {quoted}},
        {"\"plain.txt\"", false, dir, {plain}}, // the dialog's own quoting still works
        {nullptr, true, dir + "My \"Report\".txt", {dir + "My \"Report\".txt"}},
        {"say \"hi\".txt", true, dir, {dir + "say \"hi\".txt"}},
        {"\"new.txt\"", true, dir, {dir + "new.txt"}},
    };
    for (const auto &c : cases) {
        bool typedIt = false;
        typeIntoDialogWhenShown(c.typed ? QString::fromUtf8(c.typed) : QString(), &typedIt);
        const QStringList chosen = c.saving ? QStringList{prompts.saveFile(nullptr, "Save", c.suggested, QString())}
                                            : prompts.openFiles(nullptr, "Open", c.suggested, QString(), true);
        EXPECT_TRUE(typedIt);
        EXPECT_EQ(chosen, c.chosen) << (c.typed ? c.typed : "(suggested)");
    }
}

TEST(FileDialog, WholeTypedNameRules)
{
    const QString dir = TestEnv::appDir() + "quotes2/";
    const QString quoted = TestEnv::writeFile(dir + "a \"b\" c", "x");
    QDir().mkpath(dir + "sub \"d\"");
    const struct { const char *typed; bool saving; std::optional<QString> whole; } cases[] = {
        {"plain", true, std::nullopt},              // no quotes: the dialog decides
        {"a \"b\" c", false, quoted},
        {"a \"b\" c", true, quoted},
        {"\"x\" \"y\"", false, std::nullopt},        // two names to open
        {"x \"y\"", true, dir + "x \"y\""},
        {"\"y\"", true, std::nullopt},               // one name in quotes
        {"sub \"d\"", true, std::nullopt},           // a folder is entered, not saved over
    };
    for (const auto &c : cases)
        EXPECT_EQ(WholeNameFileDialog::WholeTypedName(QString::fromUtf8(c.typed), dir, c.saving), c.whole) << c.typed;
}
