/*
 * Implements the members a script calls on its command object. Each member first calls alive(),
 * which compares the host generation captured at construction with the current one and raises
 * error 287 once the run has been reset. Members that touch text go through document(), which
 * fetches the active document, raises 91 when there is none and asks the host to group the run's
 * edits for undo. Integer arguments pass through toInteger, and file, form, window and web
 * requests are forwarded to the host and its services.
 */
#include "Befehle.h"
#include "ResStrings.h"
#include "Engine.h"
#include "ScriptForm.h"
#include "ScriptHost.h"
#include "ScriptServices.h"
#include "Services.h"
#include "WindowHandle.h"

#include "Download.h"
#include "EditControl.h"
#include "FileStream.h"
#include "ResStrings.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTime>
#include <QTimer>
#include <cmath>

namespace {
constexpr int kOverflow = 6;
constexpr int kFileAccess = 75;
constexpr int kNoDocument = 91; // "Object variable not set": there is no active document
constexpr int kStopped = 287;

void raiseNoDocument()
{
    vbs::Engine::raiseError(kNoDocument, ResStringOrBuiltIn(888));
}

// Integer arguments are 16-bit: rounded as the language converts, out of range is an overflow.
bool toInteger(const QVariant &v, int *out)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // An empty or null argument is not an error: it converts as 0.
    if (!ok && v.isValid() && !v.isNull()) {
        vbs::Engine::raiseError(13);
        return false;
    }
    const double r = std::nearbyint(d); // banker's rounding, as the language does
    // The range is the 16-bit one: 32767.4 rounds to 32767 and passes, while 32767.5 rounds to
    // 32768 and overflows.
    if (r < -32768 || r > 32767) {
        vbs::Engine::raiseError(kOverflow);
        return false;
    }
    *out = int(r);
    return true;
}

// Seconds since local midnight with milliseconds, so the value restarts at 0 each day.
double secondsOfDay() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }
} // namespace

// The generation is taken once here and alive() compares against it, so this object acts only for
// the run it was made for.
Befehle::Befehle(ScriptHost *host) : QObject(host), m_host(host), m_generation(host->generation())
{
    setObjectName(QStringLiteral("Befehle"));
}

bool Befehle::alive() const
{
    if (m_host->generation() == m_generation)
        return true;
    vbs::Engine::raiseError(kStopped, QStringLiteral("The script was stopped"));
    return false;
}

frmProgramming *Befehle::document()
{
    if (!alive())
        return nullptr;
    frmProgramming *d = m_host->services()->ScriptActiveDocument();
    if (!d)
        raiseNoDocument();
    m_host->groupUndo(d);
    return d;
}

void Befehle::Wait(const QVariant &seconds)
{
    int s = 0;
    if (!alive() || !toInteger(seconds, &s))
        return;
    // The start is rounded to a whole second, so the pause can be shorter or longer than s. Wait 1
    // begun at 10.4 s ends after 11.0 s, while begun at 10.6 s it ends after 12.0 s.
    const double start = std::round(secondsOfDay());
    QEventLoop loop;
    while (m_host->generation() == m_generation) {
        double elapsed = secondsOfDay() - start;
        // Crossing midnight makes the difference hugely negative, and adding a day repairs it:
        // start 86399 and now 1 give -86398 + 86400 = 2.
        if (elapsed < -43200) // past midnight
            elapsed += 86400;
        if (elapsed > s)
            return;
        // Each pass runs the event loop for about 10 ms, so the window keeps responding and Stop
        // can change the generation.
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    alive(); // reset during the pause: the paused run ends here
}

void Befehle::SetText(const QString &text)
{
    if (frmProgramming *d = document()) {
        // The begin/end pair makes the whole replacement one undo step.
        d->txtText->beginUndoAction();
        d->txtText->SetText(text);
        d->txtText->endUndoAction();
    }
}

QString Befehle::GetText()
{
    frmProgramming *d = document();
    return d ? d->txtText->Text() : QString();
}

void Befehle::SetSelText(const QString &text)
{
    frmProgramming *d = document();
    if (!d)
        return;
    // Replaced as a target, without scrolling the caret into view on every call: that lays out
    // the caret line each time, which makes many small insertions into one line quadratic. The
    // host scrolls once when the run ends.
    EditControl *e = d->txtText;
    const long start = e->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = e->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const QByteArray bytes = text.toUtf8();
    e->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, start, end);
    e->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, bytes.size(), bytes.constData());
    // The caret lands right after the inserted text; the text's UTF-8 byte count is its length in
    // the control's positions.
    e->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, start + long(bytes.size()));
}

QString Befehle::GetSelText()
{
    frmProgramming *d = document();
    return d ? d->txtText->SelText() : QString();
}

QString Befehle::ReadInFile(const QString &path)
{
    if (!alive())
        return QString();
    // Only regular files of a sane size: a device or a folder reads as nothing.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxReadSize)
        return QString();
    // A failed read also yields an empty string rather than an error.
    return ReadFile(path).value_or(QString());
}

