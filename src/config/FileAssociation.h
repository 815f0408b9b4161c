#pragma once
#include <QString>
#include <QStringList>

// Makes this program the desktop's default for file types, the freedesktop way and for this
// user only: a shared-mime-info package for extensions the desktop has no type for, a desktop
// file that opens files with the program, and the default in mimeapps.list. System folders are
// never written.

// Whether an extension can be registered: not empty, not a wildcard, no path or glob characters.
bool IsRegistrableExtension(const QString &extension);
// The MIME type the desktop already knows for files with that extension; empty when none.
QString KnownMimeType(const QString &extension);
// The type this program defines for a description ("application/x-scrivolant-<slug>").
QString OwnMimeType(const QString &description);
// The Exec value that starts `program` on the chosen files.
QString DesktopExec(const QString &program);
// Sets key = value in [section] of a desktop-style key file, keeping every other line.
QString SetKeyFileValue(const QString &text, const QString &section, const QString &key, const QString &value);
QString KeyFileValue(const QString &text, const QString &section, const QString &key);

// The desktop file this program writes for its associations (file name only).
QString AssociationDesktopFileName();

// Registers `program` as the handler of the extensions. Each extension gets the type the desktop
// knows for it, or one type of this program named after `description` (the same in every
// interface language) with `comment` as the text the desktop shows for it. Runs update-mime-database and update-desktop-database when they are installed.
// False, with the reason, when a file could not be written (those written stay consistent:
// each is replaced atomically) or an extension cannot be registered.
bool RegisterFileTypes(const QString &description, const QString &comment, const QStringList &extensions,
                       const QString &program,
                       QString *error = nullptr);
