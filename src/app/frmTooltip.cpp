/*
 * Builds a frameless, stay-on-top tip box with a bold headline, a word-wrapped text and a greyed,
 * underlined product label, and hides it with a single-shot ten-second timer. ShowTip fills the
 * labels, sizes the box from twips at the screen's dpi and restarts that timer, so a tip shown
 * while another is visible gets the full ten seconds again.
 */
#include "frmTooltip.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

frmTooltip::frmTooltip(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmTooltip"));
    // Showing without activating leaves the keyboard focus where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    auto *layout = new QVBoxLayout(this);
    m_headline = new QLabel(this);
    m_headline->setObjectName(QStringLiteral("lblHeadline"));
    QFont bold = m_headline->font();
    bold.setBold(true);
    m_headline->setFont(bold);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblText"));
    m_text->setWordWrap(true);
    m_product = new QLabel(QStringLiteral("Scrivolant"), this);
    m_product->setObjectName(QStringLiteral("lblProduct"));
    QFont underlined = m_product->font();
    underlined.setUnderline(true);
    m_product->setFont(underlined);
    m_product->setEnabled(false);
    m_product->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_headline);
    // Stretch 1 gives the text any extra height when the box grows.
    layout->addWidget(m_text, 1, Qt::AlignTop);
    layout->addWidget(m_product);
    m_hide = new QTimer(this);
    m_hide->setSingleShot(true);
    m_hide->setInterval(10000);
    connect(m_hide, &QTimer::timeout, this, &QWidget::hide);
}

void frmTooltip::ShowTip(const QString &headline, const QString &text, int helpId)
{
    m_headline->setText(headline);
    m_text->setText(text);
    m_helpId = helpId;
    // The help id is also kept on the product label as its "Tag" property.
    m_product->setProperty("Tag", helpId);
    // 4575 x 1335 twips; a text that needs more lines makes the box taller, never clipped.
    const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96.0;
    const int width = qRound(4575 * dpi / 1440.0);
    const int height = qRound(1335 * dpi / 1440.0);
    setFixedWidth(width);
    // The layout is activated first so the height for the fixed width measures the new text.
    layout()->activate();
    setFixedHeight(std::max(height, layout()->totalHeightForWidth(width)));
    show();
    raise();
    // start() on a running timer restarts it from zero.
    m_hide->start();
}

QString frmTooltip::Headline() const { return m_headline->text(); }
QString frmTooltip::Text() const { return m_text->text(); }
