/*
 * Loads Hunspell dictionaries and answers spelling questions for the whole process. SpellChecker
 * wraps one Hunspell object, converts words into the dictionary's own character set and keeps
 * every answer in a per-word cache. Spelling is a single shared object. It finds the dictionaries
 * once per folder list and loads each one when it is first asked for, either at once (Checker) or
 * on a worker thread (Ready). It remembers names that failed to load, and puts the personal list
 * and the ignored words in front of the dictionary's answer. SetFolders clears the loaded, failed
 * and pending state, so a load still running when it is called has its result dropped on arrival.
 */
#include "SpellChecker.h"

#include "AppFolder.h"
#include "FileHelpers.h"
#include "ResStrings.h"

#include <QFile>
#include <QCoreApplication>
#include <QLocale>
#include <QThreadPool>
#include <QStringDecoder>
#include <QStringEncoder>
#include <hunspell.hxx>

// Both files are opened only to find out that they can be read. Hunspell then reads them itself by
// path, so a file that cannot be opened gives nullptr before Hunspell is built.
std::unique_ptr<SpellChecker> SpellChecker::Load(const SpellDictionary &dictionary)
{
    QFile aff(dictionary.aff);
    QFile dic(dictionary.dic);
    if (!aff.open(QIODevice::ReadOnly) || !dic.open(QIODevice::ReadOnly))
        return nullptr;
    std::unique_ptr<SpellChecker> checker(new SpellChecker);
    checker->m_name = dictionary.name;
    checker->m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(dictionary.aff).constData(),
                                                     QFile::encodeName(dictionary.dic).constData());
    const QByteArray encoding = QByteArray::fromStdString(checker->m_hunspell->get_dict_encoding()).trimmed();
    // A dictionary that names no encoding counts as UTF-8. Any other name, for example an ISO 8859
    // set, sends every word through QStringEncoder in encode().
    checker->m_utf8 = encoding.isEmpty() || encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
    return checker;
}

SpellChecker::~SpellChecker() = default;

QByteArray SpellChecker::encode(const QString &word) const
{
    if (m_utf8)
        return word.toUtf8();
    // Older dictionaries are in one of the ISO 8859 sets; a word they cannot spell is kept
    // as UTF-8 and simply not found.
    QStringEncoder enc(m_hunspell->get_dict_encoding().c_str());
    // When Qt does not know the encoding name, the UTF-8 bytes are passed unchanged.
    return enc.isValid() ? QByteArray(enc(word)) : word.toUtf8();
}

bool SpellChecker::Check(const QString &word)
{
    // The cache is keyed on the word as given, before the apostrophe is replaced. So "don’t" and
    // "don't" are two entries that hold the same answer.
    const auto known = m_known.constFind(word);
    if (known != m_known.cend())
        return *known;
    QString plain = word;
    // The typographic apostrophe U+2019 is looked up as the ASCII one, so "don’t" is checked as
    // "don't".
    plain.replace(QChar(0x2019), QLatin1Char('\''));
    const bool ok = m_hunspell->spell(encode(plain).toStdString());
    // Once the cache holds more than 200000 words it is emptied completely rather than trimmed.
    // Later checks fill it again.
    if (m_known.size() > 200000)
        m_known.clear();
    m_known.insert(word, ok);
    return ok;
}

QStringList SpellChecker::Suggest(const QString &word, int max)
{
    QStringList out;
    QStringDecoder dec(m_utf8 ? "UTF-8" : m_hunspell->get_dict_encoding().c_str());
    // Hunspell builds its whole suggestion list first. Only the first `max` entries are converted
    // and returned.
    for (const std::string &s : m_hunspell->suggest(encode(word).toStdString())) {
        if (out.size() >= max)
            break;
        // Each suggestion is decoded from the dictionary's character set; an unknown set name
        // falls back to reading the bytes as UTF-8.
        out << (dec.isValid() ? QString(dec(QByteArray::fromStdString(s))) : QString::fromStdString(s));
    }
    return out;
}

Spelling &Spelling::instance()
{
    // A function-local static, created on first use and shared by every caller.
    static Spelling s;
    return s;
}

void Spelling::SetFolders(const QStringList &folders)
{
    m_folders = folders;
    // Clearing m_searched makes the next Dictionaries() call scan again. Clearing m_loading makes
    // a load still running find no waiters when it finishes, so its callbacks are never called and
    // its checker is freed.
    m_searched = false;
    m_loaded.clear();
    m_failed.clear();
    m_loading.clear();
}

const QList<SpellDictionary> &Spelling::Dictionaries()
{
    if (!m_searched) {
        // An empty folder list means the default search folders.
        m_dictionaries = FindSpellDictionaries(m_folders.isEmpty() ? SpellDictionaryFolders() : m_folders);
        m_searched = true;
    }
    return m_dictionaries;
}

QStringList Spelling::DictionaryNames()
{
    QStringList names;
    for (const SpellDictionary &d : Dictionaries())
        names << d.name;
    return names;
}

QString Spelling::DefaultDictionary()
{
    return DefaultSpellDictionary(DictionaryNames(), InterfaceLanguage(), QLocale::system().name());
}

