#pragma once
#include <QString>
#include <QVariant>
#include <functional>

class Connection;

// The key of a row about to be inserted, for a table that does not simply number its own rows.
struct NewRowKey {
    QString column;
    QVariant value;
};

// Draws the key of a new row of `table`. Runs inside the save's transaction on the save's connection,
// so a key drawn for a save that fails is given back with it. Throws DbError when it cannot.
using KeyAllocator = std::function<NewRowKey(Connection &connection, const QString &table)>;
