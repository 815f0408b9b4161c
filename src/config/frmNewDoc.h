#pragma once
#include <QDialog>

class FrameService;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabBar;
class QToolBar;
class QTreeWidget;
class QWidget;

// The new-document dialog: an empty document of a chosen language (tab General) or a copy of
// a template (tab Templates). A document made from a template has no file name, so saving it
// never changes the template, and its caret stands where the template's "{|}" marker was.
class frmNewDoc : public QDialog
{
    Q_OBJECT
public:
    frmNewDoc(FrameService &frame, QWidget *parent = nullptr);

    // Tab 0 General, 1 Templates.
    void SelectTab(int tab);
    // Chooses the category of that name (as a click in lvTemplateDirs does); false if none.
    bool ChooseCategory(const QString &name);
    // Creates the document of the current choice and closes the dialog (cmdOK).
    void Ok();
    // The icon key of a document entry (tests).
    static QString IconKeyOf(const QListWidgetItem *item);

    QTabBar *TabStrip1;
    QListWidget *lvDocuments;
    QWidget *picTemplates;
    QTreeWidget *lvTemplateDirs;
    QListWidget *lvTemplateFiles;
    QLabel *Label1, *Label2, *Label3;
    QWidget *picLabel;
    QToolBar *Toolbar1;
    QPushButton *cmdOK, *Command2;

private:
    void tabChanged(int tab);
    void categoryChosen();
    void setView(int mode);
    FrameService &m_frame;
};
