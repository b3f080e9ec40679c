/*
 * Reads two counters from the connection: total_changes() for writes made through it, and
 * data_version for commits by other connections. A later reading is compared with the one mark()
 * noted.
 */
#include "changewatch.h"

#include "columnreader.h"

ChangeWatch::~ChangeWatch()
{
    forget();
}

ChangeWatch::Mark ChangeWatch::now(Connection &connection)
{
    ColumnReader reader(connection.query(QStringLiteral("SELECT total_changes(), data_version FROM pragma_data_version")));
    // An empty result gives the default Mark, both counters -1.
    if (!reader.next())
        return Mark();
    return {reader.integer(0), reader.integer(1)};
}

void ChangeWatch::mark(Connection &connection)
{
    // The previous connection's registration is dropped before a new one is made.
    forget();
    m_mark = now(connection);
    m_connection = &connection;
    connection.addUser(this);
}

bool ChangeWatch::unchanged()
{
    if (!m_connection || !m_connection->isOpen())
        return false;
    try {
        return now(*m_connection) == m_mark;
    } catch (...) {
        return false; // whoever reads again hears of the failure
    }
}

void ChangeWatch::forget()
{
    if (m_connection)
        m_connection->removeUser(this);
    m_connection = nullptr;
}

void ChangeWatch::connectionClosing()
{
    // With the pointer cleared, unchanged() returns false until the next mark().
    m_connection = nullptr;
}
