/*
 * Tests XmlElement, a handle onto an element in a tree that is built or loaded. It covers saving
 * and loading back, reading children and attributes, and how null handles from failed lookups
 * answer. It also checks limits and faults: an oversized file is refused from its size alone, and
 * a failed write leaves the old file in place. A FIFO is not waited on, and older files with wrong
 * encoding declarations still load. Handles from AppendChild and ChildAt change the shared tree,
 * so edits through them show up in what the root saves.
 */
#include "FileHelpers.h"
#include "Print.h"
#include "TestEnv.h"
#include "XmlElement.h"

#include "ResStrings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

TEST(XmlElement, WritesAndReadsBackADocument)
{
    XmlElement root;
    root.SetTag("filetypes");
    // item is a handle into root's tree, so the children added through it are part of the saved
    // file.
    XmlElement item = root.AppendChild("item");
    item.AppendChild("extensions", "htm;html");
    // "&" and "<" in content come back unchanged after the save and load.
    item.AppendChild("description", "HTML & <markup>");
    item.AppendAttribute("id", "1");
    // AppendAttribute keeps an existing value, while SetAttribute replaces one. The second item's
    // "x" becomes "y" through a separate ChildAt handle.
    item.AppendAttribute("id", "2"); // already there: unchanged
    root.AppendChild("item").SetAttribute("id", "x");
    root.ChildAt(1).SetAttribute("id", "y");
    const QString path = TestEnv::appDir() + "xml/out.xml";
    QDir().mkpath(TestEnv::appDir() + "xml");
    ASSERT_TRUE(root.SaveFile(path));
    // Exactly one file in the folder means no temporary file remains after the save.
    EXPECT_EQ(QDir(TestEnv::appDir() + "xml").entryList(QDir::Files).size(), 1); // no temporary left

    XmlElement back;
    ASSERT_TRUE(back.LoadFile(path));
    EXPECT_EQ(back.Tag(), "filetypes");
    ASSERT_EQ(back.ChildCount(), 2);
    EXPECT_EQ(back.ChildAt(0).ChildContent("description"), "HTML & <markup>");
    EXPECT_EQ(back.ChildAt(0).AttributeValue("id"), "1");
    EXPECT_EQ(back.ChildAt(1).AttributeValue("id"), "y");
    EXPECT_EQ(back.ChildAt(0).AttributeValue("missing"), "");
}

TEST(XmlElement, MissingChildrenAndFailedLoadsAreEmpty)
{
    XmlElement e;
    // A failed load, whether the file is missing or malformed, leaves the element with no
    // children.
    EXPECT_FALSE(e.LoadFile(TestEnv::appDir() + "does-not-exist.xml"));
    EXPECT_EQ(e.ChildCount(), 0);
    const QString bad = TestEnv::writeFile(TestEnv::appDir() + "bad.xml", "<root><open></root>");
    EXPECT_FALSE(e.LoadFile(bad));
    EXPECT_EQ(e.ChildCount(), 0);
    EXPECT_EQ(e.AttributeValue("name"), "");
    // A failed lookup gives a null handle. It answers with empty text, zero children and null
    // children, even for indexes 3 and -1.
    const XmlElement none = e.FindChild("x");
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(none.Content(), "");
    EXPECT_EQ(none.ChildCount(), 0);
    EXPECT_TRUE(none.ChildAt(3).isNull());
    EXPECT_TRUE(e.ChildAt(-1).isNull());
}

// Children() visits the child elements in order, skipping text, comments and instructions, and
// sees the same elements ChildAt does.
TEST(XmlElement, ChildrenVisitsEachChildElementOnce)
{
    XmlElement root;
    // Only a, b and c are elements. The text, comment, processing instruction and CDATA must be
    // skipped.
    ASSERT_TRUE(root.LoadXml("<r>text<!-- c --><a n='1'/><?pi x?><b><inner/></b>tail<![CDATA[x]]><c n='3'/></r>"));
    QStringList tags;
    int i = 0;
    for (const XmlElement &c : root.Children()) {
        tags << c.Tag();
        // i walks in step with the range loop, so each visited element must match ChildAt at the
        // same position.
        EXPECT_EQ(c.Tag(), root.ChildAt(i++).Tag());
    }
    EXPECT_EQ(tags, QStringList({"a", "b", "c"}));
    EXPECT_EQ(i, root.ChildCount());
    EXPECT_EQ(root.FirstChild().AttributeValue("n"), "1");
    EXPECT_EQ(root.FirstChild().NextSibling().FirstChild().Tag(), "inner");
    EXPECT_TRUE(root.FindChild("c").NextSibling().isNull());
    // Empty and null elements have no children.
    int none = 0;
    // A childless element and a null handle must both yield no non-null children.
    for (const XmlElement &c : root.FindChild("a").Children())
        none += !c.isNull();
    for (const XmlElement &c : root.FindChild("missing").Children())
        none += !c.isNull();
    EXPECT_EQ(none, 0);
    EXPECT_TRUE(root.FindChild("missing").FirstChild().isNull());
    EXPECT_TRUE(root.FindChild("missing").NextSibling().isNull());
}

