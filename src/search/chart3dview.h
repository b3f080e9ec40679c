#pragma once
#include <QImage>
#include <QWidget>

#include "search/chartgrid.h"

class QAbstract3DGraph;

// A statistics chart drawn in three dimensions: the grid's rows along the width, its columns in depth, each
// column in its colour. Pointing at a bar or point shows its row, column and count.
class Chart3DView : public QWidget {
    Q_OBJECT
public:
    enum Kind { Bars, Area };
    // Whether this machine gives the OpenGL context that three-dimensional drawing needs (not, for one,
    // under the offscreen platform). Asked once.
    static bool available();

    Chart3DView(Kind kind, const ChartGrid &grid, QWidget *parent = nullptr);
    // The chart as it is drawn now, at the widget's size.
    QImage picture() const;

private:
    void followPointer(Kind kind);
    // A tooltip for the cell, or none for a row or column of -1.
    void showPoint(int row, int column);
    ChartGrid m_grid;
    QAbstract3DGraph *m_graph;
};
