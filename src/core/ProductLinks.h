#pragma once
#include <QString>

// The project's own addresses, kept in one place: the Help menu, the browser's Home button and
// the new browser window use them.
namespace ProductLinks {
inline QString HomePage() { return QStringLiteral("https://scrivolant.org/"); }
inline QString BugReportPage() { return QStringLiteral("https://scrivolant.org/bugs/"); }
}
