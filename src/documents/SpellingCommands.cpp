/*
 * Builds the spelling controls for the active document: a checkable Tools command that switches
 * spelling on or off, a language submenu, and a status-bar button whose popup repeats both. Every
 * action goes to the SpellCheckView found on the active document's text control at the moment it
 * runs. Update keeps the three in step with that view, and follows the view's StateChanged signal
 * so that changes made elsewhere show too.
 */
#include "SpellingCommands.h"

#include "CommandRegistration.h"
#include "EditControl.h"
#include "ResStrings.h"
#include "Services.h"
#include "SpellCheckView.h"
#include "SpellChecker.h"
#include "frmProgramming.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

SpellingCommands::SpellingCommands(FrameService &frame) : QObject(frame.DialogParent()), m_frame(frame) {}

SpellingCommands *SpellingCommands::Register(FrameService &frame)
{
    CommandRegistration &reg = frame.Commands();
    auto *commands = new SpellingCommands(frame);
    CommandInfo toggle;
    toggle.name = QStringLiteral("mnuToolsSpelling");
    toggle.caption = 446;
    toggle.enabled = EnabledWhen::DocumentActive;
    toggle.menu = QStringLiteral("mnuSpecials");
    // Update then resets the check from the view, so with no active document the switch falls back
    // to unchecked.
    toggle.run = [commands] {
        if (SpellCheckView *v = commands->active())
            v->SetOn(commands->m_toggle->isChecked());
        commands->Update();
    };
    commands->m_toggle = reg.Register(toggle);
    commands->m_toggle->setCheckable(true);

    QMenu *tools = reg.Menu(QStringLiteral("mnuSpecials"));
    commands->m_languages = new QMenu(QStringLiteral("447"), tools);
    commands->m_languages->setObjectName(QStringLiteral("mnuToolsSpellingLanguage"));
    commands->m_languages->menuAction()->setObjectName(QStringLiteral("mnuToolsSpellingLanguage"));
    tools->addMenu(commands->m_languages);
    tools->addSeparator();
    reg.SetRule(commands->m_languages->menuAction(), EnabledWhen::DocumentActive);
    // The submenu is rebuilt at each opening so that its checks match the document active at that
    // moment.
    connect(commands->m_languages, &QMenu::aboutToShow, commands, &SpellingCommands::fillLanguages);

    auto *b = new QToolButton(frame.DialogParent());
    b->setObjectName(QStringLiteral("sbSpelling"));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setToolTip(QStringLiteral("449"));
    b->setStyleSheet(QStringLiteral("QToolButton { padding: 0 4px; } QToolButton::menu-indicator { image: none; width: 0; }"));
    // The section's menu: the switch, then the dictionaries.
    auto *menu = new QMenu(b);
    menu->setObjectName(QStringLiteral("mnuSpellingSection"));
    // fillLanguages runs first because this menu borrows the submenu's actions. clear() only
    // detaches them here, since the submenu or the registration owns them.
    connect(menu, &QMenu::aboutToShow, commands, [commands, menu] {
        commands->fillLanguages();
        menu->clear();
        menu->addAction(commands->m_toggle);
        menu->addSeparator();
        menu->addActions(commands->m_languages->actions());
    });
    b->setMenu(menu);
    commands->m_section = b;
    reg.AddStatusSection(b, 3);
    commands->Update();
    return commands;
}

SpellCheckView *SpellingCommands::active() const
{
    const frmProgramming *doc = m_frame.ActiveDocument();
    return doc ? SpellCheckView::Of(doc->txtText) : nullptr;
}

void SpellingCommands::fillLanguages()
{
    m_languages->clear();
    SpellCheckView *view = active();
    const QStringList names = Spelling::instance().DictionaryNames();
    // With no dictionaries there is a single disabled entry and no action group.
    if (names.isEmpty()) {
        m_languages->addAction(ResString(440))->setEnabled(false);
        return;
    }
    auto *group = new QActionGroup(m_languages);
    for (const QString &name : names) {
        // Each entry shows the dictionary's title followed by its name in brackets.
        QAction *a = m_languages->addAction(QStringLiteral("%1  [%2]").arg(SpellDictionaryTitle(name), name));
        a->setObjectName(QStringLiteral("mnuSpellingLanguage_") + name);
        a->setCheckable(true);
        // Without an active document, every entry is unchecked and disabled.
        a->setChecked(view && view->DictionaryName() == name);
        a->setEnabled(view);
        group->addAction(a);
        // The view is looked up again when the action fires, so the choice goes to whichever
        // document is active then.
        connect(a, &QAction::triggered, this, [this, name] {
            if (SpellCheckView *v = active())
                v->SetDictionaryName(name);
            Update();
        });
    }
}

void SpellingCommands::Update()
{
    SpellCheckView *view = active();
    // The connection moves only when the view changes, so repeated calls add no duplicates.
    // m_followed reads null once its view is destroyed, so no disconnect is tried.
    if (view != m_followed) {
        if (m_followed)
            disconnect(m_followed, nullptr, this, nullptr);
        m_followed = view;
        if (view)
            connect(view, &SpellCheckView::StateChanged, this, &SpellingCommands::Update);
    }
    m_section->setVisible(view);
    m_toggle->setChecked(view && view->IsOn());
    if (!view)
        return;
    m_section->setText(view->IsOn() ? view->DictionaryName() : ResString(448));
}
