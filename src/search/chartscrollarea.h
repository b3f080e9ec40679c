#pragma once
#include <QAbstractScrollArea>

// A flat statistics chart painted in the viewport of a scroll area: laid out again when its size or font
// changes, repainted as it scrolls, and telling in a tooltip what the pointer is at.
class ChartScrollArea : public QAbstractScrollArea {
    Q_OBJECT
public:
    // What pointing at a place of the viewport shows; empty where there is nothing to tell.
    virtual QString toolTipAt(const QPoint &pos) const = 0;

protected:
    explicit ChartScrollArea(QWidget *parent);
    // Places the drawing in the viewport as it is now.
    virtual void relayout() = 0;

    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
};
