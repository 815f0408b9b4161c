#pragma once
#include "SpellDictionaries.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class Hunspell;

// One loaded Hunspell dictionary. Answers are kept per word: the visible text is checked again
// after every pause in typing, and most of its words were checked before.
class SpellChecker
{
public:
    // nullptr when the files cannot be read.
    static std::unique_ptr<SpellChecker> Load(const SpellDictionary &dictionary);
    ~SpellChecker();
    QString Name() const { return m_name; }
    bool Check(const QString &word);
    QStringList Suggest(const QString &word, int max = 8);

private:
    SpellChecker() = default;
    QByteArray encode(const QString &word) const;
    QString m_name;
    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8 = true;
    QHash<QString, bool> m_known;
};

// The spelling state of the process: the dictionaries found, the ones loaded, the personal word
// list (a file in the application folder, shared by every language) and the words ignored
// until the program ends.
class Spelling
{
public:
    static Spelling &instance();
    // Looks again in these folders (tests point them at fixtures; the default is
    // SpellDictionaryFolders()). Drops the loaded dictionaries.
    void SetFolders(const QStringList &folders);
    const QList<SpellDictionary> &Dictionaries();
    QStringList DictionaryNames();
    // The dictionary for new documents (interface language, else locale, else the first).
    QString DefaultDictionary();
    // The loaded dictionary, loading it at the first call; nullptr when there is none.
    SpellChecker *Checker(const QString &name);
    // True when the dictionary is loaded (or cannot be). Otherwise starts loading it on a
    // worker thread (a large one takes about half a second) and calls `whenReady` on this
    // thread once it is there.
    bool Ready(const QString &name, const std::function<void()> &whenReady);
    // True when the word is right in that dictionary, on the personal list or ignored.
    bool IsCorrect(const QString &dictionary, const QString &word);
    QStringList Suggest(const QString &dictionary, const QString &word);

    // The personal list: $APPDIR/PersonalDictionary.txt, one word a line (UTF-8).
    static QString PersonalListPath();
    // Adds the word and writes the list (atomically); false, with the reason, when it could
    // not be written (the word then counts as right until the program ends).
    bool AddToPersonal(const QString &word, QString *error = nullptr);
    void Ignore(const QString &word) { m_ignored.insert(word); }
    // Forgets the lists it read (tests; the file is read again when needed).
    void Reset();

private:
    void loadPersonal();
    QStringList m_folders;
    bool m_searched = false;
    QList<SpellDictionary> m_dictionaries;
    std::map<QString, std::unique_ptr<SpellChecker>> m_loaded;
    QSet<QString> m_failed;
    std::map<QString, std::vector<std::function<void()>>> m_loading;
    bool m_personalRead = false;
    QSet<QString> m_personal;
    QSet<QString> m_ignored;
};
