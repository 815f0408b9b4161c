#pragma once
#include <QObject>
#include <QVariant>

// The clipboard as scripts see it ("Clipboard"): text only.
class ScriptClipboard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString GetText(const QVariant &format = QVariant()) const;
    Q_INVOKABLE void SetText(const QString &text, const QVariant &format = QVariant());
    Q_INVOKABLE void Clear();
    // True when the clipboard holds data of the format; 1 (text) is the only one known.
    Q_INVOKABLE bool GetFormat(const QVariant &format) const;
};
