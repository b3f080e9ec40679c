#pragma once
#include "search/chartgrid.h"
#include "search/chartscrollarea.h"

// One pie per row, titled with the row's label, its slices the row's columns in their colours. The pies
// stand in a grid as large as the view lets them while each stays readable; more pies than the view holds
// at that size scroll downwards. Pointing at a slice shows its row, column and count; at a shortened title,
// the title whole.
class PieGrid : public ChartScrollArea {
    Q_OBJECT
public:
    static constexpr int kSmallest = 170; // the side of a pie's cell, title included

    explicit PieGrid(const ChartGrid &grid, QWidget *parent = nullptr);
    const ChartGrid &grid() const { return m_grid; }
    // Where a row's pie stands now in the viewport.
    QRectF pieRect(int row) const;
    int pieColumns() const { return m_columns; }
    QString toolTipAt(const QPoint &pos) const override;

protected:
    void relayout() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF cellRect(int row) const;
    QRectF titleRect(int row) const;
    int rowAt(const QPoint &pos) const;
    void paintPie(QPainter &p, int row) const;

    ChartGrid m_grid;
    int m_columns = 1;
    double m_cell = kSmallest;
};
