#pragma once
#include <QProxyStyle>

// The application's style, but for the frame around a tab widget's pages. The base style outlines that
// frame a pixel at a time down its sides, and the painter hands a tall run of such pixels to a pool of
// threads: waking them costs about a millisecond each time a window with tabs is painted, and they take
// the cores from whatever else runs meanwhile. Here the frame of the Fusion style is drawn by it at a small
// size and stretched to its full size in filled strips, which look the same.
class TabFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // Makes this the application's style, around the one it has. Safe to call more than once.
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    bool stretchable(const QStyleOption *option) const;
    void drawStretchedFrame(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
};
