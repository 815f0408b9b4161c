/*
 * Tests colour sets, which are files naming foreground and background colours for editor elements.
 * ReadColorSet reads such a file, and ApplyColorSet merges it into an EditorColors pair of
 * per-element arrays. ApplyEditorColors pushes those arrays into an EditControl's slots and
 * styles, and the frmColorSet dialog previews a chosen set and copies it into the working colours
 * on OK. writeSet builds set files, and distinct gives every element its own values, so any
 * element a step changes or misses shows up.
 */
#include "Print.h"
#include "AppFolder.h"
#include "ColorSets.h"
#include "EditControl.h"
#include "EditorColors.h"
#include "Forms.h"
#include "LanguageScheme.h"
#include "LoadSettings.h"
#include "Settings.h"
#include "TestEnv.h"
#include "frmColorSet.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <gtest/gtest.h>

namespace {
QString writeSet(const QString &file, const QString &colours)
{
    // Names starting with "zz" go to the Colorsets folder, where the dialog test finds its set in
    // the list; the other sets go to a separate folder.
    return TestEnv::writeFile(AppFolder(file.startsWith("zz") ? "Colorsets" : "sets") + file,
                              ("<colorset><name>N</name><description>D</description><author>A</author>" + colours
                               + "</colorset>").toUtf8());
}
EditorColors distinct()
{
    EditorColors c;
    for (int i = 0; i < kColorElementCount; ++i) {
        // Element i gets foreground 100+i and background 200+i, so a colour read back tells which
        // element it came from.
        c.fg[size_t(i)] = 100 + i;
        c.bg[size_t(i)] = 200 + i;
    }
    return c;
}
}

TEST(ColorSets, SetChangesOnlyTheElementsItNames)
{
    // "Nonsense" names no element; the loop below shows that it changes nothing.
    ColorSet set = ReadColorSet(writeSet("k.clr", "<colours><c name=\"Keyword\" colour=\"255\" bgcolour=\"16777215\"/>"
                                                  "<c name=\"Window\" colour=\"1\" bgcolour=\"2\"/>"
                                                  "<c name=\"Nonsense\" colour=\"3\"/></colours>"));
    EXPECT_EQ(set.name, "N");
    EXPECT_EQ(set.author, "A");
    EditorColors w = distinct();
    const EditorColors before = w;
    ApplyColorSet(set, w);
    // Only these two indices may change; every other element must keep its distinct value.
    const int k = ColorElementIndex("Keyword"), win = ColorElementIndex("Window");
    for (int i = 0; i < kColorElementCount; ++i) {
        if (i == k || i == win) continue;
        EXPECT_EQ(w.fg[size_t(i)], before.fg[size_t(i)]) << i;
        EXPECT_EQ(w.bg[size_t(i)], before.bg[size_t(i)]) << i;
    }
    EXPECT_EQ(w.fg[size_t(k)], 255);
    EXPECT_EQ(w.bg[size_t(k)], 16777215);
    EXPECT_EQ(w.fg[size_t(win)], 1);
    EXPECT_EQ(w.bg[size_t(win)], before.bg[size_t(win)]); // no background for the window
}

TEST(ColorSets, ValuesAreReadLeniently)
{
    // Numbers are read leniently. "12abc" gives 12, "x" gives 0, a missing attribute gives 0, and
    // a negative number is kept as a signed 32-bit value. Entries without colours still count, so
    // all three are kept.
    const ColorSet set = ReadColorSet(writeSet("v.clr", "<colours><c name=\"Comment\" colour=\"12abc\" bgcolour=\"x\"/>"
                                                        "<c name=\"String\"/><c name=\"Number\" colour=\"-2147483643\"/></colours>"));
    ASSERT_EQ(set.entries.size(), 3);
    EXPECT_EQ(set.entries[0].colour, 12);
    EXPECT_EQ(set.entries[0].bgColour, 0);
    EXPECT_EQ(set.entries[1].colour, 0);
    EXPECT_EQ(set.entries[2].colour, qint32(0x80000005)); // kept as the desktop colour
    // A missing file is not an error; it simply gives a set with no entries.
    EXPECT_TRUE(ReadColorSet(AppFolder("sets") + "missing.clr").entries.isEmpty());
}

