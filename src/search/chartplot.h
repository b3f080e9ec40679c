#pragma once
#include <QVector>

#include "search/chartgrid.h"
#include "search/chartscrollarea.h"
#include "search/chartstyle.h"

// A flat chart of the grid's rows side by side, each in a slot of its own along a width that scrolls when
// the rows need more room than the view has: a slot is at least as wide as its drawing and its label need,
// and the slots share out the room left over. The count axis stays at the left while the slots scroll
// past. Row labels that do not fit across their slots are turned and shortened; pointing at one shows it
// whole, pointing at the drawing shows a row, a column and its count.
class CategoryPlot : public ChartScrollArea {
    Q_OBJECT
public:
    const ChartGrid &grid() const { return m_grid; }
    // The texts of the count axis, from 0 up.
    QStringList countLabels() const;
    QString toolTipAt(const QPoint &pos) const override;
    // A row's slot as it stands now in the viewport, from the top of the drawing to the zero line.
    QRectF slotRect(int row) const;
    bool labelsTurned() const { return m_turned; }

protected:
    // `top` is the largest count the drawing reaches.
    CategoryPlot(const ChartGrid &grid, double top, QWidget *parent);

    // ---- for the drawings
    // The least width a row's drawing needs, labels aside.
    virtual double drawingWidth(int row) const = 0;
    // Draws the rows first to last (the slots in sight), clipped to the right of the axis.
    virtual void paintRows(QPainter &p, int first, int last) const = 0;
    // What pointing at `pos`, over the drawing of `row`, shows.
    virtual QString pointAt(int row, const QPointF &pos) const = 0;
    // How many times its least width each slot got (1 when the view scrolls).
    double stretch() const { return m_stretch; }
    double yOf(double count) const;
    double countAt(double y) const;
    // Lays the slots out again; a drawing calls it once it can tell its widths.
    void relayout() override;

    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    double zeroY() const;
    double viewportX(double contentX) const;
    int rowAtContent(double contentX) const;
    QTransform labelTransform(int row) const;
    QString shownLabel(int row) const;
    void paintLabels(QPainter &p, int first, int last) const;
    void paintCountAxis(QPainter &p) const;

    ChartGrid m_grid;
    ChartStyle::CountScale m_scale;
    int m_axisWidth = 0;
    double m_labelLength = 0; // a turned label's longest drawn length
    double m_labelRoom = 0;   // below the zero line
    double m_stretch = 1;
    bool m_turned = false;
    QVector<double> m_slotLeft; // content x of each slot's left edge, then the right edge of the last
};
