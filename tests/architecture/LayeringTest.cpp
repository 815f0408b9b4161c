/*
 * Runs the include-layer check on the real source tree against the floors in docs/architecture.md.
 * It then runs it on small trees written into temporary folders: one that keeps a fixed table of
 * floors, the same tree with one planted file per case, a cycle of three folders, and tables of
 * floors that cannot be read. Each planted case expects a failing report whose text contains a
 * given fragment.
 */
#include "IncludeLayers.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace IncludeLayers;

namespace {

// A file that cannot be opened reads as empty, and ReadFloors then reports that no table was
// found.
QString ReadText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void Write(const QDir &root, const QString &rel, const QByteArray &text)
{
    // Parent folders are made first, because QFile does not create them; the ASSERT in this void
    // helper returns only from the helper.
    root.mkpath(QFileInfo(root.filePath(rel)).path());
    QFile f(root.filePath(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The header and separator rows do not start with a number and are skipped; panels and help share
// floor 3, so neither may include the other.
const char *kFloors = R"(
| floor | folders | owns |
|---|---|---|
| 0 | `core` | settings |
| 1 | `text` | pure functions |
| 2 | `editor` | the control |
| 3 | `panels`, `help` | siblings |
| 4 | `app` | the frame |
)";

} // namespace

// The real tree keeps the floors that docs/architecture.md states.
TEST(Layering, SourceTreeKeepsTheDocumentedFloors)
{
    const QString docs = ReadText(TestEnv::sourceDir() + "/docs/architecture.md");
    QString error;
    const Floors floors = ReadFloors(docs, &error);
    // The error is printed only when no floor could be read.
    ASSERT_FALSE(floors.isEmpty()) << error.toStdString();
    const Report report = Check(TestEnv::sourceDir() + "/src", floors);
    EXPECT_TRUE(report.ok()) << report.text().toStdString();
}

// A small tree that keeps the floors of kFloors.
static void WriteGoodTree(const QDir &src)
{
    // Every include points strictly down: text to core, editor to text, and app on floor 4 to
    // panels and help on 3 and editor on 2; the angle-bracket include is ignored.
    Write(src, "core/Settings.h", "#pragma once\n");
    Write(src, "text/Lines.h", "#pragma once\n#include \"Settings.h\"\n");
    Write(src, "editor/Control.h", "#pragma once\n#include \"Lines.h\"\n#include <QString>\n");
    Write(src, "panels/Panel.h", "#pragma once\n");
    Write(src, "help/Help.h", "#pragma once\n");
    Write(src, "app/Main.cpp", "#include \"Panel.h\"\n#include \"Help.h\"\n#include \"Control.h\"\n");
}

TEST(Layering, PlantedIncludesAreNamed)
{
    const Floors floors = ReadFloors(kFloors, nullptr);
    {
        // The good tree must pass first, so each planted case fails only because of its one added
        // file.
        QTemporaryDir good;
        WriteGoodTree(QDir(good.path()));
        const Report r = Check(good.path(), floors);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
    }

    struct Case { const char *file; const char *text; const char *expect; };
    const Case cases[] = {
        // an include that climbs a floor
        {"text/Upward.cpp", "#include \"Control.h\"\n", "text/Upward.cpp includes \"Control.h\": text may not use editor"},
        // a sibling on the same floor
        {"help/Sideways.cpp", "  #  include \"Panel.h\"\n", "help may not use panels"},
        // a path in the include still names the header's folder
        {"core/Deep.cpp", "#include \"../text/Lines.h\"\n", "core may not use text"},
        // a folder the floors do not place
        {"plugins/Plugin.cpp", "#include \"Settings.h\"\n", "folder src/plugins has no floor"},
    };
    for (const Case &c : cases) {
        // A fresh folder for each case keeps one planted file from affecting the next.
        QTemporaryDir planted;
        const QDir p(planted.path());
        WriteGoodTree(p);
        Write(p, c.file, c.text);
        const Report r = Check(p.path(), floors);
        EXPECT_FALSE(r.ok()) << c.file;
        EXPECT_TRUE(r.text().contains(c.expect)) << r.text().toStdString();
    }
}

TEST(Layering, CyclesAreNamed)
{
    QTemporaryDir tmp;
    const QDir src(tmp.path());
    // The three includes form core -> text -> editor -> core; two of them also climb a floor, but
    // only the cycle is checked here.
    Write(src, "core/A.h", "#include \"B.h\"\n");
    Write(src, "text/B.h", "#include \"C.h\"\n");
    Write(src, "editor/C.h", "#include \"A.h\"\n");
    const Report r = Check(src.path(), ReadFloors(kFloors, nullptr));
    // Exactly one cycle: the search from core finds it, and the rotations that start at text or
    // editor are not reported.
    ASSERT_EQ(r.cycles.size(), 1) << r.text().toStdString();
    EXPECT_EQ(r.cycles.first(), "core -> text -> editor -> core");
}

TEST(Layering, FloorsThatCannotBeReadSayWhy)
{
    QString error;
    EXPECT_TRUE(ReadFloors("no table here", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // core stands on floors 0 and 1; with an error pointer given, the read ends empty and the
    // message names the folder.
    EXPECT_TRUE(ReadFloors("| 0 | `core` |\n| 1 | `core`, `text` |\n", &error).isEmpty());
    EXPECT_TRUE(error.contains("core"));
}
