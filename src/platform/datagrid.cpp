#include "datagrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTimer>
#include <cmath>

#include "datacontrol.h"
#include "dberror.h"
#include "protegido.h"
#include "values.h"

// --- RecordsetModel --------------------------------------------------------------------------


RecordsetModel::RecordsetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void RecordsetModel::setDataControl(DataControl *dc)
{
    if (m_dc)
        disconnect(m_dc, nullptr, this, nullptr);
    m_dc = dc;
    if (dc) {
        connect(dc, &DataControl::refreshed, this, [this] { reset(); });
        connect(dc, &DataControl::rowChanged, this, &RecordsetModel::rowChanged);
        connect(dc, &DataControl::rowInserted, this, &RecordsetModel::rowInserted);
        connect(dc, &DataControl::rowRemoved, this, &RecordsetModel::rowRemoved);
        connect(dc, &DataControl::rowsSpliced, this, &RecordsetModel::rowsSpliced);
        connect(dc, &DataControl::rowsReordered, this, [this] { reset(); });
        connect(dc, &QObject::destroyed, this, [this] { reset(); });
    }
    reset();
}

void RecordsetModel::setColumns(const QVector<GridColumn> &columns)
{
    m_columns = columns;
    reset();
}

QVector<GridColumn> RecordsetModel::columns() const
{
    return m_shown;
}

void RecordsetModel::resolveColumns()
{
    m_shown = m_columns;
    m_fieldIndex.clear();
    const Recordset *rs = m_dc ? m_dc->recordsetOrNull() : nullptr;
    const bool open = rs && rs->isOpen();
    if (m_shown.isEmpty() && open) {
        const QStringList names = rs->fieldNames();
        for (int i = 0; i < names.size(); ++i) {
            m_shown.append(GridColumn{names[i], names[i], 0, QString()});
            m_fieldIndex.append(i);
        }
    } else {
        for (const GridColumn &c : m_shown)
            m_fieldIndex.append(open ? rs->fieldIndex(c.field) : -1);
    }
    m_rowCount = sourceRowCount();
}

void RecordsetModel::reset()
{
    m_readFailureReported = false;
    beginResetModel();
    resolveColumns();
    endResetModel();
}

int RecordsetModel::sourceRowCount() const
{
    const Recordset *rs = m_dc ? m_dc->recordsetOrNull() : nullptr;
    return rs && rs->isOpen() ? std::max(0, rs->RecordCount()) : 0;
}

// A changed row repaints that row only.
void RecordsetModel::rowChanged(int row)
{
    if (sourceRowCount() != m_rowCount) {
        reset();
        return;
    }
    if (row >= 0 && row < m_rowCount && !m_shown.isEmpty())
        emit dataChanged(index(row, 0), index(row, m_shown.size() - 1));
}

void RecordsetModel::rowInserted(int row)
{
    if (row < 0 || row > m_rowCount || sourceRowCount() != m_rowCount + 1) {
        reset();
        return;
    }
    beginInsertRows(QModelIndex(), row, row);
    ++m_rowCount;
    endInsertRows();
}

