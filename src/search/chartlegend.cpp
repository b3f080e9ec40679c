#include "search/chartlegend.h"

#include <QEvent>
#include <QScrollBar>

#include "search/chartgrid.h"
#include "search/chartstyle.h"

namespace {
const int kSwatch = 12;
const int kWidest = 230; // past it a name wraps
}

ChartLegend::ChartLegend(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setResizeMode(Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setIconSize(QSize(kSwatch, kSwatch));
    setFrameShape(NoFrame);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    viewport()->setBackgroundRole(QPalette::Base);
}

void ChartLegend::setSeries(const ChartGrid &grid)
{
    clear();
    for (int column = 0; column < grid.columnCount(); ++column) {
        const QString &name = grid.columnLabels().at(column);
        QPixmap swatch(kSwatch, kSwatch);
        swatch.fill(ChartStyle::seriesColor(column));
        auto *item = new QListWidgetItem(QIcon(swatch), name, this);
        item->setToolTip(name);
        item->setFlags(Qt::ItemIsEnabled);
    }
    updateGeometry();
}

// As wide as the longest name in the font of the window the legend was put in, up to a limit.
QSize ChartLegend::sizeHint() const
{
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, fontMetrics().horizontalAdvance(item(i)->text()));
    const int room = kSwatch + 20 + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return QSize(qMin(widest, kWidest) + room, QListWidget::sizeHint().height());
}

void ChartLegend::changeEvent(QEvent *event)
{
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

QStringList ChartLegend::names() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}
