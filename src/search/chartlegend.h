#pragma once
#include <QColor>
#include <QVector>
#include <QWidget>

class ChartGrid;
class QScrollBar;

// The legend beside a statistics chart: every series (column of the grid) by its colour and its whole name,
// a long name wrapped, a long list scrolled. It only shows: nothing in it is chosen. A painted list, with a
// scroll bar only once the list runs past its height: a chart and its legend are built anew for every count,
// and every widget of a scroll area is built, laid out and shown with it whether it scrolls or not.
class ChartLegend : public QWidget {
    Q_OBJECT
public:
    explicit ChartLegend(QWidget *parent = nullptr);
    // Lists the series (columns) of the grid, in place of any listed before.
    void setSeries(const ChartGrid &grid);
    // The names listed, in order, and their colours.
    const QStringList &names() const { return m_names; }
    const QVector<QColor> &colours() const { return m_colours; }
    // The scroll bar of a list longer than the legend is high; none for a list that fits.
    QScrollBar *scrollBar() const { return m_bar; }
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Where each entry's text stands at the legend's width, unscrolled; and the scroll bar to match.
    void layOut();
    void measureNames();
    int scrolled() const;
    int entryAt(const QPoint &pos) const;
    // Whether an entry's name is written on one line of a width, unwrapped.
    bool fitsOnALine(int entry, int width) const;

    QStringList m_names;
    QVector<QColor> m_colours;
    QVector<int> m_widths; // of each name on one line
    QVector<QRect> m_texts;
    QScrollBar *m_bar = nullptr;
};
