/*
 * Checks the template listing against folders built on disk for the test. TemplateCategories turns
 * each subfolder of a base path into a category with a name and a path. TemplateFiles lists the
 * text templates inside one category, each with a caption and a path. DocumentIconKey maps a
 * language caption to an icon key. The last test walks the shipped data folder and counts
 * kCursorMarker in each template it finds.
 */
#include "Templates.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(Templates, CategoriesAreFoldersAndTemplatesAreTheirTextFiles)
{
    const QString base = TestEnv::appDir() + QStringLiteral("tpl/");
    // Leftovers from earlier runs are cleared so that the expected count of two categories holds.
    QDir(base).removeRecursively();
    // A file lying directly in the base folder is not a category, because only folders count.
    TestEnv::writeFile(base + "Loose file.txt", "not offered");
    TestEnv::writeFile(base + "b Web/page.html", "<p>{|}</p>");
    TestEnv::writeFile(base + "b Web/picture.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // The newline in this file name shows as a space in the caption, while the path keeps the real
    // newline.
    TestEnv::writeFile(base + "b Web/line\nbreak.txt", "odd name");
    // Writing a file and then removing it leaves "a Empty" as an existing but empty folder, so the
    // category is listed but yields no templates.
    TestEnv::writeFile(base + "a Empty/.keep-me-not", QByteArray());
    QFile::remove(base + "a Empty/.keep-me-not");
    // A named pipe with a .txt name shows that the kind of file, not only its extension, decides
    // what is listed.
    ASSERT_EQ(mkfifo(QFile::encodeName(base + "b Web/fifo.txt").constData(), 0600), 0);

    const QList<TemplateCategory> cats = TemplateCategories(base);
    ASSERT_EQ(cats.size(), 2);
    // Categories come back sorted by name, hence the a and b prefixes; files are sorted by caption
    // the same way.
    EXPECT_EQ(cats[0].name, "a Empty");
    EXPECT_EQ(cats[1].name, "b Web");
    EXPECT_TRUE(cats[1].path.endsWith(QLatin1String("b Web/")));
    EXPECT_TRUE(TemplateFiles(cats[0].path).isEmpty());

    const QList<TemplateFile> files = TemplateFiles(cats[1].path);
    ASSERT_EQ(files.size(), 2) << "the picture and the pipe are no templates";
    EXPECT_EQ(files[0].caption, "line break.txt");
    EXPECT_TRUE(files[0].path.endsWith(QLatin1String("line\nbreak.txt")));
    EXPECT_EQ(files[1].caption, "page.html");
    // A base folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(TemplateCategories(base + "missing/").isEmpty());
}

TEST(Templates, DocumentIconsByLanguage)
{
    // Matching is case-sensitive, so lowercase "html" falls back to langfile, as do languages
    // without an icon of their own.
    const struct { const char *caption, *key; } cases[] = {
        {"Visual Basic", "BASFile"}, {"C++", "CPPFile"}, {"Pascal", "PASFile"}, {"Java", "JAVFile"},
        {"HTML", "HTMLFile"}, {"XML", "XMLFile"}, {"Perl", "langfile"}, {"html", "langfile"}, {"JavaScript", "langfile"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocumentIconKey(QString::fromUtf8(c.caption)), QString::fromUtf8(c.key)) << c.caption;
    const QStringList names = DocumentTypeNames();
    EXPECT_TRUE(names.contains(QStringLiteral("C++")));
    EXPECT_TRUE(names.contains(QStringLiteral("Visual Basic")));
}

TEST(Templates, ShippedTemplatesEachMarkWhereTypingStarts)
{
    const QString shipped = TestEnv::sourceDir() + QStringLiteral("/data/Templates/");
    int count = 0;
    for (const TemplateCategory &c : TemplateCategories(shipped)) {
        for (const TemplateFile &f : TemplateFiles(c.path)) {
            ++count;
            EXPECT_EQ(TestEnv::readFile(f.path).count(kCursorMarker), 1) << f.path.toStdString();
        }
    }
    // The lower bound catches a walk that finds no templates at all, in which case the loop above
    // would check nothing.
    EXPECT_GE(count, 11);
}
