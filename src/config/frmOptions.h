#pragma once
#include "ColorSets.h"
#include "ExternalPrograms.h"
#include "FileTypes.h"
#include "OptionValues.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The options dialog: six pages of settings, the file types and the external programs. It works
// on copies; OK and Apply store everything, push the editor settings into every open document
// and rewrite filetypes.xml and Programs.xml; Cancel drops the edits.
class frmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptions(QWidget *parent = nullptr);

    // Page index (0-5) and its help topic.
    static QString HelpTopic(int page);
    void ShowPage(int page);
    int CurrentPage() const;
    // Applies the whole dialog; false when a file or the store could not be written (said).
    bool Apply();
    // The values the controls hold now.
    OptionValues Values() const;
    // Puts a valid tab width into its field (4 for anything else); runs when the field is left.
    void CheckTabWidth();
    // Sets the working colour of the element chosen in lstColors, as the colour pickers do.
    void SetChosenColor(bool background, qint32 colour);
    // The programs and file types the lists hold now.
    QList<ExternalProgram> Programs() const;
    QList<FileType> FileTypeRows() const;
    // Opens the picker of desktop programs (tests call the parts below instead).
    void PickProgram();
    // Takes a chosen desktop program or executable file into txtTitle and txtCmd.
    void TakeProgram(const QString &title, const QString &cmdline);
    void TakeExecutable(const QString &path);

    // The working colours (TempScopeColor ... TempLineNumberingColorBG).
    EditorColors Working;

    QListWidget *lstPages;
    QStackedWidget *pages;
    QWidget *picGeneral, *picColors, *picProgramming, *picFiles, *picInterface, *picExtProgs;
    // General
    QCheckBox *chkStartupActions[3];
    QComboBox *cmbScriptList, *cmbStartProglang;
    QCheckBox *chkAutoSave, *chkBackupFiles;
    QSlider *sldSaveInterval;
    // Colours and fonts
    QLabel *lblFont[2];
    QLabel *lblFontTest;
    QPushButton *cmdChangeFont, *cmdChooseColorSet;
    QListWidget *lstColors;
    QPushButton *clpColor, *clpBG;
    QLabel *lblColor, *lblBG;
    QCheckBox *chkBold, *chkItalic;
    // Editor
    QCheckBox *chkLineNumbering, *chkLineTooltips, *chkHighlightActiveLine, *chkVirtualSpace, *chkLeftMargin,
        *chkCloseXMLTags, *chkPrettyListing, *chkNormalizeCase, *chkAutoTab, *chkSpacesTabs;
    QRadioButton *Option1[2];
    QLineEdit *txtTabWidth;
    QScrollBar *UpDown1;
    // File types
    QTreeWidget *lvwFiles;
    QLineEdit *txtSelItemExts, *txtSelItemDescr;
    QComboBox *txtSelItemLang;
    QPushButton *cmdAddFileHandler, *cmdReplFileHandler, *cmdRegisterFiletype;
    // Interface language
    QGroupBox *fraLanguage;
    QListWidget *lstLanguages;
    // External programs
    QTreeWidget *lvwProgs;
    QLineEdit *txtTitle, *txtCmd;
    QListWidget *lstAppliesTo;
    QPushButton *cmdPickProg, *cmdProgAdd, *cmdProgReplace;
    QToolButton *imgMove[2];
    // Buttons
    QPushButton *cmdOK, *cmdApply, *cmdCancel, *cmdHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGeneral();
    void buildColors();
    void buildProgramming();
    void buildFiles();
    void buildInterface();
    void buildExtProgs();
    void load();
    void showColorElement();
    void changeFont();
    void chooseColorSet();
    void pickColor(bool background);
    void fileRowChosen();
    void addFileRow(bool replace);
    void registerFileType();
    void progRowChosen();
    void addProgRow(bool replace);
    void moveProg(int step);
    void deleteProg();
    void applyToDocuments(const OptionValues &v);
    bool writeTables();
    int chosenElement() const;

    bool m_programsReadable = true;  // Programs.xml was read: applying may rewrite it
    bool m_programsEdited = false;
    bool m_fileTypesReadable = true;
    bool m_fileTypesEdited = false;
};
