/*
 * Builds the start sheet: a scrolling column of three framed boxes holding the tip of the day,
 * document actions with recent files, and help links. Each link is a LinkLabel that runs a
 * callback when clicked or activated from the keyboard. The owner sets the std::function callbacks
 * and supplies tips and recent paths through SetTips and SetRecentFiles; a callback left empty
 * makes its link do nothing. Recent links keep their full path in a property and show the text
 * shortened in the middle.
 */
#include "StartPage.h"

#include "RecentFiles.h"
#include "ResStrings.h"
#include "StartPageData.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // Made to look like a link: a hand cursor, Tab focus so keys can activate it, and the
    // palette's link colour as the text colour.
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setWordWrap(true);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Link));
    setPalette(p);
}

void LinkLabel::SetElidedText(const QString &text)
{
    // A stored full text marks the label as elided; resizeEvent re-shortens only labels whose full
    // text is not null.
    m_full = text;
    setWordWrap(false);
    // An Ignored horizontal policy lets the layout make the label narrower than its text, so
    // elision can take effect.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    elide();
}

void LinkLabel::elide()
{
    // Before the label has its place in the sheet it holds the whole text.
    const QString shown = isVisible() ? fontMetrics().elidedText(m_full, Qt::ElideMiddle, contentsRect().width()) : m_full;
    // A label that is not visible keeps the full text. For example, a long path in a 200-pixel
    // label shows its start and end with an ellipsis between. The text is set only when it
    // changed.
    if (shown != text())
        setText(shown);
}

void LinkLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (!m_full.isNull())
        elide();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A click counts only when the button is released over the label, so dragging off cancels it;
    // the base handler runs in every case.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Clicked)
        Clicked();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    // Return, Enter and Space activate a link that has a handler and are consumed; other keys, and
    // labels with no handler, go to QLabel.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && Clicked) {
        Clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

namespace {
// The full path of a recent-file link.
constexpr const char *kPath = "Path";

// Calls an owner callback only when one has been assigned.
void call(const std::function<void()> &f)
{
    if (f)
        f();
}
} // namespace

StartPage::StartPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picSheet6"));
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);

    // Tip of the day.
    column->addWidget(header(0, 840, QIcon::fromTheme(QStringLiteral("dialog-information"),
                                                      QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation))));
    // A read-only, tooltip-coloured box for the current tip; CurrentTip reads the shown text back
    // from it.
    txtTip = new QPlainTextEdit;
    txtTip->setObjectName(QStringLiteral("txtTip"));
    txtTip->setReadOnly(true);
    txtTip->setFrameShape(QFrame::NoFrame);
    txtTip->setMinimumHeight(90);
    txtTip->setMaximumHeight(130);
    QPalette tipColours = txtTip->palette();
    tipColours.setColor(QPalette::Base, tipColours.color(QPalette::ToolTipBase));
    tipColours.setColor(QPalette::Text, tipColours.color(QPalette::ToolTipText));
    txtTip->setPalette(tipColours);
    lblNextTip = link("lblNextTip", ResString(841), [this] { NextTip(); });
    // The Tag property holds the caption's resource-string number as text.
    lblNextTip->setProperty(UiTag::Tag, QStringLiteral("841"));
    lblNextTip->setWordWrap(false);
    auto *tipBox = new QVBoxLayout;
    tipBox->addWidget(txtTip);
    tipBox->addWidget(lblNextTip, 0, Qt::AlignRight);
    column->addWidget(box(0, tipBox));

    // Actions.
    column->addWidget(header(1, 842));
    auto *actions = new QVBoxLayout;
    actions->addWidget(link("lblAction0", ResString(843), [this] { call(NewDefaultDocument); }));
    actions->addWidget(link("lblNewAction0", ResString(844), [this] { call(NewDefaultDocument); }));
    actions->addWidget(link("lblNewAction1", ResString(845), [this] { call(NewPlainDocument); }));
    actions->addWidget(link("lblNewAction2", ResString(846), [this] { call(NewDocumentDialog); }));
    actions->addSpacing(6);
    actions->addWidget(link("lblAction1", ResString(847), [this] { call(OpenDocument); }));
    // One placeholder link per recent-file place. SetRecentFiles replaces the text, and until a
    // path is stored a click does nothing.
    for (int i = 0; i < RecentFiles::kPlaces; ++i) {
        LinkLabel *recent = link("", QStringLiteral("· (MRU %1)").arg(i + 1), nullptr);
        recent->setObjectName(QStringLiteral("lblOpenAction%1").arg(i));
        // A long path would widen the sheet past its right edge: it is shortened instead.
        recent->SetElidedText(recent->text());
        // The path is read from the property at click time, so the link follows later
        // SetRecentFiles calls.
        recent->Clicked = [this, recent] {
            const QString path = recent->property(kPath).toString();
            if (!path.isEmpty() && OpenRecent)
                OpenRecent(path);
        };
        actions->addWidget(recent);
        m_recent.append(recent);
    }
    column->addWidget(box(1, actions));

    // Help.
    column->addWidget(header(2, 848));
    auto *help = new QVBoxLayout;
    const struct { const char *name; int caption; const char *topic; } helpLinks[] = {
        {"lblAction2", 950, "WelcomePage"}, {"lblAction3", 951, "Scrivolant-main"}, {"lblAction4", 952, "troubleshooting"}};
    for (const auto &h : helpLinks) {
        const QString topic = QString::fromLatin1(h.topic);
        LinkLabel *l = link(h.name, ResString(h.caption), [this, topic] {
            if (ShowTopic)
                ShowTopic(topic);
        });
        l->setProperty(UiTag::Tag, QString::number(h.caption));
        help->addWidget(l);
    }
    column->addWidget(box(2, help));
    column->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("startPageScroll"));
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no horizontal scroll bar the column fits the sheet's width, which is why the recent
    // links are elided.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // Starts in the no-tip-file state until the owner passes tips.
    SetTips(std::nullopt);
}

