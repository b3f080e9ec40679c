#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "keyallocator.h"
#include "recordset.h"

class Connection;
class Binding;

// The ADO data control: a query (RecordSource), its recordset with a current row, the controls bound to
// it, and the writing back of the current row to one base table. It writes only on an explicit Update()
// or Delete(); moving or refreshing never writes.
//
// Write-back: the base table is the first table after FROM unless setBaseTable() names one; only the
// result columns that the base table has are written (in a join the first column of a name wins). A row
// is addressed by its rowid when the list knows it, else by the table's key, else by the values it was
// read with. Writes are optimistic: a change is written only where the changed columns still hold the
// values that were read, and a delete only where the whole row does; otherwise nothing is written and
// DbError RowConflict says that another user changed or deleted the row. A column given the value it was
// read with is no change: it is neither written nor checked, so another user's change of it stays.
// A text longer than its column's declared size (VARCHAR(n)) is refused whole, never cut.
class DataControl : public QObject {
    Q_OBJECT
public:
    enum EditMode { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
    enum Reason { adRsnAddNew = 1, adRsnDelete = 2, adRsnUpdate = 3, adRsnUndoUpdate = 4, adRsnUndoAddNew = 5,
                  adRsnRequery = 7, adRsnResynch = 8, adRsnMove = 10, adRsnMoveFirst = 12, adRsnMoveNext = 13,
                  adRsnMovePrevious = 14, adRsnMoveLast = 15 };

    explicit DataControl(QObject *parent = nullptr);
    ~DataControl() override;

    // The connection it reads and writes through; the shared connection unless one is given.
    // A string such as "DSN=VARNOQUE" is accepted for the record and changes nothing.
    void setConnection(Connection *connection);
    Connection &connection() const;

    // The query. Values that a user typed go in `params`, bound to its '?' placeholders.
    void setRecordSource(const QString &sql, const QVariantList &params = {});
    QString RecordSource() const { return m_sql; }
    QVariantList RecordSourceParams() const { return m_params; }

    void setBaseTable(const QString &table, const QString &keyColumn = QString());
    QString baseTable() const;

    // Runs the query again and makes its first row current. Throws DbError when the query fails;
    // the previous rows are then gone (the control is closed) and no event fires.
    void Refresh();
    bool isOpen() const;
    Recordset &recordset(); // throws DbError 3704 when never refreshed
    const Recordset *recordsetOrNull() const;

    // Navigation; each fires moveComplete.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void moveTo(int row); // 0-based
    // Reads the rest of the list's keys now (see Recordset::readAllKeys); the views hear at once of rows
    // that another desk added or deleted since the list was opened.
    void readAllKeys();

    // Current-row values: the pending edit buffer first, then the recordset. Throws DbError 3021 with no
    // current row.
    QVariant value(const QString &field) const;
    // Changes a value of the current row's edit buffer; written by Update().
    void setValue(const QString &field, const QVariant &value);

    // Begins a new row (current, empty but for defaults set afterwards with setValue). Fires moveComplete
    // and recordChangeComplete(adRsnAddNew).
    void AddNew();
    // Writes the pending new or changed row (the bound controls' changes included) in one transaction.
    // When it throws DbError nothing was stored and the edit stays pending (a retry writes it once);
    // when it returns, the row is stored and read back.
    void Update();
    // Drops the pending edit and shows the stored values again.
    void CancelUpdate();
    // Deletes the current row from the base table; the next row (or the new last one) becomes current.
    void Delete();
    // Reads the current row again as it is stored now, dropping a pending edit; a row that no longer
    // exists leaves the list. Fires recordChangeComplete(adRsnResynch).
    void Resync();
    // Draws the key of each new row (the listings share one series of ids); none: the table's own.
    void setKeyAllocator(KeyAllocator allocator) { m_keyAllocator = std::move(allocator); }
    EditMode editMode() const { return m_editMode; }
    bool hasPendingChanges() const;
    // Whether the current row's `field` was given a value (typed into a bound control or set by code)
    // since the row was read or last stored.
    bool isChanged(const QString &field) const;