void RecordsetModel::rowRemoved(int row)
{
    if (row < 0 || row >= m_rowCount || sourceRowCount() != m_rowCount - 1) {
        reset();
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    --m_rowCount;
    endRemoveRows();
}

// Rows the list found added or deleted by another desk once it read all its keys.
void RecordsetModel::rowsSpliced(int first, int removed, int inserted)
{
    const int count = sourceRowCount();
    if (count == m_rowCount)
        return; // read again already
    if (first < 0 || removed < 0 || inserted < 0 || first + removed > m_rowCount
        || m_rowCount - removed + inserted != count) {
        reset();
        return;
    }
    if (removed > 0) {
        beginRemoveRows(QModelIndex(), first, first + removed - 1);
        m_rowCount -= removed;
        endRemoveRows();
    }
    if (inserted > 0) {
        beginInsertRows(QModelIndex(), first, first + inserted - 1);
        m_rowCount += inserted;
        endInsertRows();
    }
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown.size();
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= m_shown.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole && role != Qt::ToolTipRole)
        return {};
    const int field = m_fieldIndex.value(index.column(), -1);
    const Recordset *rs = m_dc ? m_dc->recordsetOrNull() : nullptr;
    if (field < 0 || !rs || !rs->isOpen() || index.row() >= rs->RecordCount())
        return {};
    QVariant value;
    try {
        value = rs->valueAt(index.row(), field);
    } catch (const DbError &e) {
        reportReadFailure(e);
        return role == Qt::TextAlignmentRole ? QVariant() : QVariant(QStringLiteral("#Error"));
    }
    if (role == Qt::TextAlignmentRole) {
        double d;
        const bool number = value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Bool && Values::asNumber(value, &d);
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    return Values::display(value, m_shown.at(index.column()).format);
}

// Cells are read while they are painted: the failure is told once, after the painting, and not again
// for every cell until the rows are read anew.
void RecordsetModel::reportReadFailure(const DbError &e) const
{
    if (m_readFailureReported)
        return;
    m_readFailureReported = true;
    QTimer::singleShot(0, this, [e] { MostrarError(e); });
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_shown.size()) {
        const GridColumn &c = m_shown.at(section);
        return c.caption.isEmpty() ? c.field : c.caption;
    }
    if (o == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    return QAbstractTableModel::headerData(section, o, role);
}


// --- DataGrid --------------------------------------------------------------------------------

// The column header with the grid's caption bar above the column captions.
class DataGrid::CaptionHeader : public QHeaderView {
public:
    explicit CaptionHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

    void setCaption(const QString &caption)
    {
        m_caption = caption;
        updateGeometry();
        viewport()->update();
    }

    int captionHeight() const
    {
        return m_caption.isEmpty() ? 0 : fontMetrics().height() + 8;
    }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        s.setHeight(s.height() + captionHeight());
        return s;
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QHeaderView::paintSection(painter, rect.adjusted(0, captionHeight(), 0, 0), logicalIndex);
    }

    void paintEvent(QPaintEvent *e) override
    {
        QHeaderView::paintEvent(e);
        const int h = captionHeight();
        if (h == 0)
            return;
        QPainter p(viewport());
        QStyleOptionHeader opt;
        opt.initFrom(this);
        opt.rect = QRect(0, 0, viewport()->width(), h);
        opt.section = 0;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.textAlignment = Qt::AlignCenter;
        opt.text = m_caption;
        style()->drawControl(QStyle::CE_Header, &opt, &p, this);
    }

private:
    QString m_caption;
};

// The cells' delegate, which measures a column's values for sizeColumns() once per value: a value that
// repeats down a column (a currency, a count of rooms, an empty cell) has its text laid out only once.
class DataGrid::MeasuringDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void beginSizing() { m_sizing = true; }
    void endSizing()
    {
        m_sizing = false;
        m_sizes.clear();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the text tells one cell's size from another's: the rows give no font, icon or check of their own.
        const QVariant text = index.data(Qt::DisplayRole);
        if (!m_sizing || text.isNull())
            return QStyledItemDelegate::sizeHint(option, index);
        if (option.rect.size() != m_cellSize) { // the text wraps within the cell
            m_sizes.clear();
            m_cellSize = option.rect.size();
        }
        auto found = m_sizes.constFind(text.toString());
        if (found == m_sizes.constEnd())
            found = m_sizes.insert(text.toString(), QStyledItemDelegate::sizeHint(option, index));
        return *found;
    }

