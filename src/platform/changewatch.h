#pragma once
#include "connection.h"

// Tells whether anything may have been written to the database since a moment: through the connection
// (SQLite's count of changes made through it) or by any other connection (PRAGMA data_version). A list
// read at that moment needs no new reading while nothing was. A connection that closed meanwhile counts
// as a change: what was read through it can no longer be read on.
class ChangeWatch : public ConnectionUser {
public:
    ChangeWatch() = default;
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch &) = delete;
    ChangeWatch &operator=(const ChangeWatch &) = delete;

    // Notes the moment on `connection`. Throws DbError.
    void mark(Connection &connection);
    // Nothing may have been written since mark(): false before any mark and after a failed one.
    bool unchanged();
    // Forgets the mark: the next unchanged() is false.
    void forget();

    void connectionClosing() override;

private:
    struct Mark {
        qint64 own = -1;
        qint64 others = -1;
        bool operator==(const Mark &o) const { return own == o.own && others == o.others; }
    };
    static Mark now(Connection &connection);
    Connection *m_connection = nullptr;
    Mark m_mark;
};
