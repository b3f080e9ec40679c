#include "platform/tabframestyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <memory>

namespace {
// How deep the base style's frame reaches into the page from each side, at most. Within it the corners are
// copied as drawn and every line along a side is one colour from end to end; the rest is the page's colour.
const int kEdge = 6;
const int kSmall = 2 * kEdge + 1;
} // namespace

void TabFrameStyle::install()
{
    if (!qobject_cast<TabFrameStyle *>(QApplication::style()))
        QApplication::setStyle(new TabFrameStyle(QApplication::style()->name()));
}

// Only over the style whose frame is known to be drawn so: another may shade its frame across the page.
bool TabFrameStyle::stretchable(const QStyleOption *option) const
{
    return baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0
           && option->rect.width() > kSmall && option->rect.height() > kSmall;
}

void TabFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    if (element == PE_FrameTabWidget && stretchable(option))
        drawStretchedFrame(option, painter, widget);
    else
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TabFrameStyle::drawStretchedFrame(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    // The frame is drawn over the window's colour: drawn small over it, every pixel of it is opaque, and an
    // opaque fill is a plain fill of memory.
    QImage small(kSmall, kSmall, QImage::Format_ARGB32_Premultiplied);
    small.fill(option->palette.window().color());
    {
        std::unique_ptr<QStyleOption> smallOption;
        if (const auto *frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame *>(option))
            smallOption = std::make_unique<QStyleOptionTabWidgetFrame>(*frame);
        else
            smallOption = std::make_unique<QStyleOption>(*option);
        smallOption->rect = small.rect();
        QPainter smallPainter(&small);
        baseStyle()->drawPrimitive(PE_FrameTabWidget, smallOption.get(), &smallPainter, widget);
    }

    const QRect r = option->rect;
    const int across = r.width() - 2 * kEdge, down = r.height() - 2 * kEdge;
    const QSize corner(kEdge, kEdge);
    painter->drawImage(QRect(r.topLeft(), corner), small, QRect(0, 0, kEdge, kEdge));
    painter->drawImage(QRect(QPoint(r.right() - kEdge + 1, r.top()), corner), small, QRect(kEdge + 1, 0, kEdge, kEdge));
    painter->drawImage(QRect(QPoint(r.left(), r.bottom() - kEdge + 1), corner), small, QRect(0, kEdge + 1, kEdge, kEdge));
    painter->drawImage(QRect(QPoint(r.right() - kEdge + 1, r.bottom() - kEdge + 1), corner), small,
                       QRect(kEdge + 1, kEdge + 1, kEdge, kEdge));
    for (int depth = 0; depth < kEdge; ++depth) {
        painter->fillRect(QRect(r.left() + kEdge, r.top() + depth, across, 1), small.pixelColor(kEdge, depth));
        painter->fillRect(QRect(r.left() + kEdge, r.bottom() - depth, across, 1),
                          small.pixelColor(kEdge, kSmall - 1 - depth));
        painter->fillRect(QRect(r.left() + depth, r.top() + kEdge, 1, down), small.pixelColor(depth, kEdge));
        painter->fillRect(QRect(r.right() - depth, r.top() + kEdge, 1, down),
                          small.pixelColor(kSmall - 1 - depth, kEdge));
    }
    painter->fillRect(QRect(r.left() + kEdge, r.top() + kEdge, across, down), small.pixelColor(kEdge, kEdge));
}