QWidget *StartPage::header(int index, int caption, const QIcon &icon)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 0);
    // The icon is optional; only the tip header passes one.
    if (!icon.isNull()) {
        auto *image = new QLabel(row);
        image->setObjectName(QStringLiteral("Image1"));
        image->setPixmap(icon.pixmap(16, 16));
        h->addWidget(image);
    }
    auto *label = new QLabel(ResString(caption), row);
    label->setObjectName(QStringLiteral("lblHeader%1").arg(index));
    label->setProperty(UiTag::Tag, QString::number(caption));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    h->addWidget(label, 1);
    return row;
}

QWidget *StartPage::box(int index, QLayout *content)
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("picBox%1").arg(index));
    frame->setFrameShape(QFrame::StyledPanel);
    content->setContentsMargins(10, 6, 6, 6);
    frame->setLayout(content);
    return frame;
}

LinkLabel *StartPage::link(const char *name, const QString &text, std::function<void()> run)
{
    auto *l = new LinkLabel(text);
    l->setObjectName(QLatin1String(name));
    l->Clicked = std::move(run);
    return l;
}

LinkLabel *StartPage::Link(const QString &objectName) const
{
    return findChild<LinkLabel *>(objectName);
}

void StartPage::SetTips(const std::optional<QStringList> &tips)
{
    // nullopt means there is no tip file, and an empty list means a file without tips; both show a
    // message instead of a tip.
    m_tips = tips.value_or(QStringList());
    if (!tips)
        txtTip->setPlainText(ResStringOr(954, QStringLiteral("Keine Tipp-Datei installiert.")));
    else if (tips->isEmpty())
        txtTip->setPlainText(ResStringOr(955, QStringLiteral("Die Tipp-Datei enthält keine Tipps.")));
    else
        NextTip();
    // The next-tip link is enabled only when HasOtherTip finds a tip other than the one shown.
    lblNextTip->setEnabled(StartPageData::HasOtherTip(m_tips, CurrentTip()));
}

void StartPage::NextTip()
{
    if (m_tips.isEmpty())
        return;
    // StartPageData::NextTip picks from the list given the current tip, using the random source
    // passed here; bounded(n) yields a value from 0 to n-1.
    txtTip->setPlainText(StartPageData::NextTip(m_tips, CurrentTip(), [](int n) {
        return int(QRandomGenerator::global()->bounded(n));
    }));
    lblNextTip->setEnabled(StartPageData::HasOtherTip(m_tips, CurrentTip()));
}

QString StartPage::CurrentTip() const
{
    return txtTip->toPlainText();
}

void StartPage::SetRecentFiles(const QStringList &paths)
{
    // Only as many links as both lists cover are updated. An empty path, or a link past the end of
    // the list, keeps its earlier text and path.
    for (int i = 0; i < m_recent.size() && i < paths.size(); ++i) {
        if (paths[i].isEmpty())
            continue;
        m_recent[i]->SetElidedText(QStringLiteral("· ") + RecentFiles::DisplayText(paths[i]));
        m_recent[i]->setProperty(kPath, paths[i]);
        m_recent[i]->setToolTip(paths[i]);
    }
}
