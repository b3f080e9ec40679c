#pragma once
#include <QList>
#include <QObject>
#include <QString>

class DataControl;

// Keeps detail data controls on the rows of the main one's current row: each detail's query takes the
// row's key as its bound value and runs again whenever the main data control moves to a row. A row that is
// not stored yet (no key) has no details. With no current row the details keep what they show.
class DetailLink : public QObject {
    Q_OBJECT
public:
    DetailLink(DataControl *main, const QString &keyColumn, QObject *parent);
    // `sql` has one '?' for the key, e.g. "SELECT * FROM BHU WHERE INMUEBLEID=?".
    void addDetail(DataControl *detail, const QString &sql);
    // Points every detail at the current row now.
    void follow();

private:
    DataControl *m_main;
    QString m_key;
    struct Detail {
        DataControl *rows;
        QString sql;
    };
    QList<Detail> m_details;
};
