#pragma once
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

class DataControl;

// What the current row of a data control holds while it is entered or edited. A save writes several rows
// in one transaction; when the database refuses a later one, the rows written before are rolled back while
// their data controls already show them as stored. The draft puts the user's input back as it was typed.
class RowDraft {
public:
    static RowDraft of(const DataControl &rows, const QString &keyColumn);
    // Shows the draft on the rows as the database holds them: a new row is begun again, a stored one is
    // found by its key; then every value is set as it was. With `reread` the query runs again first.
    void restore(DataControl &rows, bool reread) const;

private:
    QString m_keyColumn;
    bool m_hadRow = false;
    bool m_new = false;
    QVariant m_key;
    QVector<QPair<QString, QVariant>> m_values;
};
