/*
 * Tests saving the open documents and browser pages to a session file and restoring them. It
 * covers files cut short, the current entry, folded blocks and split views, including older or
 * damaged entries. SaveSession takes the active entry apart from the others. RestoreSession
 * reports only editor paths, each with a current flag, while RestoreSessionEntries reports every
 * entry with its folds and split.
 */
#include "SessionSaving.h"
#include "TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

// A session file cut off at any byte still reopens every document whose entry is complete.
TEST(SessionSaving, CutSessionFileRestoresItsCompleteEntries)
{
    const QString path = TestEnv::appDir() + "Sessions/Cut.svs";
    // The '&' and '<' in this path are markup characters and must come back unchanged from the
    // file.
    const SessionSaving::Entry active{SessionSaving::Entry::Editor, "/d/first & <one>.txt"};
    const QList<SessionSaving::Entry> others{{SessionSaving::Entry::Browser, "https://example.org/"},
                                             {SessionSaving::Entry::Editor, ""},
                                             {SessionSaving::Entry::Editor, "/d/second.txt"},
                                             {SessionSaving::Entry::Editor, "/d/third.txt"}};
    ASSERT_TRUE(SessionSaving::SaveSession(&active, others, path));
    const QByteArray whole = TestEnv::readFile(path);
    const QStringList all{"/d/first & <one>.txt", "/d/second.txt", "/d/third.txt"};
    // Each end closes one wanted entry. The active entry is expected first, so the file's first
    // "</editor>" closes it, and the other two are recognised by their own paths.
    const QByteArray ends[] = {"</editor>", "/d/second.txt</editor>", "/d/third.txt</editor>"};
    // k runs up to the full size, so the whole file is checked as well as every cut.
    for (qsizetype k = 0; k <= whole.size(); ++k) {
        TestEnv::writeFile(path, whole.left(k));
        QStringList opened;
        SessionSaving::RestoreSession(path, [&](const QString &p, bool) {
            if (!p.isEmpty())
                opened << p;
        });
        // For example, a cut just after "/d/second.txt</editor>" contains the first two ends, so
        // complete is 2 and only the first two paths may have opened.
        int complete = 0;
        for (const QByteArray &end : ends)
            complete += whole.left(k).contains(end) ? 1 : 0;
        EXPECT_EQ(opened, all.mid(0, complete)) << "cut at " << k;
    }
}

// The entry written as the active one comes back marked current, wherever it stands.
TEST(SessionSaving, RestoreTellsWhichEntryWasCurrent)
{
    const QString path = TestEnv::appDir() + "Sessions/current.svs";
    // RestoreSession skips the browser entry, so only the three editor paths are reported, and
    // only the one with current="true" is flagged.
    TestEnv::writeFile(path, "<session><editor>/d/a.txt</editor><browser>http://x</browser>"
                             "<editor current=\"true\">/d/b.txt</editor><editor>/d/c.txt</editor></session>");
    QStringList current, all;
    SessionSaving::RestoreSession(path, [&](const QString &p, bool isCurrent) {
        all << p;
        if (isCurrent)
            current << p;
    });
    EXPECT_EQ(all, QStringList({"/d/a.txt", "/d/b.txt", "/d/c.txt"}));
    EXPECT_EQ(current, QStringList({"/d/b.txt"}));
}

