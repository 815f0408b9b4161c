#pragma once
#include <QString>

class QWidget;
class frmProgramming;

// What scripts need of the main window. The main window implements it; the script host never
// includes the main window itself.
class ScriptServices
{
public:
    virtual ~ScriptServices() = default;
    // The active child window (document or browser) and the active document, or nullptr.
    virtual QWidget *ScriptActiveChild() const = 0;
    virtual frmProgramming *ScriptActiveDocument() const = 0;
    virtual int ScriptDocumentCount() const = 0;
    // A new document: the default language when `language` is empty.
    virtual frmProgramming *ScriptNewDocument(const QString &language) = 0;
    // Opens the file as File > Open does; an empty name shows the open dialog.
    virtual void ScriptOpenDocument(const QString &path) = 0;
    // Closes the active child window as the user would (a changed document asks first).
    virtual void ScriptCloseActiveChild() = 0;
    virtual QWidget *ScriptMainWindow() = 0;
    virtual void ScriptShowTip(const QString &headline, const QString &text) = 0;
};
