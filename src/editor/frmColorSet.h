#pragma once
#include "ColorSets.h"

#include <QDialog>

class EditControl;
class QLabel;
class QListWidget;
class QPushButton;

// Chooses a ready-made colour set: lists Colorsets/*.clr, shows a set's name, description and
// author and previews it on a C# sample. OK copies the set into the caller's working colours;
// Cancel changes nothing.
class frmColorSet : public QDialog
{
    Q_OBJECT
public:
    // `working`: the colours OK changes (the options dialog's working colours).
    explicit frmColorSet(EditorColors *working, QWidget *parent = nullptr);

    // The first preview text and the one put back after the preview was edited.
    static QString PreviewText();
    static QString EditedPreviewText();

    QListWidget *File1;
    QLabel *Label4, *Label5, *Label6;
    EditControl *CodeSense1;
    QPushButton *Command1, *Command2, *Command3;

    // OK.
    void accept() override;

private:
    void chooseFile();
    QString chosenPath() const;
    EditorColors *m_working;
    bool m_restoring = false;
};