SpellChecker *Spelling::Checker(const QString &name)
{
    const auto it = m_loaded.find(name);
    if (it != m_loaded.end())
        return it->second.get();
    // A name that failed once is not tried again until SetFolders clears m_failed, so a missing
    // dictionary costs one lookup only.
    if (m_failed.contains(name))
        return nullptr;
    for (const SpellDictionary &d : Dictionaries()) {
        if (d.name != name)
            continue;
        if (auto checker = SpellChecker::Load(d))
            return (m_loaded[name] = std::move(checker)).get();
    }
    m_failed.insert(name);
    return nullptr;
}

bool Spelling::Ready(const QString &name, const std::function<void()> &whenReady)
{
    // Nothing to wait for. A failed name also counts as ready, and Checker then returns nullptr
    // for it.
    if (m_loaded.count(name) || m_failed.contains(name))
        return true;
    const auto pending = m_loading.find(name);
    if (pending != m_loading.end()) {
        // A second request while the same name is loading only queues its callback, so each name
        // is loaded at most once at a time.
        pending->second.push_back(whenReady);
        return false;
    }
    const auto it = std::find_if(Dictionaries().cbegin(), Dictionaries().cend(),
                                 [&](const SpellDictionary &d) { return d.name == name; });
    // A name that is not among the dictionaries, or a process with no application object to post
    // back to, is handled synchronously. Checker records the failure or loads the dictionary, true
    // is returned, and `whenReady` is not called.
    if (it == Dictionaries().cend() || !QCoreApplication::instance()) {
        Checker(name);
        return true;
    }
    m_loading[name].push_back(whenReady);
    const SpellDictionary dictionary = *it;
    // Load runs on a pool thread. The result crosses back to the application object's thread as a
    // raw pointer in a queued call, where it is owned again at once.
    QThreadPool::globalInstance()->start([this, dictionary] {
        SpellChecker *loaded = SpellChecker::Load(dictionary).release();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this, dictionary, loaded] {
            std::unique_ptr<SpellChecker> owned(loaded);
            const auto waiting = m_loading.find(dictionary.name);
            if (waiting == m_loading.end())
                return; // the folders changed meanwhile
            // The callbacks are moved out and the entry erased before any of them runs, so a
            // callback that calls Ready or Checker already sees the finished state.
            const std::vector<std::function<void()>> calls = std::move(waiting->second);
            m_loading.erase(waiting);
            if (!owned)
                m_failed.insert(dictionary.name);
            else if (!m_loaded.count(dictionary.name))
                m_loaded[dictionary.name] = std::move(owned);
            for (const auto &call : calls)
                if (call)
                    call();
        }, Qt::QueuedConnection);
    });
    return false;
}

bool Spelling::IsCorrect(const QString &dictionary, const QString &word)
{
    // The personal list is read from disk only on the first call after start, Reset or
    // AddToPersonal.
    loadPersonal();
    if (m_personal.contains(word) || m_ignored.contains(word))
        return true;
    // A word written with a capital at the start of a sentence is right when the list has it
    // in small letters.
    if (!word.isEmpty() && word.front().isUpper()) {
        // Only the first letter is lowered. "Foo" is accepted when "foo" is on a list; "FOO" would
        // need its own entry.
        const QString lower = word.front().toLower() + word.mid(1);
        if (m_personal.contains(lower) || m_ignored.contains(lower))
            return true;
    }
    SpellChecker *c = Checker(dictionary);
    // With no loaded dictionary every word counts as correct, so nothing gets marked.
    return !c || c->Check(word);
}

QStringList Spelling::Suggest(const QString &dictionary, const QString &word)
{
    SpellChecker *c = Checker(dictionary);
    return c ? c->Suggest(word) : QStringList();
}

QString Spelling::PersonalListPath()
{
    return AppFolderRoot() + QStringLiteral("PersonalDictionary.txt");
}

void Spelling::loadPersonal()
{
    if (m_personalRead)
        return;
    m_personalRead = true;
    // A missing or unreadable file leaves the personal list empty. m_personalRead is still set, so
    // the file is not tried again.
    if (const auto text = ReadWholeFileBytes(PersonalListPath())) {
        for (const QByteArray &line : text->split('\n')) {
            // Lines are trimmed, so a file saved with CR LF line endings reads the same; blank
            // lines are skipped.
            const QString word = QString::fromUtf8(line).trimmed();
            if (!word.isEmpty())
                m_personal.insert(word);
        }
    }
}

bool Spelling::AddToPersonal(const QString &word, QString *error)
{
    // Read again first: another window of the program may have added words meanwhile.
    m_personalRead = false;
    loadPersonal();
    // The word goes into the in-memory set before the write, which is why it counts as right even
    // when the write fails.
    m_personal.insert(word);
    QStringList words(m_personal.begin(), m_personal.end());
    words.sort();
    // The file is rewritten in full, sorted, one word per line, with a final newline.
    return WriteFileAtomic(PersonalListPath(), (words.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), error);
}

void Spelling::Reset()
{
    // Loaded dictionaries and their caches are kept; only the word lists are forgotten.
    m_personalRead = false;
    m_personal.clear();
    m_ignored.clear();
}
