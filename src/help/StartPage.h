#pragma once
#include <QLabel>
#include <QStringList>
#include <functional>
#include <optional>

class QPlainTextEdit;

// A label that acts as a link: hand cursor, a click runs `Clicked`.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);
    std::function<void()> Clicked;
    // One line that never widens the sheet: shortened in the middle ("…") to the width it gets.
    void SetElidedText(const QString &text);
    QString FullText() const { return m_full.isNull() ? text() : m_full; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();
    QString m_full; // null: the label shows its text as it is
};

// Sheet 6 of the side panel: the tip of the day, links that create or open documents, the four
// most recent files and the help headings.
class StartPage : public QWidget
{
    Q_OBJECT
public:
    explicit StartPage(QWidget *parent = nullptr);

    // The tips to draw from; false (the box then says there is no tips file) for nullopt.
    // An empty list says that the file holds no tips.
    void SetTips(const std::optional<QStringList> &tips);
    // Shows another tip, never the one shown now.
    void NextTip();
    QString CurrentTip() const;
    // Link i (0 to 3) shows recent file i + 1; a missing file keeps the link as it was.
    void SetRecentFiles(const QStringList &paths);

    LinkLabel *NextTipLink() const { return lblNextTip; }
    LinkLabel *Link(const QString &objectName) const;

    // What the links do; set by the help module.
    std::function<void()> NewDefaultDocument, NewPlainDocument, NewDocumentDialog, OpenDocument;
    std::function<void(const QString &)> OpenRecent, ShowTopic;

private:
    QWidget *box(int index, QLayout *content);
    QWidget *header(int index, int caption, const QIcon &icon = QIcon());
    LinkLabel *link(const char *name, const QString &text, std::function<void()> run);

    QPlainTextEdit *txtTip;
    LinkLabel *lblNextTip;
    QList<LinkLabel *> m_recent;
    QStringList m_tips;
};