// A document's folded blocks come back with it; entries written before folding existed (no
// "folds") and broken lists open the document without folds.
TEST(SessionSaving, FoldedBlocksRoundTrip)
{
    const QString path = TestEnv::appDir() + "Sessions/folds.svs";
    // The active entry carries three fold numbers, and the others carry none.
    const SessionSaving::Entry active{SessionSaving::Entry::Editor, "/d/a.c", {3, 10, 42}};
    const QList<SessionSaving::Entry> others{{SessionSaving::Entry::Editor, "/d/b.c", {}},
                                             {SessionSaving::Entry::Browser, "http://x", {}}};
    ASSERT_TRUE(SessionSaving::SaveSession(&active, others, path));
    QList<QList<int>> folds;
    QStringList opened;
    SessionSaving::RestoreSessionEntries(path, [&](const SessionSaving::Entry &e, bool) {
        opened << e.value;
        folds << e.folds;
    });
    EXPECT_EQ(opened, (QStringList{"/d/a.c", "/d/b.c", "http://x"}));
    EXPECT_EQ(folds, (QList<QList<int>>{{3, 10, 42}, {}, {}}));

    // The first entry has no folds attribute and gets an empty list. In "2,x,-1,7" the text and
    // the negative number are dropped and 2 and 7 are kept.
    TestEnv::writeFile(path, "<session><editor current=\"true\">/d/old.c</editor>"
                             "<editor folds=\"2,x,-1,7\">/d/odd.c</editor></session>");
    folds.clear();
    SessionSaving::RestoreSessionEntries(path, [&](const SessionSaving::Entry &e, bool) { folds << e.folds; });
    EXPECT_EQ(folds, (QList<QList<int>>{{}, {2, 7}}));
}

// A split document keeps where its second view is, its top line and its caret; entries without
// a split (older files) and damaged values open with one view or with the numbers at 0.
TEST(SessionSaving, SplitViewRoundTrip)
{
    using Split = SessionSaving::SplitView;
    const QString path = TestEnv::appDir() + "Sessions/split.svs";
    // A split is a placement (Beside or Below) followed by three numbers. The last entry leaves
    // its split at the default, which means no second view.
    const SessionSaving::Entry active{SessionSaving::Entry::Editor, "/d/a.c", {4}, {Split::Beside, 120, 130, 7}};
    const QList<SessionSaving::Entry> others{{SessionSaving::Entry::Editor, "/d/b.c", {}, {Split::Below, 0, 2, 0}},
                                             {SessionSaving::Entry::Editor, "/d/c.c"}};
    ASSERT_TRUE(SessionSaving::SaveSession(&active, others, path));
    QList<Split> splits;
    QList<QList<int>> folds;
    SessionSaving::RestoreSessionEntries(path, [&](const SessionSaving::Entry &e, bool) {
        splits << e.split;
        folds << e.folds;
    });
    EXPECT_EQ(splits, (QList<Split>{{Split::Beside, 120, 130, 7}, {Split::Below, 0, 2, 0}, {}}));
    EXPECT_EQ(folds, (QList<QList<int>>{{4}, {}, {}}));
    // Only the two entries with a placement write split attributes, so "split=" appears exactly
    // twice.
    EXPECT_EQ(TestEnv::readFile(path).count("split="), 2) << "an entry without a split has no attributes";

    // An unknown placement gives no split at all, even with splittop present. A negative splittop
    // or a non-number in splitcaret becomes 0; for example, "x,9" gives the last two numbers as 0
    // and 9. A bare "beside" gives all three numbers as 0.
    TestEnv::writeFile(path, "<session><editor current=\"true\" folds=\"1\">/d/old.c</editor>"
                             "<editor split=\"diagonal\" splittop=\"5\">/d/odd.c</editor>"
                             "<editor split=\"below\" splittop=\"-3\" splitcaret=\"x,9\">/d/bad.c</editor>"
                             "<editor split=\"beside\">/d/bare.c</editor></session>");
    splits.clear();
    QStringList opened;
    SessionSaving::RestoreSessionEntries(path, [&](const SessionSaving::Entry &e, bool) {
        opened << e.value;
        splits << e.split;
    });
    EXPECT_EQ(opened, (QStringList{"/d/old.c", "/d/odd.c", "/d/bad.c", "/d/bare.c"}));
    EXPECT_EQ(splits, (QList<Split>{{}, {}, {Split::Below, 0, 0, 9}, {Split::Beside, 0, 0, 0}}));
}
