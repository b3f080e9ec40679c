#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

// The rows of one level of a command, with the rows of each child level grouped under their parent row.
// Field names are looked up without regard to case; where a name repeats, the first column wins.

class FieldList {
public:
    explicit FieldList(QStringList names = {});
    const QStringList &names() const { return m_names; }
    int indexOf(const QString &name) const; // -1 when there is none
private:
    QStringList m_names;
    QStringList m_folded;
};

class DataRowset;

// Where a named column is in rows' column lists, looked up again only when the rows come with another
// list: the rows that one statement read share theirs.
class ColumnLookup {
public:
    int indexIn(const std::shared_ptr<const FieldList> &fields, const QString &name);
private:
    std::weak_ptr<const FieldList> m_fields;
    int m_index = -1;
};

class DataRow {
public:
    DataRow() = default;
    DataRow(std::shared_ptr<const FieldList> fields, QVector<QVariant> values);

    bool hasField(const QString &name) const;
    // A null QVariant for a Null value and for a field the row does not have.
    QVariant value(const QString &name) const;
    const QVector<QVariant> &values() const { return m_values; }
    const FieldList &fields() const;
    const std::shared_ptr<const FieldList> &fieldList() const { return m_fields; }

    // The child level of that name (compared without regard to case), or nullptr.
    const DataRowset *child(const QString &name) const;
    const QVector<DataRowset> &children() const { return m_children; }
    QVector<DataRowset> &children() { return m_children; }

private:
    std::shared_ptr<const FieldList> m_fields;
    QVector<QVariant> m_values;
    QVector<DataRowset> m_children;
};

class DataRowset {
public:
    DataRowset() = default;
    DataRowset(QString name, std::shared_ptr<const FieldList> fields);

    QString name() const { return m_name; }
    std::shared_ptr<const FieldList> fields() const { return m_fields; }
    QVector<DataRow> &rows() { return m_rows; }
    const QVector<DataRow> &rows() const { return m_rows; }
    int count() const { return m_rows.size(); }
    void append(DataRow row) { m_rows.append(std::move(row)); }

    // Rows under a path of child names starting below this level ("ZonasCasas.Casas"),
    // gathered over every parent; used to count rows of a deeper level.
    int countAt(const QStringList &path) const;

private:
    QString m_name;
    std::shared_ptr<const FieldList> m_fields;
    QVector<DataRow> m_rows;
};