TEST(ColorSets, ShippedSetsNameEveryElement)
{
    const QStringList files = {"Default.clr", "Dark.clr", "Low Contrast.clr", "High Contrast.clr"};
    for (const QString &f : files) {
        EXPECT_TRUE(ColorSetFiles().contains(f)) << f.toStdString();
        const ColorSet set = ReadColorSet(AppFolder("Colorsets") + f);
        EXPECT_FALSE(set.name.isEmpty()) << f.toStdString();
        QSet<int> named;
        for (const ColorSetEntry &e : set.entries) named.insert(ColorElementIndex(e.name));
        // The indices collected must number kColorElementCount and include no -1. So every element
        // is named, and no name in the set is unknown.
        EXPECT_EQ(named.size(), kColorElementCount) << f.toStdString();
        EXPECT_FALSE(named.contains(-1)) << f.toStdString();
    }
    // The light default set gives the settings' defaults.
    LoadSettings();
    EditorColors w;
    ApplyColorSet(ReadColorSet(AppFolder("Colorsets") + "Default.clr"), w);
    const EditorColors defaults = EditorColorsFromSettings();
    EXPECT_EQ(w.fg, defaults.fg);
    // Only elements with a background slot are compared, because ApplyColorSet leaves the other
    // backgrounds, such as the window's, untouched.
    for (int i = 0; i < kColorElementCount; ++i)
        if (ColorElements()[size_t(i)].bgSlot >= 0) EXPECT_EQ(w.bg[size_t(i)], defaults.bg[size_t(i)]) << i;
}

TEST(ColorSets, AppliedToAControlWithDesktopColoursResolved)
{
    EditControl c;
    EditorColors colors = distinct();
    // A desktop colour value in the arrays is turned into a real colour by ResolveColor when it
    // reaches the control.
    colors.fg[size_t(ColorElementIndex("Keyword"))] = qint32(0x80000005);
    ApplyEditorColors(c, colors);
    EXPECT_EQ(c.Color(ColorSlot::Keyword), ResolveColor(qint32(0x80000005)));
    EXPECT_EQ(c.Color(ColorSlot::Comment), 100u + ColorElementIndex("Comment"));
    // The LineNumbering background fills two slots, the line-number background and the left
    // margin.
    EXPECT_EQ(c.Color(ColorSlot::LineNumberBG), 200u + ColorElementIndex("LineNumbering"));
    EXPECT_EQ(c.Color(ColorSlot::LeftMargin), 200u + ColorElementIndex("LineNumbering"));
    EXPECT_EQ(c.Color(ColorSlot::HighlightedLine), 100u + ColorElementIndex("HighlightedLine"));
    // Besides the control's colour slots, the Comment foreground also reaches the Scintilla style
    // used for comment tokens.
    EXPECT_EQ(c.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, TokenStyle::Comment), 100 + ColorElementIndex("Comment"));
}

TEST(ColorSets, DialogPreviewsAndOkCopiesIntoTheWorkingColours)
{
    EditControlGlobals::Clear();
    // The preview below is set to the language "C#", so the languages are registered first on
    // cleared globals.
    RegisterLanguages();
    writeSet("zz-test.clr", "<colours><c name=\"Keyword\" colour=\"255\" bgcolour=\"7\"/>"
                            "<c name=\"LineNumbering\" colour=\"5\" bgcolour=\"6\"/></colours>");
    EditorColors working = distinct();
    const EditorColors before = working;
    {
        frmColorSet dlg(&working);
        EXPECT_EQ(dlg.CodeSense1->Text(), frmColorSet::PreviewText());
        EXPECT_EQ(dlg.CodeSense1->Language(), "C#");
        // After an edit, the preview's text is replaced by a second sample. The replacement is
        // only seen after pending events are processed.
        dlg.CodeSense1->SetSelText("x"); // an edit puts a sample back
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg.CodeSense1->Text(), frmColorSet::EditedPreviewText());
        // With no set chosen, OK leaves the working colours as they were.
        dlg.accept(); // nothing chosen: nothing changes
        EXPECT_EQ(working.fg, before.fg);
    }
    {
        frmColorSet dlg(&working);
        const auto items = dlg.File1->findItems("zz-test.clr", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // Choosing a list entry previews it at once: the label shows the set's name, and the
        // preview control takes its colours.
        dlg.File1->setCurrentItem(items[0]);
        EXPECT_EQ(dlg.Label4->text(), "N");
        EXPECT_EQ(dlg.CodeSense1->Color(ColorSlot::Keyword), 255u);
        EXPECT_EQ(dlg.CodeSense1->Color(ColorSlot::KeywordBG), 7u);
        EXPECT_EQ(dlg.CodeSense1->Color(ColorSlot::TagBG), 0xFFFFFFu); // tags are not previewed
        EXPECT_EQ(dlg.CodeSense1->Color(ColorSlot::LineNumberBG), 6u);
        // Cancel leaves the working colours alone; the accept that follows, with the set still
        // chosen, copies them.
        dlg.reject();
        EXPECT_EQ(working.fg, before.fg);
        dlg.accept();
    }
    EXPECT_EQ(working.fg[size_t(ColorElementIndex("Keyword"))], 255);
    EXPECT_EQ(working.bg[size_t(ColorElementIndex("Keyword"))], 7);
    // An element the set does not name keeps its working colour.
    EXPECT_EQ(working.fg[size_t(ColorElementIndex("Comment"))], before.fg[size_t(ColorElementIndex("Comment"))]);
}