private:
    bool m_sizing = false;
    mutable QSize m_cellSize;
    mutable QHash<QString, QSize> m_sizes;
};

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new RecordsetModel(this))
{
    m_header = new CaptionHeader(this);
    setHorizontalHeader(m_header);
    m_cells = new MeasuringDelegate(this);
    setItemDelegate(m_cells);
    m_header->setSectionsClickable(false);
    m_header->setHighlightSections(false);
    // While rows come and go the view moves its own current row; the data control's row is what counts.
    // Connected before the view is, so that the view's moves are already ignored.
    for (auto about : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
        connect(m_model, about, this, [this] { m_syncing = true; });
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(14);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { rowActivated(current); });
    m_header->setStretchLastSection(true);
    // Column widths follow the rows a list reads as it opens: sizing columns reads no further.
    m_header->setResizeContentsPrecision(Recordset::kFirstPageRows);
    for (auto done : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, done, this, [this] {
            m_syncing = false;
            syncFromDataControl();
        });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // A grid out of sight (a tab behind, a window being built) sizes its columns once it is shown:
        // measuring every value it reads meanwhile would be for nothing.
        if (isVisible())
            sizeColumns();
        else
            m_sizePending = true;
        syncFromDataControl();
    });
}

void DataGrid::showEvent(QShowEvent *event)
{
    if (m_sizePending) {
        m_sizePending = false;
        sizeColumns();
    }
    if (m_geometriesPending) {
        m_geometriesPending = false;
        updateGeometries();
    }
    QTableView::showEvent(event);
}

// Each column as wide as its caption and its values, within reason; the last one takes the rest of the
// width. Once rows have been shown the columns only grow, for values wider than those before, so that a
// width the user gave a column is kept while the rows change.
void DataGrid::sizeColumns()
{
    const auto cols = m_model->columns();
    const int widest = fontMetrics().averageCharWidth() * kWidestColumnChars;
    m_cells->beginSizing();
    for (int i = 0; i < cols.size(); ++i) {
        const int given = cols.at(i).width > 0 ? cols.at(i).width : m_header->defaultSectionSize();
        const int wanted = std::max({given, m_header->sectionSizeHint(i), sizeHintForColumn(i) + 8});
        const int fitted = std::min(wanted, std::max(given, widest));
        setColumnWidth(i, m_columnsSized ? std::max(columnWidth(i), fitted) : fitted);
    }
    m_cells->endSizing();
    m_columnsSized = m_columnsSized || m_model->rowCount() > 0;
}

void DataGrid::setDataSource(DataControl *dc)
{
    if (m_dc)
        disconnect(m_dc, nullptr, this, nullptr);
    m_dc = dc;
    if (dc)
        connect(dc, &DataControl::moveComplete, this, [this] { syncFromDataControl(); });
    m_model->setDataControl(dc);
}

DataControl *DataGrid::dataSource() const
{
    return m_dc;
}

void DataGrid::setColumns(const QVector<GridColumn> &columns)
{
    m_columnsSized = false;
    m_model->setColumns(columns);
}

void DataGrid::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_header->setCaption(caption);
    if (isVisible())
        updateGeometries();
    else
        m_geometriesPending = true; // laid out as it is shown
    emit captionChanged(caption);
}

int DataGrid::currentRowIndex() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    emit keyPressed(event, handled);
    if (handled) {
        event->accept();
        return;
    }
    // The end is the last row as the list finally stands: it may hold rows that the grid has not heard of.
    if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier) && m_dc && m_dc->isOpen()) {
        event->accept();
        protegido([this] { m_dc->MoveLast(); });
        return;
    }
    // Letters belong to the window's own type-ahead: the grid has no keyboard search of its own that
    // would move the row after the window's search placed it.
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::rowActivated(const QModelIndex &current)
{
    if (m_syncing || !m_dc || !current.isValid())
        return;
    const Recordset *rs = m_dc->recordsetOrNull();
    if (rs && rs->hasCurrentRow() && rs->currentRow() == current.row())
        return;
    protegido([&] { m_dc->moveTo(current.row()); });
}

void DataGrid::syncFromDataControl()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const Recordset *rs = m_dc ? m_dc->recordsetOrNull() : nullptr;
    const int row = rs && rs->isOpen() && rs->hasCurrentRow() ? rs->currentRow() : -1;
    if (row >= 0 && row < m_model->rowCount()) {
        const int column = std::max(0, currentIndex().column());
        const QModelIndex target = m_model->index(row, std::min(column, std::max(0, m_model->columnCount() - 1)));
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(target);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_syncing = false;
}
