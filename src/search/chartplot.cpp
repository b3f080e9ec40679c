#include "search/chartplot.h"

#include <QAreaSeries>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QScrollBar>
#include <QValueAxis>
#include <QtMath>

#include "search/chartbars.h"
#include "search/chartstyle.h"
#include "search/chartview.h"
#include "search/countmarks.h"
#include "search/rowlabels.h"

namespace {
const double kBarShare = 0.8; // of its place along the axis, the width of a bar
const double kAreaPitch = 12; // the least room between two rows of areas
const int kLongestLabel = 150; // a row label is shortened past this
const double kGridLevel = 2;   // where Qt Charts puts the lines of its axes: over the plot area, under the series
const double kSeriesLevel = 4; // and its series, over the axes
}

CategoryPlot::CategoryPlot(Kind kind, bool markers, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_markers(markers), m_chart(ChartStyle::newChart(font())),
      m_view(new ChartView(m_chart)), m_rowAxis(new QValueAxis(this)),
      m_countAxis(new QValueAxis(this)), m_margins(m_chart->margins())
{
    // Both axes are unseen: RowLabels draws the one of the rows, CountMarks and CountLines the other. Areas
    // are drawn by the chart against them; bars are drawn by ChartBars, and for bars the axes only hold the
    // ranges: an axis put in a chart costs as much to build as the rest of the plot.
    m_rowAxis->setVisible(false);
    m_countAxis->setVisible(false);
    ChartStyle::hideEmptyTitle(m_chart);
    if (kind == Areas) {
        m_chart->addAxis(m_rowAxis, Qt::AlignBottom);
        m_chart->addAxis(m_countAxis, Qt::AlignLeft);
    }

    m_view->describe = [this](const QPoint &pos) { return describe(pos); };
    m_view->setRenderHint(QPainter::Antialiasing, kind == Areas); // bars whole pixels wide
    connect(m_chart, &QChart::plotAreaChanged, this, &CategoryPlot::follow);
    m_view->installEventFilter(this);

    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
}

CategoryPlot::CategoryPlot(Kind kind, const ChartGrid &grid, bool markers, QWidget *parent)
    : CategoryPlot(kind, markers, parent)
{
    setGrid(grid);
}

void CategoryPlot::setGrid(const ChartGrid &grid)
{
    Q_ASSERT(!hasGrid());
    m_grid = grid;
    if (m_kind == Bars)
        addBars();
    else
        addAreas();
}

QScrollBar *CategoryPlot::scrollBar() const
{
    return m_view->horizontalScrollBar();
}

QStringList CategoryPlot::countLabels() const
{
    return m_counts->labels();
}

bool CategoryPlot::labelsTurned() const
{
    return m_rowLabels->turned();
}

QStringList CategoryPlot::rowLabels() const
{
    return m_rowLabels->labels();
}

// Each cell with a count is a place along the axis, with a place left empty between two rows. Each column
// is a stack of bars that has a count only at the places of its cells, so that the bars of a row stand
// side by side without room for the columns it has no count of.
void CategoryPlot::addBars()
{
    QVector<double> rowEnds;
    for (int row = 0; row < m_grid.rowCount(); ++row) {
        const int first = m_bars.size() + (row > 0);
        m_bars.resize(first, QPoint(-1, -1));
        for (int column = 0; column < m_grid.columnCount(); ++column) {
            if (m_grid.value(row, column))
                m_bars.append(QPoint(column, row));
        }
        if (m_bars.size() == first)
            m_bars.append(QPoint(-1, -1));
        rowEnds.append(m_bars.size()); // halfway to the next row's first bar
    }
    QVector<ChartBars::Bar> bars;
    for (int place = 0; place < m_bars.size(); ++place) {
        const QPoint cell = m_bars.at(place);
        if (cell.x() >= 0)
            bars.append({double(place), m_grid.valueOrZero(cell.y(), cell.x()), cell.x()});
    }
    m_drawnBars = new ChartBars(std::move(bars), kBarShare, m_chart);
    m_drawnBars->setZValue(kSeriesLevel);
    addRowAxis(-1, rowEnds, (kNarrowest + 0.5) / kBarShare);
    attachCounts(m_grid.largest());
}

void CategoryPlot::addAreas()
{
    const int rows = m_grid.rowCount();
    double top = 0;
    m_below.resize(rows);
    for (int row = 0; row < rows; ++row) {
        double sum = 0;
        for (int column = 0; column < m_grid.columnCount(); ++column) {
            m_below[row].append(sum);
            sum += m_grid.valueOrZero(row, column);
        }
        m_below[row].append(sum);
        top = qMax(top, sum);
    }
    // A single row still gets an area: it spans most of its row.
    QVector<double> xs{-0.4, 0.4};
    if (rows > 1) {
        xs.clear();
        for (int row = 0; row < rows; ++row)
            xs.append(row);
    }
    for (int column = 0; column < m_grid.columnCount(); ++column) {
        auto *upper = new QLineSeries, *lower = new QLineSeries;
        for (double x : xs) {
            const QVector<double> &below = m_below.at(rows > 1 ? int(x) : 0);
            lower->append(x, below.at(column));
            upper->append(x, below.at(column + 1));
        }
        auto *area = new QAreaSeries(upper, lower);
        upper->setParent(area);
        lower->setParent(area);
        area->setName(m_grid.columnLabels().at(column));
        const QColor colour = ChartStyle::seriesColor(column);
        area->setColor(colour);
        area->setBorderColor(colour.darker(120));
        area->setPointsVisible(m_markers);
        m_chart->addSeries(area);
    }
    QVector<double> rowEnds;
    for (int row = 0; row < rows; ++row)
        rowEnds.append(row + 0.5);
    addRowAxis(-0.5, rowEnds, kAreaPitch);
    attachCounts(top);
}

// The rows' labels, each in the middle of its stretch of the axis from `start`, shortened past a length.
// Turned labels need their line's height across a row, and a little more to breathe.
void CategoryPlot::addRowAxis(double start, const QVector<double> &rowEnds, double leastPitch)
{
    m_rowAxis->setRange(start, rowEnds.last());
    const QFontMetrics fm(font());
    QStringList shown;
    for (const QString &label : m_grid.rowLabels())
        shown << fm.elidedText(label, Qt::ElideRight, kLongestLabel);
    const ChartStyle::AxisLook &look = ChartStyle::axisLook();
    m_rowLabels = new RowLabels(shown, rowEnds, start, font(), look.line, look.labels, m_chart);
    m_rowLabels->setZValue(kGridLevel);
    const double line = fm.height() / qCos(qDegreesToRadians(RowLabels::kTurn)) + 2;
    m_leastPitch = leastPitch;
    for (int row = 0; row < rowEnds.size(); ++row)
        m_leastPitch = qMax(m_leastPitch, line / m_rowLabels->stretch(row));
}

// The count axis of the drawing is unseen: its lines run across the drawing (CountLines) and its marks stand
// beside it (CountMarks), in the axis' colours, and stay at the left as the drawing scrolls.
void CategoryPlot::attachCounts(double largest)
{
    m_countAxis->setRange(0, ChartStyle::countScale(largest).top);
    for (QAbstractSeries *series : m_chart->series()) {
        series->attachAxis(m_rowAxis);
        series->attachAxis(m_countAxis);
    }
    const ChartStyle::AxisLook &look = ChartStyle::axisLook();
    m_counts = new CountMarks(largest, look.line, look.labels, m_chart->backgroundBrush(), this);
    m_lines = new CountLines(largest, look.grid, m_chart);
    m_lines->setZValue(kGridLevel);
    connect(m_rowAxis, &QValueAxis::rangeChanged, this, &CategoryPlot::frameChanged);
    static_cast<QHBoxLayout *>(layout())->insertWidget(0, m_counts);
}

// Keeps the count marks level with the drawing, and the rows fitted to the room there is.
void CategoryPlot::follow(const QRectF &plotArea)
{
    if (plotArea.width() < 1 || !hasGrid())
        return;
    m_counts->setSpan(plotArea.top(), plotArea.bottom());
    fitRows();
    frameChanged();
}

PlotFrame CategoryPlot::frame() const
{
    return {m_chart->plotArea(), m_rowAxis->min(), m_rowAxis->max(), m_countAxis->max()};
}

void CategoryPlot::frameChanged()
{
    const PlotFrame now = frame();
    m_lines->setFrame(now);
    m_rowLabels->setFrame(now);
    if (m_drawnBars)
        m_drawnBars->setFrame(now);
}

// Before the drawing is laid out for a new size: fitted then, the rows are laid out once, not a second time
// once the plot area shows how they fit.
bool CategoryPlot::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        fitRows();
    return QWidget::eventFilter(watched, event);
}