void Befehle::WriteToFile(const QString &path, const QString &text)
{
    if (!alive())
        return;
    QString error;
    // The reason WriteTextFile reports is appended to the error message.
    if (!WriteTextFile(path, text, &error))
        vbs::Engine::raiseError(kFileAccess, QStringLiteral("Path/File access error: ") + error);
}

void Befehle::load(int kind, const QVariant &index, const QString &caption, const QString &procedure)
{
    int i = 0;
    if (!alive() || !toInteger(index, &i))
        return;
    int error = 0;
    // The form reports its own error number, which is raised together with ScriptForm's text for
    // it.
    if (!m_host->scriptForm()->Load(ScriptForm::Kind(kind), i, caption, procedure, &error))
        vbs::Engine::raiseError(error, ScriptForm::ErrorText(error));
}

// Every Load member goes through load(). Buttons, text boxes, edit boxes, combo boxes and list
// boxes take no caption, so an empty one is passed.
void Befehle::LoadButton(const QVariant &i, const QString &p) { load(ScriptForm::kButton, i, QString(), p); }
void Befehle::LoadLabel(const QVariant &i, const QString &c, const QString &p) { load(ScriptForm::kLabel, i, c, p); }
void Befehle::LoadTextbox(const QVariant &i, const QString &p) { load(ScriptForm::kTextBox, i, QString(), p); }
void Befehle::LoadEditbox(const QVariant &i, const QString &p) { load(ScriptForm::kEditBox, i, QString(), p); }
void Befehle::LoadCombobox(const QVariant &i, const QString &p) { load(ScriptForm::kComboBox, i, QString(), p); }
void Befehle::LoadListbox(const QVariant &i, const QString &p) { load(ScriptForm::kListBox, i, QString(), p); }

QVariant Befehle::GetWindowCount()
{
    if (!alive())
        return QVariant();
    return QVariant(m_host->services()->ScriptDocumentCount());
}

QVariant Befehle::WindowCount() { return GetWindowCount(); }

QVariant Befehle::GetFilename()
{
    frmProgramming *d = document();
    return d ? QVariant(d->CurFilename()) : QVariant();
}

void Befehle::NewDoc(const QString &language, const QString &defaultText)
{
    if (!alive())
        return;
    frmProgramming *d = m_host->services()->ScriptNewDocument(language);
    if (d && !defaultText.isEmpty())
        d->txtText->SetText(defaultText);
}

void Befehle::OpenDoc(const QString &fileName)
{
    if (alive())
        m_host->services()->ScriptOpenDocument(fileName);
}

QVariant Befehle::CloseCurrent()
{
    if (!alive())
        return QVariant();
    // With no active child this raises 91; in every case the script receives an empty value.
    if (!m_host->services()->ScriptActiveChild())
        raiseNoDocument();
    else
        m_host->services()->ScriptCloseActiveChild();
    return QVariant();
}

QVariant Befehle::CurrentFilehWnd()
{
    if (!alive())
        return QVariant();
    QWidget *child = m_host->services()->ScriptActiveChild();
    if (!child) {
        raiseNoDocument();
        return QVariant();
    }
    return WindowHandle(child);
}

QVariant Befehle::MainhWnd()
{
    if (!alive())
        return QVariant();
    return WindowHandle(m_host->services()->ScriptMainWindow());
}

void Befehle::Beep()
{
    if (alive())
        QApplication::beep();
}

void Befehle::Hourglass()
{
    if (alive())
        m_host->showHourglass();
}

void Befehle::ShowTipBox(const QString &text, const QString &headline)
{
    if (alive())
        m_host->services()->ScriptShowTip(headline, text);
}

QString Befehle::GetWebFileContents(const QVariant &url)
{
    if (!alive())
        return QString();
    const QString u = url.toString();
    // Only web addresses: a script must not read local files through this member.
    if (!u.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !u.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        vbs::Engine::raiseError(kFileAccess, ResStringFormat(973, u, ResString(974)));
        return QString();
    }
    // The window goes on meanwhile, so Stop (or a newer run) ends the wait.
    const FetchedText fetched = FetchText(u, m_host->webTimeoutMs, m_host->webLimitBytes,
                                          [this] { return m_host->generation() == m_generation; });
    // Checked again after the fetch, so a run stopped during the wait raises the stop error
    // instead of a fetch error.
    if (!alive())
        return QString();
    if (!fetched.ok)
        vbs::Engine::raiseError(kFileAccess, ResStringFormat(973, u, fetched.why));
    // On a failed fetch the error is raised, and whatever text FetchText returned is still passed
    // back.
    return fetched.text;
}

QString Befehle::GetInterfaceLanguage()
{
    return alive() ? InterfaceLanguage() : QString();
}

QVariant Befehle::FindInFiles(const QString &folder, const QString &pattern, const QString &filePatterns,
                              const QString &options)
{
    // Returns -1 both when the run was reset and when no search service is registered.
    if (!alive() || !Services::search)
        return qint64(-1);
    return Services::search->RunFindInFiles(folder, pattern, filePatterns, options);
}
