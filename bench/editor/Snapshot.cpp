// Renders a file in an editing control with a colour set to a PNG, to look at the highlighting:
// editor_snapshot <file> <colour-set file name> <out.png>
#include "AppFolder.h"
#include "ColorSets.h"
#include "EditControl.h"
#include "EditorColors.h"
#include "FileTypes.h"
#include "LanguageScheme.h"
#include "frmColorSet.h"

#include <QListWidget>

#include <QApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("SCRIVOLANT_APPDIR")) qputenv("SCRIVOLANT_APPDIR", SCRIVOLANT_SOURCE_DIR "/data");
    QApplication app(argc, argv);
    if (argc < 4) return 2;
    RegisterLanguages();
    if (QString(argv[1]) == "--dialog") { // the colour-set dialog with a set chosen
        EditorColors working;
        frmColorSet dlg(&working);
        dlg.resize(640, 360);
        const auto items = dlg.File1->findItems(argv[2], Qt::MatchExactly);
        if (!items.isEmpty()) dlg.File1->setCurrentItem(items[0]);
        dlg.show();
        app.processEvents();
        return dlg.grab().save(argv[3]) ? 0 : 1;
    }
    EditControl c;
    c.resize(760, 420);
    EditorColors colors;
    ApplyColorSet(ReadColorSet(AppFolder("Colorsets") + argv[2]), colors);
    ApplyEditorColors(c, colors);
    c.SetFont("DejaVu Sans Mono", 10);
    c.SetDisplayLeftMargin(true);
    c.SetLanguage(LanguageForFile(argv[1]).value_or(QString()));
    c.OpenFile(argv[1]);
    c.SetHighlightedLine(3);
    c.SetSel({3, 4, 3, 4}, false);
    c.ExecuteCmd(204);
    c.show();
    app.processEvents();
    return c.grab().save(argv[3]) ? 0 : 1;
}
