#pragma once
#include <QAbstractScrollArea>
#include <QColor>
#include <QVector>

class ChartGrid;

// The legend beside a statistics chart: every series (column of the grid) by its colour and its whole name,
// a long name wrapped, a long list scrolled. It only shows: nothing in it is chosen. A painted list: a list
// view of items lays out and paints each through its delegate, and a chart and its legend are built anew
// for every count.
class ChartLegend : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ChartLegend(QWidget *parent = nullptr);
    // Lists the series (columns) of the grid, in place of any listed before.
    void setSeries(const ChartGrid &grid);
    // The names listed, in order, and their colours.
    const QStringList &names() const { return m_names; }
    const QVector<QColor> &colours() const { return m_colours; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Where each entry's text stands at the viewport's width, unscrolled; and the scroll bar to match.
    void layOut();
    void measureNames();
    int entryAt(const QPoint &pos) const;
    // Whether an entry's name is written on one line of a width, unwrapped.
    bool fitsOnALine(int entry, int width) const;

    QStringList m_names;
    QVector<QColor> m_colours;
    QVector<int> m_widths; // of each name on one line
    QVector<QRect> m_texts;
};
