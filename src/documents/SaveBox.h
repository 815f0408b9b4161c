#pragma once
#include <QString>

class QWidget;

// The unsaved-changes prompt: three buttons labelled with interface strings 828 (save), 829 (do
// not save) and 821 (cancel), in English when the string file has none. Returns 6 (save),
// 7 (do not save) or 2 (cancel, also when the box is closed with Escape).
int SaveBox(QWidget *owner, const QString &text, const QString &title);
