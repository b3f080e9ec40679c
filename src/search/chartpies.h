#pragma once
#include <QScrollArea>
#include <QVector>

#include "search/chartgrid.h"

class ChartView;

// One pie per row, titled with the row's label, its slices the row's columns in their colours, each drawn
// by Qt Charts in a view of its own. The pies stand in a grid as large as the view lets them while each
// stays readable; more pies than the view holds at that size scroll downwards. Pointing at a slice shows
// its row, column and count; at a shortened title, the title whole.
class PieGrid : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kSmallest = 170; // the side of a pie's view, title included

    explicit PieGrid(const ChartGrid &grid, QWidget *parent = nullptr);
    const ChartGrid &grid() const { return m_grid; }
    // The view of a row's pie.
    ChartView *pie(int row) const { return m_pies.at(row); }

protected:
    bool viewportEvent(QEvent *event) override;

private:
    ChartView *newPie(int row);
    void relayout();

    ChartGrid m_grid;
    QVector<ChartView *> m_pies;
};
