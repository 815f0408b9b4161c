/*
 * Scripts read, set and clear the system clipboard's plain text through these calls; the format
 * arguments of GetText and SetText go unused.
 */
#include "ScriptClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

static constexpr int kTextFormat = 1;

QString ScriptClipboard::GetText(const QVariant &) const { return QGuiApplication::clipboard()->text(); }

void ScriptClipboard::SetText(const QString &text, const QVariant &) { QGuiApplication::clipboard()->setText(text); }

void ScriptClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

bool ScriptClipboard::GetFormat(const QVariant &format) const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Any format number other than 1 gives false.
    return format.toInt() == kTextFormat && data && data->hasText();
}
