#pragma once
#include "TextCodec.h"

#include <QObject>
#include <QString>

class QProcess;

// Reads the text of word-processor documents (.doc, .docx, .odt, .rtf ...) with LibreOffice in
// headless mode. Each conversion runs in a private temporary folder with a private user profile
// (a LibreOffice the user has open neither interferes nor notices), on a copy of the document
// (nothing is ever written beside it), and is stopped at the time limit.
class WordConverter : public QObject
{
    Q_OBJECT
public:
    struct Result {
        bool ok = false;
        QString text;     // the document's text as LibreOffice wrote it (UTF-8, decoded)
        QString error;    // why not, for the user: the converter's own words or the time limit
        bool timedOut = false;
        // The file is no word-processor document, or the converter could make nothing of it.
        bool unreadable = false;
        bool cancelled = false;
    };

    explicit WordConverter(QObject *parent = nullptr);
    ~WordConverter() override;

    // The converter program ("soffice" or "libreoffice" on the PATH); empty when there is none.
    static QString FindOffice();
    QString program;
    int timeoutMs = 60000;

    // Converts the document, letting window events run meanwhile (the caller keeps the user from
    // starting another). Returns when done, failed, timed out or cancelled.
    Result Convert(const QString &path);
    // Stops a running conversion (from an event handler while Convert waits).
    void Cancel();
    bool IsRunning() const { return m_process != nullptr; }

    // The text of a new document from the converter's output: without byte-order mark, without
    // the last paragraph mark, every line end written as `eol`.
    static QString DocumentText(const QString &converted, LineEnding eol);
    // The name an imported document takes: the file's name with ".txt" for its extension, so
    // that saving it never writes plain text over the word-processor file.
    static QString ImportedName(const QString &path);

private:
    QProcess *m_process = nullptr;
    bool m_cancelled = false;
};