// Turns the labels when one does not fit across its row, and gives the drawing room enough. It depends on
// the width of the view alone, so that it can be done before the drawing is laid out.
void CategoryPlot::fitRows()
{
    if (!hasGrid())
        return;
    const int rows = m_rowLabels->labels().size();
    const double start = m_rowLabels->start(), end = m_rowLabels->end();
    // The room for a unit of the axis, at least the least the rows need: whether the labels turn does not
    // change it, nor the room they take.
    const double pitch = qMax(m_view->width() / (end - start), m_leastPitch);
    bool turned = false;
    for (int row = 0; row < rows && !turned; ++row)
        turned = m_rowLabels->across(row, false) + 8 > m_rowLabels->stretch(row) * pitch;
    m_rowLabels->setTurned(turned);
    // A turned label stands centred under its row: the axis runs on past the first and the last rows for the
    // part of their labels that reaches beyond them.
    const auto beyond = [&](int row) {
        const double half = m_rowLabels->across(row, true) / 2 + 6;
        return turned ? qMax(0.0, half / pitch - m_rowLabels->stretch(row) / 2) : 0.0;
    };
    const double before = beyond(0), after = beyond(rows - 1);
    m_rowAxis->setRange(start - before, end + after);
    // Below the plot area, the room of the row axis.
    m_chart->setMargins(m_margins + QMargins(0, 0, 0, qCeil(m_rowLabels->depth())));
    // Besides the rows, the chart's margins around its plot area.
    m_view->setLeastWidth(qCeil((end - start + before + after) * m_leastPitch + m_margins.left() + m_margins.right() + 2));
}

