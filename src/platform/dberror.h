#pragma once
#include <QString>
#include <stdexcept>

// A run-time error with the number and description the error reporter shows.
// Numbers follow the original runtime where callers test them (3021: no current record).
class DbError : public std::runtime_error {
public:
    enum : long { NoCurrentRecord = 3021, QueryFailed = -1, NotOpen = 3704, CannotWrite = 3251 };
    DbError(long number, const QString &description);
    long number() const { return m_number; }
    QString description() const { return m_description; }
private:
    long m_number;
    QString m_description;
};
