#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The data behind the start page and the web-services sheet: tips and search services.
namespace StartPageData {

// The tips of a tips file, one per line (CR LF, LF or CR). Lines that are empty or only blanks
// are no tips and are left out. nullopt when the path is empty or the file cannot be read.
std::optional<QStringList> LoadTips(const QString &path);

// The tip to show after `current`: drawn at random (`random(n)` gives 0 to n - 1) among the tips
// that differ from `current`, so the same tip never comes twice in a row. With no tip that
// differs (no tips, or all equal to `current`) the answer is `current` itself when it is one of
// the tips, else the first tip, else "".
QString NextTip(const QStringList &tips, const QString &current, const std::function<int(int)> &random);
// True when NextTip can show something other than `current`.
bool HasOtherTip(const QStringList &tips, const QString &current);

struct WebService {
    QString title;
    QString url;
};

// The services of user.xml: any root, its child "webservices", each child of that one service
// with the attributes "title" and "url". An entry without url is left out; one without title
// shows its url. A missing or broken file gives none.
QList<WebService> ReadWebServices(const QString &path);

// The address of a service for a search term: every "$s$" replaced by the term, percent-encoded
// (UTF-8), so blanks, "&", "#" and quotes stay part of the term. Without "$s$" the address is
// returned unchanged.
QString WebServiceUrl(const QString &address, const QString &term);

} // namespace StartPageData