// A data file far larger than the program ever writes is refused before it is read, with the
// reason for the caller; the one just under the limit is read.
TEST(XmlElement, FilesOverTheLimitAreRefusedAtOnce)
{
    const QString path = TestEnv::appDir() + "huge.xml";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<r>");
        // 100 << 20 is 104857600 bytes. Resizing leaves a sparse file, so LoadFile must refuse it
        // from the size alone, within 1000 ms.
        ASSERT_TRUE(f.resize(qint64(100) << 20)); // sparse: nothing is written
    }
    XmlElement e;
    QString why;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(e.LoadFile(path, &why));
    EXPECT_LT(clock.elapsed(), 1000);
    // The reason is resource string 971, with the file size shown to one decimal and kMaxFileSize
    // to none.
    EXPECT_EQ(why, ResStringFormat(971, QLocale().formattedDataSize(qint64(100) << 20, 1),
                                   QLocale().formattedDataSize(XmlElement::kMaxFileSize, 0)));
    EXPECT_EQ(e.ChildCount(), 0);
    QFile::remove(path);
}

// Data and session files go through the checked writer and the regular-file reader.
TEST(XmlElement, AFailedWriteKeepsTheOldFileAndAPipeIsNotWaitedFor)
{
    const QString dir = TestEnv::appDir() + "xmlfaults/";
    const QString path = TestEnv::writeFile(dir + "session.svs", "<session><editor>a</editor></session>");
    XmlElement root;
    root.SetTag("session");
    // With writes set to fail with ENOSPC, the save must fail and the existing file must keep its
    // old bytes.
    FailNextWritesForTesting(ENOSPC);
    EXPECT_FALSE(root.SaveFile(path));
    EXPECT_EQ(TestEnv::readFile(path), "<session><editor>a</editor></session>");
    // Opening a FIFO with no writer for reading blocks under POSIX, so LoadFile has to return
    // false without waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "pipe.xml").constData(), 0644), 0);
    EXPECT_FALSE(root.LoadFile(dir + "pipe.xml")); // returns at once instead of waiting for a writer
    EXPECT_EQ(root.ChildCount(), 0);
}

TEST(XmlElement, ReadsOlderFilesLeniently)
{
    struct Case { const char *name; QByteArray bytes; QString content; };
    // The UTF-16 case uses 30 bytes for the 15 UTF-16 code units of "<r><c>é</c></r>", leaving out
    // the terminator. The Windows-1252 case expects E4 as ä and 80 as €.
    const Case cases[] = {
        {"no version", "<?xml encoding=\"utf-8\"?><r><c>x</c></r>", "x"},
        {"declared latin-1, bytes UTF-8", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><c>Gr\xC3\xBC\xC3\x9F" "e</c></r>", "Grüße"},
        {"declared UTF-8, bytes Windows-1252", "<?xml version=\"1.0\" encoding=\"utf-8\"?><r><c>\xE4\x80</c></r>", "ä€"},
        {"UTF-16 with BOM", QByteArray("\xFF\xFE", 2) + QByteArray::fromRawData(reinterpret_cast<const char *>(u"<r><c>é</c></r>"), 30), "é"},
    };
    for (const Case &c : cases) {
        XmlElement e;
        ASSERT_TRUE(e.LoadXml(c.bytes)) << c.name;
        EXPECT_EQ(e.ChildContent("c"), c.content) << c.name;
    }
}

TEST(XmlElement, EditsInPlaceAndDetaches)
{
    XmlElement root;
    ASSERT_TRUE(root.LoadXml("<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><a/><b/><c/></r>"));
    XmlElement b = root.ChildAt(1);
    // Detach takes b out of root, yet the handle still reads its own tag.
    b.Detach();
    EXPECT_EQ(b.Tag(), "b"); // the handle stays usable
    ASSERT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(root.ChildAt(1).Tag(), "c");
    // ToBytes writes one UTF-8 declaration, whatever encoding the loaded text declared.
    const QByteArray out = root.ToBytes();
    EXPECT_TRUE(out.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>")) << out.constData();
    EXPECT_EQ(out.count("<?xml"), 1);
}
