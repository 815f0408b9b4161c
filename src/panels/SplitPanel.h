#pragma once
#include <QPointer>
#include <QWidget>

// Two controls above each other (HorizontalSplit) or side by side, divided by a draggable
// splitter 80 twips thick. The first pane gets SplitPercent of the space; a drag sets the share
// freely, clamped to MinSplitPercent..MaxSplitPercent when the button is released.
class SplitPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool HorizontalSplit READ HorizontalSplit WRITE SetHorizontalSplit)
    Q_PROPERTY(int SplitPercent READ SplitPercent WRITE SetSplitPercent)
    Q_PROPERTY(int MinSplitPercent READ MinSplitPercent WRITE SetMinSplitPercent)
    Q_PROPERTY(int MaxSplitPercent READ MaxSplitPercent WRITE SetMaxSplitPercent)
public:
    explicit SplitPanel(QWidget *parent = nullptr);

    bool HorizontalSplit() const { return m_horizontal; }
    void SetHorizontalSplit(bool on);
    int SplitPercent() const { return percent(m_split); }
    void SetSplitPercent(int p);
    int MinSplitPercent() const { return percent(m_min); }
    void SetMinSplitPercent(int p) { m_min = p / 100.0; }
    int MaxSplitPercent() const { return percent(m_max); }
    void SetMaxSplitPercent(int p) { m_max = p / 100.0; }
    QWidget *Control1() const { return m_c1; }
    void SetControl1(QWidget *w);
    QWidget *Control2() const { return m_c2; }
    void SetControl2(QWidget *w);
    // The exact share of the first pane (a drag can set it between whole percents).
    double SplitFraction() const { return m_split; }
    QWidget *Splitter() const { return m_splitter; }
    // Splitter thickness in pixels (80 twips at the screen's dpi).
    int SplitterThickness() const;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    static int percent(double f) { return qBound(0, int(f * 100.0 + 1e-9), 255); }
    void layoutPanes();

    QWidget *m_splitter;
    QPointer<QWidget> m_c1, m_c2;
    bool m_horizontal = false;
    double m_split = 0.5, m_min = 0.1, m_max = 0.9;
    bool m_dragging = false;
};
