#pragma once
#include <QListWidget>

class ChartGrid;

// The legend beside a statistics chart: every series (column of the grid) by its colour and its whole name,
// a long name wrapped, a long list scrolled. It only shows: nothing in it is chosen.
class ChartLegend : public QListWidget {
    Q_OBJECT
public:
    explicit ChartLegend(QWidget *parent = nullptr);
    // Lists the series (columns) of the grid, in place of any listed before.
    void setSeries(const ChartGrid &grid);
    // The names listed, in order.
    QStringList names() const;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
};
