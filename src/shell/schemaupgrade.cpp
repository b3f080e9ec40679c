/*
 * Brings a database file through numbered schema steps inside one exclusive transaction, writing
 * SQLite's user_version after each step. upgradeTo takes the file, reads version(), calls the
 * optional callback once when a step is due, then runs the steps through run(), which turns any
 * failure into a SchemaStepError naming the step. sqlStatements splits a step's script with
 * SQLite's own completeness test, and fromFirstWord strips the comments before each statement.
 */
#include "shell/schemaupgrade.h"

#include <sqlite3.h>

#include "platform/connection.h"
#include "platform/dberror.h"

SchemaStepError::SchemaStepError(const SchemaStep &step, const QString &reason)
    : std::runtime_error(QStringLiteral("%1: %2").arg(step.name, reason).toStdString()),
      m_version(step.version), m_stepName(step.name), m_reason(reason)
{
}

SchemaUpgrade::SchemaUpgrade(Connection &db, QList<SchemaStep> steps) : m_db(db), m_steps(std::move(steps))
{
}

int SchemaUpgrade::version()
{
    const int stored = m_db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    if (stored != 0)
        return stored;
    // A file with no stored version but with any table counts as version 1; a file with no table
    // counts as 0.
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt() > 0 ? 1 : 0;
}

int SchemaUpgrade::upgradeTo(int target, const std::function<void(int version)> &beforeSteps)
{
    // Checked first, since a target above latest() would index past the end of m_steps.
    if (target > latest())
        throw std::logic_error("no schema step leads to the version asked for");
    // Another program upgrading the same file waits, and then finds it upgraded.
    Transaction transaction(m_db, Connection::Exclusive);
    // Read only once the file is held, so a file another process upgraded meanwhile shows its new
    // version and no step runs twice.
    const int found = version();
    if (found < target && beforeSteps)
        beforeSteps(found);
    // Step n sits at m_steps[n - 1]: from version 1 to target 3, the steps at indexes 1 and 2 run.
    for (int next = found + 1; next <= target; ++next)
        run(m_steps[next - 1]);
    transaction.commit();
    return found;
}

void SchemaUpgrade::run(const SchemaStep &step)
{
    try {
        for (const QString &statement : sqlStatements(step.sql))
            m_db.execute(statement);
        if (step.code)
            step.code(m_db);
        // Written inside the transaction, so a later step's failure rolls this version back too.
        m_db.execute(QStringLiteral("PRAGMA user_version = %1").arg(step.version));
    } catch (const DbError &e) {
        throw SchemaStepError(step, e.description());
    } catch (const std::exception &e) {
        throw SchemaStepError(step, QString::fromLocal8Bit(e.what()));
    }
}

namespace {
// SQLite keeps a statement's text from its first word on, and the ODBC driver misreads a ";" in a
// comment before it: the comments before a statement go.
QString fromFirstWord(const QString &sql)
{
    qsizetype i = 0;
    for (;;) {
        while (i < sql.size() && sql[i].isSpace())
            ++i;
        if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype eol = sql.indexOf(QLatin1Char('\n'), i);
            // A comment with no end takes the rest of the text, and add drops the empty statement
            // left.
            i = eol < 0 ? sql.size() : eol + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? sql.size() : close + 2;
        } else {
            return sql.mid(i).trimmed();
        }
    }
}
} // namespace

QStringList sqlStatements(const QString &script)
{
    QStringList statements;
    const auto add = [&statements](const QByteArray &text) {
        const QString statement = fromFirstWord(QString::fromUtf8(text));
        if (!statement.isEmpty())
            statements << statement;
    };
    const QByteArray text = script.toUtf8();
    qsizetype start = 0;
    // With "SELECT 'a;b';", the first ";" lies in the string, so sqlite3_complete refuses it,
    // start stays, and the next ";" is tried.
    for (qsizetype end = text.indexOf(';'); end >= 0; end = text.indexOf(';', end + 1)) {
        const QByteArray candidate = text.mid(start, end + 1 - start);
        if (sqlite3_complete(candidate.constData())) {
            add(candidate);
            start = end + 1;
        }
    }
    // After the last ";": comments, or a last statement without its ";".
    add(text.mid(start));
    return statements;
}
