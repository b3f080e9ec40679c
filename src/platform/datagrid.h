#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <QVector>

class DataControl;
class DbError;

// One column of a data grid: the field it shows, its caption, least width in pixels (0: default) and an
// optional format ("dd/MM/yyyy" for dates, "#,##0.00" for numbers, "Yes/No" for yes/no).
struct GridColumn {
    QString field;
    QString caption;
    int width = 0;
    QString format;
};

// Rows of a data control as a table model: reads only the rows that are shown. A value that cannot be
// read shows as "#Error", and the failure is reported once until the rows are read again.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject *parent = nullptr);
    void setDataControl(DataControl *dc);
    void setColumns(const QVector<GridColumn> &columns); // empty: every field, captioned by its name
    QVector<GridColumn> columns() const;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
private:
    void reset();
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowsSpliced(int first, int removed, int inserted);
    int sourceRowCount() const;
    void resolveColumns();
    void reportReadFailure(const DbError &e) const;
    QPointer<DataControl> m_dc;
    QVector<GridColumn> m_columns;
    QVector<GridColumn> m_shown;   // the columns given, or every field when none were given
    QVector<int> m_fieldIndex;
    int m_rowCount = 0;
    mutable bool m_readFailureReported = false;
};

// Read-only data grid bound to a data control: selecting a row makes it current, a move of the data
// control selects its row. keyPressed() lets a window implement type-ahead; set `handled` to keep the
// grid from acting on the key.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    void setDataSource(DataControl *dc);
    DataControl *dataSource() const;
    void setColumns(const QVector<GridColumn> &columns);
    RecordsetModel *recordsetModel() const { return m_model; }
    // Caption text shown in a bar above the column captions; empty hides it.
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    // The row the grid shows as current (0-based), -1 when none.
    int currentRowIndex() const;
signals:
    void keyPressed(QKeyEvent *event, bool &handled);
    void captionChanged(const QString &caption);
protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
private:
    class CaptionHeader;
    class MeasuringDelegate;
    static constexpr int kWidestColumnChars = 40;
    void sizeColumns();
    void syncFromDataControl();
    void rowActivated(const QModelIndex &current);
    CaptionHeader *m_header = nullptr;
    MeasuringDelegate *m_cells = nullptr;
    RecordsetModel *m_model;
    QPointer<DataControl> m_dc;
    QString m_caption;
    bool m_syncing = false;
    bool m_columnsSized = false;
    // What waits for the grid to be shown: rows came, or the caption changed, while it was hidden.
    bool m_sizePending = false;
    bool m_geometriesPending = false;
};
