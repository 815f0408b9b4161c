// The shipped manual: every topic the program opens exists in both languages, every link
// inside it resolves, the contents name existing pages, and the tips, services and reference
// entries are there.
#include "AppFolder.h"
#include "HelpContents.h"
#include "HelpFolder.h"
#include "ReferenceHelp.h"
#include "StartPageData.h"
#include "TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {
const QStringList kLanguages = {QStringLiteral("English"), QStringLiteral("Deutsch")};

// Topic ids the program opens by name, and those it names in its sources.
QSet<QString> programTopics()
{
    // Seeded topics must have pages even if the source scan below finds none of them; the scan
    // only adds to this set.
    QSet<QString> topics = {"Scrivolant-main", "WelcomePage", "troubleshooting",
                            "dialogue-locate-find", "dialogue-locate-replace", "dialogue-locate-goto",
                            "dialogue-options", "dialogue-options-general", "dialogue-options-coloursandfonts",
                            "dialogue-options-editor", "dialogue-options-language", "dialogue-options-extprogs"};
    static const QRegularExpression literal(QStringLiteral(R"re("((?:dialogue-[a-z-]+)|(?:[A-Za-z-]+))"\s*\)?\s*[,)]?)re"));
    // Captures the first string argument of ShowHelpTopic, bare or wrapped in QStringLiteral:
    // ShowHelpTopic(QStringLiteral("dialogue-options") yields dialogue-options.
    static const QRegularExpression call(QStringLiteral(R"re(ShowHelpTopic\(\s*(?:QStringLiteral\()?"([^"]+)")re"));
    // Any quoted string of the form "dialogue-..." anywhere in the sources counts as a topic as
    // well, even outside a ShowHelpTopic call.
    static const QRegularExpression dialogue(QStringLiteral(R"re("(dialogue-[a-z-]+)")re"));
    // Walks the src tree recursively and reads only .cpp and .h files.
    QDirIterator it(TestEnv::sourceDir() + "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // Unreadable files are skipped, so topics named only there are not collected.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(f.readAll());
        // Repeated ids collapse because topics is a set.
        for (const auto &m : call.globalMatch(source))
            topics.insert(m.captured(1));
        for (const auto &m : dialogue.globalMatch(source))
            topics.insert(m.captured(1));
    }
    Q_UNUSED(literal);
    return topics;
}

QStringList pages(const QString &folder)
{
    // Returns bare file names sorted by name, so lists from two folders compare equal exactly when
    // the same pages exist in both.
    return QDir(folder).entryList({"*.html"}, QDir::Files, QDir::Name);
}
} // namespace

TEST(Manual, EveryTopicTheProgramOpensExistsInBothLanguages)
{
    const QSet<QString> topics = programTopics();
    for (const QString &language : kLanguages) {
        const QString folder = HelpFolder::ForLanguage(language);
        for (const QString &topic : topics) {
            // TopicPath gives an optional; an empty one stops the test at once, while a missing
            // file only records a failure and the loops go on.
            const auto page = HelpFolder::TopicPath(folder, topic);
            ASSERT_TRUE(page.has_value()) << topic.toStdString();
            EXPECT_TRUE(QFile::exists(*page)) << language.toStdString() << ": no page for " << topic.toStdString();
        }
    }
}

TEST(Manual, BothLanguagesHaveTheSamePagesAndContents)
{
    const QStringList english = pages(HelpFolder::ForLanguage("English"));
    // The lower bound keeps an empty or cut-down manual from passing the equality check below.
    EXPECT_GE(english.size(), 30);
    // The comparison is order-sensitive, but both lists come sorted by name, so it checks that
    // both languages ship the same file names.
    EXPECT_EQ(english, pages(HelpFolder::ForLanguage("Deutsch")));
    for (const QString &language : kLanguages) {
        const QString folder = HelpFolder::ForLanguage(language);
        // The folder is joined directly to file names, so ForLanguage must return a path ending in
        // a separator.
        const QList<HelpSection> sections = ReadHelpContents(folder + "Help.xml");
        EXPECT_GE(sections.size(), 10) << language.toStdString();
        QSet<QString> listed;
        for (const HelpSection &s : sections) {
            // Section homepages must exist but are not added to listed, so a page that is only a
            // homepage still fails the reachability check below.
            EXPECT_TRUE(QFile::exists(folder + s.homepage + ".html")) << language.toStdString() << ": " << s.homepage.toStdString();
            for (const HelpEntry &e : s.entries) {
                EXPECT_TRUE(QFile::exists(folder + e.topic + ".html")) << language.toStdString() << ": " << e.topic.toStdString();
                listed.insert(e.topic);
            }
        }
        // Every page can be reached from the contents.
        for (const QString &page : pages(folder)) {
            // chopped(5) drops ".html": "troubleshooting.html" becomes "troubleshooting".
            const QString topic = page.chopped(5);
            // Scrivolant-main is the one page exempt from having to appear as an entry.
            EXPECT_TRUE(listed.contains(topic) || topic == "Scrivolant-main")
                << language.toStdString() << ": " << page.toStdString() << " is not in Help.xml";
        }
        EXPECT_TRUE(QFile::exists(folder + "main.css"));
    }
}

TEST(Manual, EveryLinkInsideTheManualResolves)
{
    // Captures each double-quoted href or src value.
    static const QRegularExpression ref(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"));
    for (const QString &language : kLanguages) {
        const QString folder = HelpFolder::ForLanguage(language);
        for (const QString &page : pages(folder)) {
            QFile f(folder + page);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            const QString html = QString::fromUtf8(bytes);
            // Decoding and re-encoding gives back the same bytes only for valid UTF-8; invalid
            // bytes turn into replacement characters and the comparison fails.
            EXPECT_EQ(html.toUtf8(), bytes) << page.toStdString() << " is not UTF-8";
            EXPECT_TRUE(html.contains("<title>") && html.contains("main.css")) << page.toStdString();
            for (const auto &m : ref.globalMatch(html)) {
                QString target = m.captured(1);
                const std::string where = language.toStdString() + "/" + page.toStdString() + " -> " + target.toStdString();
                // External web links are not checked.
                if (target.startsWith("https://") || target.startsWith("http://"))
                    continue;
                if (target.startsWith("kx-help://")) {
                    const QString topic = target.mid(10).chopped(1);
                    EXPECT_TRUE(target.endsWith('/') && QFile::exists(folder + topic + ".html")) << where;
                    continue;
                }
                // Drops any fragment: "page.html#part" becomes "page.html", and a bare "#part"
                // becomes empty and fails the next check.
                target = target.section('#', 0, 0);
                // Local targets must be plain file names in the same folder, with no subfolder and
                // no scheme.
                EXPECT_FALSE(target.isEmpty() || target.contains('/') || target.contains(':')) << where;
                EXPECT_TRUE(QFile::exists(folder + target)) << where;
            }
        }
    }
}

TEST(Manual, TipsServicesAndReferenceEntriesAreShipped)
{
    for (const QString &language : kLanguages) {
        const auto tips = StartPageData::LoadTips(HelpFolder::ForLanguage(language) + "Tips.txt");
        ASSERT_TRUE(tips.has_value()) << language.toStdString();
        EXPECT_GE(tips->size(), 30) << language.toStdString();
        // Building a set removes repeats, so a smaller set means some tip occurs twice.
        EXPECT_EQ(QSet<QString>(tips->begin(), tips->end()).size(), tips->size()) << "a tip twice";
    }
    const auto services = StartPageData::ReadWebServices(AppFolderRoot() + "user.xml");
    EXPECT_GE(services.size(), 6);
    for (const auto &s : services) {
        // Each service needs an https address containing the $s$ placeholder that WebServiceUrl
        // fills with the search term.
        EXPECT_TRUE(s.url.startsWith("https://")) << s.url.toStdString();
        EXPECT_TRUE(s.url.contains("$s$")) << s.url.toStdString();
    }
    const struct { const char *language; const char *word; } lookups[] = {
        {"C++", "class"}, {"C++", "for"}, {"C", "struct"}, {"Python", "def"}, {"Python", "with"},
        {"JavaScript", "const"}, {"JavaScript", "async"}, {"CSS", "margin"}, {"CSS", "media"},
        {"SQL", "SELECT"}, {"SQL", "select"}, {"HTML", "a"}, {"Visual Basic", "Dim"},
    };
    for (const auto &l : lookups) {
        // Lookups are case-sensitive, so SQL needs separate entries for "SELECT" and "select".
        const auto entry = ReferenceHelp::Find(*ReferenceHelp::DefinitionPath(l.language), l.word);
        ASSERT_TRUE(entry.has_value()) << l.language << " " << l.word;
        EXPECT_FALSE(entry->title.isEmpty() || entry->explanation.isEmpty() || entry->syntax.isEmpty());
    }
}
