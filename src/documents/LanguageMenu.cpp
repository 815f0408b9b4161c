/*
 * Keeps the Developer menu's language entries and the toolbar box in step. Load fills both with
 * the same names in the same order, Choose applies a caption to the active document, and Mark
 * checks the match in the menu and selects it in the box. Index 0 of the menu is a disabled
 * heading, so every loop over the entries starts at 1 and leaves it alone.
 */
#include "LanguageMenu.h"

#include "CommandRegistration.h"
#include "EditControl.h"
#include "LanguageScheme.h"
#include "ResStrings.h"
#include "Services.h"
#include "frmProgramming.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>

LanguageMenu::LanguageMenu(FrameService &frame, QMenu *menu, const QString &toolbarName)
    : QObject(menu), m_frame(frame), m_menu(menu)
{
    auto *heading = m_menu->addAction(QStringLiteral("163"));
    heading->setObjectName(QStringLiteral("mnuLanguage0"));
    heading->setEnabled(false);
    QToolBar *bar = frame.Commands().ToolBar(toolbarName);
    m_box = new QComboBox(bar);
    m_box->setObjectName(QStringLiteral("cmbLanguage"));
    m_box->setMinimumContentsLength(14);
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Stays disabled until Mark or SetEnabled switches it on.
    m_box->setEnabled(false);
    bar->addWidget(m_box);
    // Picking from the box passes the item's text on, as the menu does, and then hands the focus
    // back to the document's text.
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        Choose(m_box->itemText(index));
        if (frmProgramming *d = m_frame.ActiveDocument())
            d->txtText->setFocus();
    });
}

void LanguageMenu::Load()
{
    const QStringList names = ::LoadLanguageMenu();
    for (const QString &name : names) {
        QAction *a = m_menu->addAction(name);
        // Named by position after the heading (mnuLanguage0), so the first language becomes
        // mnuLanguage1.
        a->setObjectName(QStringLiteral("mnuLanguage%1").arg(m_menu->actions().size() - 1));
        a->setCheckable(true);
        a->setEnabled(false);
        // A checkable action has already toggled itself when this runs, so clicking the checked
        // entry unchecks it; wasChecked, recorded by Mark, puts the mark back instead.
        connect(a, &QAction::triggered, this, [this, a] {
            // Choosing the checked entry again changes nothing.
            if (a->property("wasChecked").toBool()) {
                a->setChecked(true);
                return;
            }
            Choose(a->text());
        });
        m_box->addItem(name);
    }
}

void LanguageMenu::Choose(const QString &caption)
{
    frmProgramming *doc = m_frame.ActiveDocument();
    if (!doc)
        return;
    // The caption of interface string 831 means no language and is passed on as an empty name.
    doc->SetLanguage(caption == ResString(831) ? QString() : caption);
    Mark(caption);
}

void LanguageMenu::Mark(const QString &name)
{
    const QList<QAction *> entries = m_menu->actions();
    for (int i = 1; i < entries.size(); ++i) {
        entries[i]->setEnabled(true);
        entries[i]->setChecked(entries[i]->text() == name);
        entries[i]->setProperty("wasChecked", entries[i]->isChecked());
    }
    // The last box item with that text wins; when none matches, the box keeps its current
    // selection.
    for (int i = m_box->count() - 1; i >= 0; --i) {
        if (m_box->itemText(i) == name) {
            m_box->setCurrentIndex(i);
            break;
        }
    }
    m_box->setEnabled(true);
}

void LanguageMenu::SetEnabled(bool on, bool uncheck)
{
    const QList<QAction *> entries = m_menu->actions();
    for (int i = 1; i < entries.size(); ++i) {
        if (uncheck)
            entries[i]->setChecked(false);
        entries[i]->setEnabled(on);
    }
    m_box->setEnabled(on);
}
