#pragma once
#include <QString>

class QWidget;

// The unsaved-changes prompt: three buttons labelled with interface strings 828 (save), 829 (do
// not save) and 821 (cancel). Returns 6 (save), 7 (do not save) or 2 (cancel).
int SaveBox(QWidget *owner, const QString &text, const QString &title);