    // The current row's edit as it stands: the values the row was read with and the changes on them.
    // A save that writes this row with others in one transaction keeps it first; should a later write
    // fail and the transaction roll back, restoreEdit() puts the row back as it was before the save, so
    // that a retry is checked against the values first read and not against those the failed save wrote.
    struct EditSnapshot {
        bool hasRow = false;
        int row = -1;
        QVector<QVariant> read;
        std::optional<qint64> rowid;
        EditMode mode = adEditNone;
        QVector<QPair<QString, QVariant>> pending;
        int rowBeforeAdd = -1;
    };
    EditSnapshot editSnapshot() const;
    void restoreEdit(const EditSnapshot &snapshot);

    // Bound controls register themselves here (Binding's constructor does it).
    void addBinding(Binding *binding);
    void removeBinding(Binding *binding);

    // The key of the row the last Update() inserted (a listing's InmuebleId, a client's ClienteId...).
    QVariant lastInsertedKey() const { return m_lastInsertedKey; }

signals:
    void moveComplete();
    void recordChangeComplete(int reason);
    // The query ran again (a grid re-reads its rows).
    void refreshed();
    // A row was added, changed or removed without a new query; the three after it say which.
    void rowsChanged();
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    // The list read the rest of its keys and found rows that another desk added or deleted since it was
    // opened: rows [first, first + removed) gave way to `inserted` others, every other row keeping its
    // place; or, rowsReordered, any row may stand elsewhere. rowsChanged follows either. The current row
    // is still the same row.
    void rowsSpliced(int first, int removed, int inserted);
    void rowsReordered();

private:
    struct TableInfo;
    struct PendingWrite;
    struct StoredRow;

    void loadBindings();
    void showInBindings(const QString &field, const QVariant &value);
    void collectBindings();
    QVector<QPair<QString, QVariant>> pendingWithBindings() const;
    PendingWrite pendingWrite(const TableInfo &info) const;
    QVector<QVariant> readRow() const;
    StoredRow insertRow(Connection &db, const TableInfo &info, PendingWrite write);
    StoredRow updateRow(Connection &db, const TableInfo &info, const PendingWrite &write);
    StoredRow readStoredRow(Connection &db, const TableInfo &info, qint64 rowid) const;
    std::optional<qint64> currentRowid(Connection &db, const TableInfo &info) const;
    bool rowExists(Connection &db, const TableInfo &info, qint64 rowid) const;
    bool droppedNewRow();
    [[noreturn]] void conflict(Connection &db, const TableInfo &info, std::optional<qint64> rowid, bool deleting) const;
    QString readValuesCondition(const TableInfo &info, const QStringList &columns, QVariantList *params) const;

    Connection *m_connection = nullptr;
    QString m_sql;
    QVariantList m_params;
    QString m_baseTable;
    QString m_keyColumn;
    std::unique_ptr<Recordset> m_rs;
    EditMode m_editMode = adEditNone;
    QVector<QPair<QString, QVariant>> m_pending; // field -> new value
    QList<Binding *> m_bindings;
    QVariant m_lastInsertedKey;
    KeyAllocator m_keyAllocator;

    const TableInfo &tableInfo();
    void discardPending();
    void move(const std::function<void(Recordset &)> &step);
    void afterMove();
    void renumbered(const Recordset::Renumbering &change);
    void announceRenumbering();
    void requireCurrentRow() const;
    void removeCurrentRow();
    std::unique_ptr<TableInfo> m_info;
    bool m_baseTableExplicit = false;
    int m_rowBeforeAdd = -1;
    std::optional<qint64> m_rowidBeforeAdd;
    // A renumbering of the list not yet told: told at once when a move of this control set it off,
    // else once the code that was reading the rows is done (a grid may be painting them).
    std::optional<Recordset::Renumbering> m_unannounced;
    bool m_moving = false;
};
