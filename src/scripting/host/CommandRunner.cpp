/*
 * Runs the program's commands by name for scripts. The constructor registers the runner in
 * Services::commands, and the destructor clears that slot only if it still points here. RunCommand
 * resolves a name against the name table and the registered actions and checks whether the command
 * needs a document. It then either hands arguments to runWithArguments or triggers the plain
 * action; each path returns 0 or an error number, with the reason in why.
 */
#include "CommandRunner.h"

#include "CommandNames.h"
#include "CommandRegistration.h"
#include "ControlSearch.h"
#include "EditControl.h"
#include "FileStream.h"
#include "TextCodec.h"
#include "frmProgramming.h"

#include <QAction>
#include <QFileInfo>

namespace {
constexpr int kBadArgument = 5;
constexpr int kNoDocument = 91;
constexpr int kNoMember = 438;

int fail(int number, const QString &text, QString *why)
{
    // why may be null; the number is returned either way, so callers can return fail(...)
    // directly.
    if (why)
        *why = text;
    return number;
}

// Sets the control's search state from a macro's arguments: text and options.
bool searchState(EditControl *c, const QVariantList &args, int optionsAt, QString *why)
{
    CommandNames::SearchOptions o;
    QString bad;
    // Options are read only when an argument exists at optionsAt; without one every option keeps
    // its SearchOptions default.
    if (args.size() > optionsAt && !CommandNames::ParseSearchOptions(args[optionsAt].toString(), &o, &bad)) {
        *why = QStringLiteral("Unknown search option \"%1\"").arg(bad);
        return false;
    }
    // The search text is always the first argument.
    c->FindText = args.value(0).toString();
    c->SearchCaseSensitive = o.matchCase;
    c->SearchWholeWord = o.wholeWord;
    c->SearchRegExp = o.regExp;
    return true;
}

bool encodingNamed(const QString &name, TextEncoding *out)
{
    for (TextEncoding e : AllTextEncodings())
        if (EncodingName(e).compare(name, Qt::CaseInsensitive) == 0) {
            *out = e;
            return true;
        }
    return false;
}
} // namespace

CommandRunner::CommandRunner(FrameService &frame, CommandRegistration &registry, QObject *parent)
    : QObject(parent), m_frame(frame), m_registry(registry)
{
    Services::commands = this;
}

CommandRunner::~CommandRunner()
{
    if (Services::commands == this)
        Services::commands = nullptr;
}

QStringList CommandRunner::CommandNames() const
{
    QStringList names;
    // Action names come first, then table names usable only with arguments. After the case-blind
    // sort, removeDuplicates drops only exact repeats.
    for (const auto &[name, action] : m_registry.NamedActions())
        names << name;
    for (const CommandNames::Entry &e : CommandNames::Table())
        if (e.flags & CommandNames::ArgumentsOnly)
            names << e.name;
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

int CommandRunner::RunCommand(const QString &name, const QVariantList &args, QString *why)
{
    const CommandNames::Entry *entry = CommandNames::Find(name);
    QAction *action = nullptr;
    QString known = entry ? entry->name : QString();
    // A registered action matched regardless of case supplies both the action and the spelling
    // reported back, overriding the table's spelling.
    for (const auto &[n, a] : m_registry.NamedActions())
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            action = a;
            known = n;
            break;
        }
    if (known.isEmpty())
        return fail(kNoMember, QStringLiteral("Unknown command \"%1\"").arg(name), why);
    // Names absent from the table fall back to their category's rule.
    const bool needsDocument = entry ? (entry->flags & CommandNames::NeedsDocument) != 0
                                     : CommandNames::CategoryNeedsDocument(known);
    if (needsDocument && !m_frame.ActiveDocument())
        return fail(kNoDocument, QStringLiteral("The command \"%1\" needs a document").arg(known), why);
    // Arguments, or a table entry usable only with arguments, route to runWithArguments. Its -1
    // means it has no handling for the name, which is reported as error 5.
    if (!args.isEmpty() || (entry && (entry->flags & CommandNames::ArgumentsOnly))) {
        const int result = runWithArguments(known, args, why);
        if (result >= 0)
            return result;
        return fail(kBadArgument, QStringLiteral("The command \"%1\" takes no arguments").arg(known), why);
    }
    // A disabled action, or a name with no action, does nothing and still counts as success.
    if (action && action->isEnabled())
        action->trigger();
    return 0;
}