QString CategoryPlot::describe(const QPoint &pos) const
{
    const QPointF scene = m_view->mapToScene(pos);
    if (m_chart->plotArea().contains(scene)) {
        const QPointF value = frame().valueAt(scene);
        if (m_kind == Bars) {
            // Anywhere above a bar points at it: a small count's bar is too low to aim at.
            const int place = qRound(value.x());
            if (place < 0 || place >= m_bars.size() || m_bars.at(place).x() < 0 || qAbs(value.x() - place) > kBarShare / 2)
                return {};
            return ChartStyle::pointText(m_grid, m_bars.at(place).y(), m_bars.at(place).x());
        }
        // The area under the pointer, at the nearest row.
        const int row = qBound(0, qRound(value.x()), m_grid.rowCount() - 1);
        const QVector<double> &below = m_below.at(row);
        for (int column = 0; column < m_grid.columnCount(); ++column) {
            if (value.y() >= below.at(column) && value.y() < below.at(column + 1))
                return ChartStyle::pointText(m_grid, row, column);
        }
        return {};
    }
    // A row's label, maybe shortened: pointed at, it is read whole.
    const int row = m_rowLabels->rowAt(scene);
    return row < 0 ? QString() : m_grid.rowLabels().at(row);
}

QPoint CategoryPlot::placeOf(int row, int column, double count) const
{
    double x = m_grid.rowCount() > 1 ? row : 0;
    if (m_kind == Bars) {
        x = m_bars.indexOf(QPoint(column, row));
        if (x < 0)
            return {};
    }
    return m_view->mapTo(this, m_view->mapFromScene(frame().positionOf(QPointF(x, count))));
}

// The wheel turns the only way there is to scroll: sideways.
void CategoryPlot::wheelEvent(QWheelEvent *event)
{
    QCoreApplication::sendEvent(scrollBar(), event);
}
