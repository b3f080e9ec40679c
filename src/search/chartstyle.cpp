#include "search/chartstyle.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QValueAxis>
#include <QtMath>

#include "platform/values.h"
#include "search/chartgrid.h"

namespace ChartStyle {

QColor seriesColor(int column)
{
    static const QColor base[] = {
        QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b), QColor(0xe1, 0x57, 0x59), QColor(0x76, 0xb7, 0xb2),
        QColor(0x59, 0xa1, 0x4f), QColor(0xed, 0xc9, 0x48), QColor(0xb0, 0x7a, 0xa1), QColor(0xff, 0x9d, 0xa7),
        QColor(0x9c, 0x75, 0x5f), QColor(0xba, 0xb0, 0xac),
    };
    const int known = int(std::size(base));
    if (column >= 0 && column < known)
        return base[column];
    // Beyond them, hues a golden angle apart, so that neighbours differ; light and dark in turn.
    const int n = qMax(0, column - known);
    const double hue = std::fmod(20.0 + n * 137.508, 360.0) / 360.0;
    return QColor::fromHsvF(float(hue), n % 2 ? 0.75f : 0.55f, n % 3 == 1 ? 0.62f : 0.88f);
}

CountScale countScale(double largest)
{
    double step = 1;
    for (double power = 1; largest / step > 6; power *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            step = factor * power;
            if (largest / step <= 6)
                break;
        }
    }
    return {qMax(step, qCeil(largest / step) * step), step};
}

QString countText(double count)
{
    return Values::number(count, 0);
}

QString pointText(const ChartGrid &grid, int row, int column)
{
    return QStringLiteral("%1, %2: %3")
        .arg(grid.rowLabels().at(row), grid.columnLabels().at(column), countText(grid.valueOrZero(row, column)));
}

QChart *newChart(const QFont &font)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 10, 4, 4)); // room for the half of the top mark's label above it
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setFont(font);
    chart->setTitleFont(font);
    // The theme's white is a gradient from white to white, filled pixel by pixel: plain white looks the same.
    chart->setBackgroundBrush(Qt::white);
    return chart;
}

void hideEmptyTitle(QChart *chart)
{
    for (QGraphicsItem *item : chart->childItems()) {
        auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
        if (text && text->toPlainText().isEmpty())
            text->hide();
    }
}

// The theme gives an axis its look as the axis goes into a chart: one axis put in a chart once tells it.
const AxisLook &axisLook()
{
    static const AxisLook look = [] {
        QChart chart;
        auto *axis = new QValueAxis;
        chart.addAxis(axis, Qt::AlignLeft);
        return AxisLook{axis->linePen(), axis->labelsBrush(), axis->gridLinePen()};
    }();
    return look;
}

} // namespace ChartStyle
