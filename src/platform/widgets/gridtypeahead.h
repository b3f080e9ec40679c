#pragma once
#include <QObject>
#include <QString>

class DataControl;
class DataGrid;
class QKeyEvent;
class Recordset;

// Type-ahead over a list grid in the Spanish order of a text column (a surname): letters typed in the grid
// move its data control to the first row, from the current one on, whose text is at or after the typed
// text in that order (SpanishOrder); Backspace starts over at the first row. The grid's caption shows what
// was typed, or a hint. Quotes are ordinary characters; an empty list only changes the caption; past the
// last text no row is current. A list sorted by the text's sort key (Apellido_Orden) is searched by
// halving it; any other list row by row.
class GridTypeAhead : public QObject {
    Q_OBJECT
public:
    GridTypeAhead(DataGrid *grid, DataControl *rows, const QString &column, const QString &hint,
                  QObject *parent = nullptr);
    QString typed() const { return m_typed; }

private:
    void keyPressed(QKeyEvent *event, bool &handled);
    void search();
    bool sortedByText(const Recordset &rs) const;
    DataGrid *m_grid;
    DataControl *m_rows;
    QString m_column;
    QString m_hint;
    QString m_typed;
};
