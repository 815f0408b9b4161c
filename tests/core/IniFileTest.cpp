#include "IniFile.h"
#include "TestEnv.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {
// Texts that need every kind of escaping the INI form has.
const QString kAwkward[] = {
    "plain",
    "/home/u/a, b=c.txt",
    "semi;colon",
    " leading and trailing ",
    "quote \" and back\\slash",
    "@starts with at",
    "@@two",
    "line\nbreak\tand tab\r",
    QString::fromUtf8("Größe – 日本 😀"),
    QString("\x01") + "1f after a control character",
    "",
    "15,000",
};
const char *kSections[] = {"Konfig", "Start Daten", "RecentFiles", "odd section %", "General"};
}

// What this reader and writer make of a store must be what QSettings makes of it, both ways:
// files of earlier versions stay readable, and a store written here can be read by them.
TEST(IniFile, ReadsAndWritesWhatQSettingsWritesAndReads)
{
    const QString byQt = TestEnv::appDir() + "ini/qt.ini";
    {
        QSettings s(byQt, QSettings::IniFormat);
        for (const char *section : kSections)
            for (int i = 0; i < int(std::size(kAwkward)); ++i)
                s.setValue(QString(section) + "/Key " + QString::number(i), kAwkward[i]);
        s.sync();
        ASSERT_EQ(s.status(), QSettings::NoError);
    }
    const IniFile read = IniFile::Parse(TestEnv::readFile(byQt));
    IniFile written = IniFile::Parse("; written here\n");
    for (const char *section : kSections)
        for (int i = 0; i < int(std::size(kAwkward)); ++i) {
            const QString key = "Key " + QString::number(i);
            EXPECT_EQ(read.Value(section, key), kAwkward[i]) << section << " " << i;
            written.SetValue(section, key, kAwkward[i]);
        }
    const QString byUs = TestEnv::writeFile(TestEnv::appDir() + "ini/ours.ini", written.ToBytes());
    QSettings back(byUs, QSettings::IniFormat);
    for (const char *section : kSections)
        for (int i = 0; i < int(std::size(kAwkward)); ++i)
            EXPECT_EQ(back.value(QString(section) + "/Key " + QString::number(i)).toString(), kAwkward[i])
                << section << " " << i;
    EXPECT_EQ(back.status(), QSettings::NoError);
}

TEST(IniFile, ChangingOneKeyLeavesEveryOtherLineAsItWas)
{
    const QByteArray original = "; my notes\r\n"
                                "[Konfig]\r\n"
                                "Language=Deutsch ; chosen by hand\r\n"
                                "Pfad=/home/u/\r\n"
                                "\r\n"
                                "[Settings]\r\n"
                                "MainWidth=15000\r\n";
    IniFile ini = IniFile::Parse(original);
    EXPECT_EQ(ini.Value("Konfig", "Language"), "Deutsch");
    ini.SetValue("Konfig", "Pfad", "/srv/");
    ini.SetValue("Konfig", "New", "1");
    ini.SetValue("Start Daten", "Anzahl Starts", "2");
    EXPECT_EQ(ini.ToBytes(), "; my notes\r\n"
                             "[Konfig]\r\n"
                             "Language=Deutsch ; chosen by hand\r\n"
                             "Pfad=/srv/\r\n"
                             "New=1\r\n"
                             "\r\n"
                             "[Settings]\r\n"
                             "MainWidth=15000\r\n"
                             "\r\n"
                             "[Start%20Daten]\r\n"
                             "Anzahl%20Starts=2\r\n");
    // A key written twice counts once, the later one; setting it keeps only that one.
    IniFile twice = IniFile::Parse("[A]\nk=1\n[A]\nk=2\n");
    EXPECT_EQ(twice.Value("A", "k"), "2");
    twice.SetValue("A", "k", "3");
    EXPECT_EQ(twice.ToBytes(), "[A]\n[A]\nk=3\n");
    EXPECT_EQ(IniFile::Parse("[A]\nk=@Invalid()\n").Value("A", "k"), std::nullopt);
    // Written by hand as a list: the items joined, as the store always gave them.
    EXPECT_EQ(IniFile::Parse("[A]\nk = a,  b ,c\n").Value("A", "k"), "a,b,c");
    EXPECT_EQ(IniFile::Parse("\xEF\xBB\xBF[A]\nk=v").Value("A", "k"), "v");
}
