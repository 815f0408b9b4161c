/*
 * A stay-on-top palette with one button per string from SpecialCharacters, laid out 16 to a row.
 * Clicking a button emits CharacterChosen with that button's text.
 */
#include "frmSymbols.h"

#include "InsertionText.h"
#include "ResStrings.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QScreen>

frmSymbols::frmSymbols(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint
                         | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSymbols"));
    setWindowTitle(ResStringOr(707, QStringLiteral("Sonderzeichen")));
    auto *outer = new QGridLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("picPanel"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    outer->addWidget(panel);
    auto *grid = new QGridLayout(panel);
    // 120 twips margin, buttons of 375 twips, at the screen's dpi.
    const QScreen *s = owner && owner->screen() ? owner->screen() : QApplication::primaryScreen();
    // Twips become pixels through the screen's logical dpi, or 96 without a screen. At 96 dpi the
    // margin is 8 px and a button side is 25 px, unless the font height plus 8 is larger.
    const double pxPerTwip = (s ? s->logicalDotsPerInch() : 96.0) / 1440.0;
    const int margin = qRound(120 * pxPerTwip);
    const int side = qMax(qRound(375 * pxPerTwip), fontMetrics().height() + 8);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setSpacing(0);
    const QStringList chars = SpecialCharacters();
    for (int i = 0; i < chars.size(); ++i) {
        auto *b = new QPushButton(chars[i], panel);
        b->setObjectName(QStringLiteral("cmdUpChar%1").arg(i));
        b->setFixedSize(side, side);
        b->setAutoDefault(false);
        // The buttons take focus only by Tab, never by a click.
        b->setFocusPolicy(Qt::TabFocus);
        // The no-break space shows as an empty button, so its code point appears as a tooltip.
        if (chars[i] == QStringLiteral("\u00A0"))
            b->setToolTip(QStringLiteral("U+00A0"));
        connect(b, &QPushButton::clicked, this, [this, b] { emit CharacterChosen(b->text()); });
        // Row i/16, column i%16: the 18th string (i = 17) lands in row 1, column 1.
        grid->addWidget(b, i / 16, i % 16);
        m_buttons.append(b);
    }
}
