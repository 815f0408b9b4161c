#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The floors of the source tree as docs/architecture.md states them, and a check of the includes
// of src/ against them: a folder may include headers of its own folder and of folders on lower
// floors, never of its own floor or above. A cycle of folders always breaks that rule, so the
// check also names every cycle it finds.
namespace IncludeLayers {

// Folder name ("core", "scripting/host") to floor number.
using Floors = QMap<QString, int>;

// Reads the floors from the table rows of the layering document: "| 2 | `editor` | ... |"
// (the first cell a number, the second the folders in backquotes). `error` says what is wrong
// when no floor could be read.
Floors ReadFloors(const QString &markdown, QString *error);

struct Include {
    QString file;    // the including file, relative to the tree's root ("src/editor/X.cpp")
    QString header;  // the header as written in the include
    QString from;    // the including folder
    QString to;      // the folder that holds the header
};

struct Report {
    QStringList unplacedFolders;   // folders with sources that the floors do not name
    QList<Include> violations;     // includes of the own floor or above
    QStringList cycles;            // "a -> b -> a"
    bool ok() const { return unplacedFolders.isEmpty() && violations.isEmpty() && cycles.isEmpty(); }
    QString text() const;
};

// Checks every .h and .cpp file under `srcRoot` (the folder that holds core/, editor/ ...).
Report Check(const QString &srcRoot, const Floors &floors);

} // namespace IncludeLayers
