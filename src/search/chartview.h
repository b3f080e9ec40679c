#pragma once
#include <QChartView>
#include <functional>

class QGraphicsTextItem;

// A view of one statistics chart drawn by Qt Charts that tells in a tooltip what the pointer is at: the
// item a series reports hovered, or else what the chart's maker describes at that place (a bar, an area,
// the whole text of a label the chart shortened).
class ChartView : public QChartView {
    Q_OBJECT
public:
    explicit ChartView(QChart *chart, QWidget *parent = nullptr);

    // For a series' hovered signal: the text of the item the pointer came to (`on`) or left. Shown at once.
    void point(const QString &text, bool on);
    // What pointing at a place of the viewport shows now; empty where there is nothing to tell.
    QString toolTipAt(const QPoint &pos) const;
    // The label of the chart (an axis label, the title) at a place of the viewport; null for none.
    QGraphicsTextItem *labelAt(const QPoint &pos) const;
    // What the chart shows at a place of the viewport, where no series reports an item hovered.
    std::function<QString(const QPoint &pos)> describe;

    // The chart lays itself out at any size: unlike a scroll area's, the view's least size does not ask its
    // scroll bars theirs, each time a layout asks.
    QSize minimumSizeHint() const override;

    // The least width the chart is laid out at: a view narrower than that scrolls it sideways, the scroll bar
    // under it. None (0): the chart is laid out at the view's size.
    void setLeastWidth(int width);

protected:
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitChart();

    QString m_pointed;
    int m_least = 0;
};
