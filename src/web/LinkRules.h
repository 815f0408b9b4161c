#pragma once
#include <QString>
#include <QUrl>

// What a browser window does with an address before it navigates there.
namespace LinkRules {
enum class Action {
    Navigate,  // http, https, file, about: the control loads it
    HelpTopic, // kx-help://topic/: the topic opens in a new browser window
    AppCommand, // svfunc://command/: the program runs the command
    Mail,      // mailto: the desktop's mail program
    Refuse,    // every other scheme (javascript:, data:, ftp:, custom handlers ...)
};
struct Decision {
    Action action = Action::Refuse;
    QString value; // the help topic or the command
};
// `mainFrame` false: a frame inside a page, which may also show data: and blob: content.
Decision Classify(const QString &address, bool mainFrame = true);
// The help topic of a kx-help address: the text after "kx-help://" without the trailing slash
// the engine appends, percent-decoding undone.
QString HelpTopic(const QString &address);

// The engine hands addresses over with the part after "//" in lower case (it reads it as a host
// name). The help topic's file name as it lies in `folder` (topic + ".html", compared without
// case); the topic unchanged when there is none.
QString TopicAsFiled(const QString &folder, const QString &topic);

// An address typed into the address box as the control should load it: spaces and non-ASCII
// characters percent-encoded, a bare host name taken as http, a local path as a file. An
// invalid address gives an invalid URL.
QUrl TypedAddress(const QString &text);
}