int CommandRunner::runWithArguments(const QString &name, const QVariantList &args, QString *why)
{
    frmProgramming *d = m_frame.ActiveDocument();
    auto is = [&name](const char *n) { return name == QLatin1String(n); };
    auto need = [&](int count) {
        if (args.size() >= count)
            return true;
        fail(kBadArgument, QStringLiteral("The command \"%1\" needs %2 argument(s)").arg(name).arg(count), why);
        return false;
    };
    // Every argument form here works on the active document; with none, -1 sends the caller to its
    // no-arguments error.
    if (!d)
        return -1;
    EditControl *c = d->txtText;
    if (is("Search.Find") || is("Search.FindNext") || is("Search.FindPrevious")) {
        // need() and searchState() have already filled why, so only the number is returned.
        if (!need(1) || !searchState(c, args, 1, why))
            return kBadArgument;
        if (!RunSearchCommand(c, is("Search.FindPrevious") ? 174 : 176, nullptr, true))
            return fail(kBadArgument, QStringLiteral("The search \"%1\" failed").arg(c->FindText), why);
        return 0;
    }
    if (is("Search.Replace") || is("Search.ReplaceAll")) {
        if (!need(2) || !searchState(c, args, 2, why))
            return kBadArgument;
        c->ReplText = args[1].toString();
        CommandNames::SearchOptions o;
        // The options are parsed a second time just to read inSelection, which picks the
        // replace-all command code.
        CommandNames::ParseSearchOptions(args.value(2).toString(), &o, nullptr);
        if (is("Search.ReplaceAll"))
            return RunSearchCommand(c, o.inSelection ? 172 : 171, nullptr, true) ? 0 : kBadArgument;
        // The next match is found and replaced, as the dialog's Replace does.
        if (RunSearchCommand(c, 176, nullptr, true) && c->SelLength() > 0)
            c->SetSelText(c->ReplText);
        return 0;
    }
    if (is("Search.GoToLine")) {
        bool ok = false;
        const qlonglong line = args.value(0).toLongLong(&ok);
        if (!need(1) || !ok || line < 1)
            return fail(kBadArgument, QStringLiteral("Search.GoToLine needs a line number from 1"), why);
        c->ExecuteCmd(168, int(qMin(line, qlonglong(INT_MAX))) - 1);
        return 0;
    }
    if (is("Edit.InsertText")) {
        if (!need(1))
            return kBadArgument;
        c->SetSelText(args[0].toString());
        return 0;
    }
    if (is("Edit.AddTextToLines")) {
        if (!need(1))
            return kBadArgument;
        d->AddToLine(args[0].toString(), args.value(1).toString());
        return 0;
    }
    if (is("Edit.InsertFileContent")) {
        const QString path = args.value(0).toString();
        const QFileInfo info(path);
        // An empty or missing path, or a folder, fails the isFile test and is reported as error
        // 53.
        if (!need(1) || !info.isFile())
            return fail(53, QStringLiteral("File not found: %1").arg(path), why);
        c->SetSelText(ReadFile(path).value_or(QString()));
        return 0;
    }
    if (is("File.SaveWithEncoding") || is("File.ReopenWithEncoding")) {
        TextEncoding e;
        if (!need(1) || !encodingNamed(args[0].toString(), &e))
            return fail(kBadArgument, QStringLiteral("Unknown encoding \"%1\"").arg(args.value(0).toString()), why);
        if (is("File.SaveWithEncoding"))
            d->SaveWithEncoding(e);
        else
            d->ReopenWithEncoding(e);
        return 0;
    }
    // -1 means the name has no argument form.
    return -1;
}
