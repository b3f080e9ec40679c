#include "keyedselect.h"

#include <QSet>
#include <QVector>

#include <algorithm>

namespace {

// One token of the statement's outermost level; a parenthesised part is one Group token.
struct Token {
    enum Kind { Word, Quoted, Text, Number, Group, Symbol } kind;
    int start;
    int end; // one past the last character
    QString upper; // words: the word in capitals; symbols: the character
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The end of a quoted part that starts at `i` (a doubled closing quote stays inside), or -1 when unclosed.
int endOfQuoted(const QString &sql, int i)
{
    const QChar close = sql[i] == QLatin1Char('[') ? QLatin1Char(']') : sql[i];
    for (int j = i + 1; j < sql.size(); ++j) {
        if (sql[j] != close)
            continue;
        if (close != QLatin1Char(']') && j + 1 < sql.size() && sql[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return -1;
}

// The outermost tokens, or nothing when the text cannot be read (an unclosed quote or parenthesis).
std::optional<QVector<Token>> tokenize(const QString &sql)
{
    QVector<Token> tokens;
    int i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && sql.mid(i, 2) == QLatin1String("--")) {
            const int eol = sql.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? sql.size() : eol + 1;
        } else if (c == QLatin1Char('/') && sql.mid(i, 2) == QLatin1String("/*")) {
            const int close = sql.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                return std::nullopt;
            i = close + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const int end = endOfQuoted(sql, i);
            if (end < 0)
                return std::nullopt;
            tokens.append({c == QLatin1Char('\'') ? Token::Text : Token::Quoted, i, end, QString()});
            i = end;
        } else if (c == QLatin1Char('(')) {
            int depth = 0;
            int j = i;
            for (; j < sql.size(); ++j) {
                const QChar d = sql[j];
                if (d == QLatin1Char('\'') || d == QLatin1Char('"') || d == QLatin1Char('[') || d == QLatin1Char('`')) {
                    const int end = endOfQuoted(sql, j);
                    if (end < 0)
                        return std::nullopt;
                    j = end - 1;
                } else if (d == QLatin1Char('(')) {
                    ++depth;
                } else if (d == QLatin1Char(')') && --depth == 0) {
                    break;
                }
            }
            if (j >= sql.size())
                return std::nullopt;
            tokens.append({Token::Group, i, j + 1, QString()});
            i = j + 1;
        } else if (c.isDigit()) {
            int j = i;
            while (j < sql.size() && (isWordChar(sql[j]) || sql[j] == QLatin1Char('.')))
                ++j;
            tokens.append({Token::Number, i, j, QString()});
            i = j;
        } else if (isWordChar(c)) {
            int j = i;
            while (j < sql.size() && isWordChar(sql[j]))
                ++j;
            tokens.append({Token::Word, i, j, sql.mid(i, j - i).toUpper()});
            i = j;
        } else {
            tokens.append({Token::Symbol, i, i + 1, QString(c)});
            ++i;
        }
    }
    return tokens;
}

bool isWord(const Token &t, const char *word)
{
    return t.kind == Token::Word && t.upper == QLatin1String(word);
}

bool isSymbol(const Token &t, char symbol)
{
    return t.kind == Token::Symbol && t.upper == QLatin1Char(symbol);
}

// Words that end an item or a table name rather than rename it.
bool isReserved(const Token &t)
{
    static const QSet<QString> reserved = {
        QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("ORDER"), QStringLiteral("GROUP"),
        QStringLiteral("HAVING"), QStringLiteral("LIMIT"), QStringLiteral("UNION"), QStringLiteral("INTERSECT"),
        QStringLiteral("EXCEPT"), QStringLiteral("WINDOW"), QStringLiteral("JOIN"), QStringLiteral("INNER"),
        QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("FULL"), QStringLiteral("CROSS"),
        QStringLiteral("NATURAL"), QStringLiteral("OUTER"), QStringLiteral("ON"), QStringLiteral("USING"),
        QStringLiteral("INDEXED"), QStringLiteral("NOT"), QStringLiteral("AS"), QStringLiteral("SELECT"),
        QStringLiteral("DISTINCT"), QStringLiteral("ALL"), QStringLiteral("VALUES"), QStringLiteral("WITH")};
    return t.kind == Token::Word && reserved.contains(t.upper);
}

bool isName(const Token &t)
{
    return (t.kind == Token::Word && !isReserved(t)) || t.kind == Token::Quoted;
}

QString unquoted(const QString &sql, const Token &t)
{
    const QString text = sql.mid(t.start, t.end - t.start);
    if (t.kind != Token::Quoted)
        return text;
    const QChar close = text.back();
    QString inner = text.mid(1, text.size() - 2);
    if (close != QLatin1Char(']'))
        inner.replace(QString(2, close), QString(close));
    return inner;
}

// A parenthesised SELECT: one value for each row, whatever row it is read with.
bool isScalarSubquery(const QString &sql, const Token &t)
{
    if (t.kind != Token::Group)
        return false;
    const std::optional<QVector<Token>> inner = tokenize(sql.mid(t.start + 1, t.end - t.start - 2));
    return inner && !inner->isEmpty() && isWord(inner->first(), "SELECT");
}

// One select item: *, q.*, name or q.name, then an optional [AS] rename, which goes to `rename` in
// lower case; or a parenthesised SELECT with a rename. False for anything else.
bool readItem(const QString &sql, const QVector<Token> &t, int from, int to, bool *whole, QString *rename)
{
    int i = from;
    if (to - i >= 3 && isName(t[i]) && isSymbol(t[i + 1], '.'))
        i += 2;
    if (i >= to)
        return false;
    if (isSymbol(t[i], '*')) {
        *whole = true;
        return i + 1 == to;
    }
    const bool subquery = i == from && isScalarSubquery(sql, t[i]);
    if (!isName(t[i]) && !subquery)
        return false;
    *whole = false;
    if (++i == to)
        return !subquery;
    if (isWord(t[i], "AS"))
        ++i;
    if (i + 1 != to || !(isName(t[i]) || t[i].kind == Token::Text))
        return false;
    *rename = unquoted(sql, t[i]).toLower();
    return true;
}

// The column of an ORDER BY term that is a column, or q.column, in ascending order; empty otherwise.
QString orderColumn(const QString &sql, const QVector<Token> &t, int from, int to, const QString &qualifier)
{
    if (to > from && isWord(t[to - 1], "ASC"))
        --to;
    if (to - from == 3 && isName(t[from]) && isSymbol(t[from + 1], '.')
        && unquoted(sql, t[from]).compare(qualifier, Qt::CaseInsensitive) == 0)
        from += 2;
    return to - from == 1 && isName(t[from]) ? unquoted(sql, t[from]) : QString();
}

} // namespace

std::optional<KeyedSelect> KeyedSelect::parse(const QString &sql)
{
    const std::optional<QVector<Token>> read = tokenize(sql);
    if (!read)
        return std::nullopt;
    QVector<Token> t = *read;
    while (!t.isEmpty() && isSymbol(t.last(), ';'))
        t.removeLast();
    if (t.isEmpty() || !isWord(t[0], "SELECT"))
        return std::nullopt;
    for (const Token &token : t) {
        for (const char *word : {"GROUP", "HAVING", "LIMIT", "OFFSET", "UNION", "INTERSECT", "EXCEPT", "WINDOW",
                                 "DISTINCT", "JOIN", "VALUES"})
            if (isWord(token, word))
                return std::nullopt;
        if (isSymbol(token, ';'))
            return std::nullopt;
    }

    int i = 1;
    if (i < t.size() && isWord(t[i], "ALL"))
        ++i;
    const int itemsStart = i;
    while (i < t.size() && !isWord(t[i], "FROM"))
        ++i;
    if (i >= t.size() || i == itemsStart)
        return std::nullopt;
    const int fromWord = i;

    KeyedSelect s;
    s.m_wholeRows = true;
    QSet<QString> renames;
    QStringList items; // as written, with a plain * left empty (it is qualified once the table is known)
    for (int start = itemsStart; start < fromWord;) {
        int end = start;
        while (end < fromWord && !isSymbol(t[end], ','))
            ++end;
        bool whole = false;
        QString rename;
        if (!readItem(sql, t, start, end, &whole, &rename))
            return std::nullopt;
        const bool plainStar = end == start + 1 && isSymbol(t[start], '*');
        items.append(plainStar ? QString() : sql.mid(t[start].start, t[end - 1].end - t[start].start));
        s.m_wholeRows = s.m_wholeRows && whole;
        if (!rename.isEmpty())
            renames.insert(rename);
        start = end + 1;
        if (end < fromWord && start == fromWord)
            return std::nullopt; // a trailing comma
    }

    // FROM table [[AS] alias], then nothing, WHERE or ORDER BY.
    i = fromWord + 1;
    if (i >= t.size() || !isName(t[i]) || (i + 1 < t.size() && isSymbol(t[i + 1], '.')))
        return std::nullopt;
    const Token &table = t[i];
    const Token *alias = nullptr;
    ++i;
    if (i < t.size() && isWord(t[i], "AS"))
        ++i;
    if (i < t.size() && isName(t[i]))
        alias = &t[i++];
    else if (i > 0 && isWord(t[i - 1], "AS"))
        return std::nullopt;
    if (i < t.size() && !isWord(t[i], "WHERE") && !isWord(t[i], "ORDER"))
        return std::nullopt;
    const Token &lastOfFrom = alias ? *alias : table;

    // ORDER BY a result position, or a renamed item, has no meaning without the select list.
    int orderBy = -1;
    for (int j = i; j + 1 < t.size(); ++j)
        if (isWord(t[j], "ORDER") && isWord(t[j + 1], "BY"))
            orderBy = j + 2;
    s.m_ordered = orderBy >= 0;
    // A count needs no order, and sorting for it reads every row (a parameter there stays, to keep its place).
    int countEnd = t.size();
    if (orderBy >= 0 && std::none_of(t.begin() + orderBy, t.end(), [](const Token &x) { return isSymbol(x, '?'); }))
        countEnd = orderBy - 2;
    if (orderBy >= 0) {
        bool termStart = true;
        int firstTermEnd = t.size();
        for (int j = orderBy; j < t.size(); ++j) {
            if (termStart && t[j].kind == Token::Number)
                return std::nullopt;
            termStart = isSymbol(t[j], ',');
            if (termStart && firstTermEnd == t.size())
                firstTermEnd = j;
        }
        s.m_firstOrderColumn = orderColumn(sql, t, orderBy, firstTermEnd, unquoted(sql, lastOfFrom));
    }
    for (int j = i; j < t.size(); ++j)
        if ((t[j].kind == Token::Word || t[j].kind == Token::Quoted) && renames.contains(unquoted(sql, t[j]).toLower()))
            return std::nullopt;

    const int tailStart = i < t.size() ? t[i].start : sql.size();
    const int tailEnd = t.last().end;
    s.m_items = sql.mid(t[itemsStart].start, t[fromWord - 1].end - t[itemsStart].start);
    s.m_table = unquoted(sql, table);
    s.m_from = sql.mid(table.start, lastOfFrom.end - table.start);
    s.m_qualifier = sql.mid(lastOfFrom.start, lastOfFrom.end - lastOfFrom.start);
    for (QString &item : items)
        if (item.isEmpty())
            item = s.m_qualifier + QStringLiteral(".*");
    s.m_qualifiedItems = items.join(QStringLiteral(", "));
    s.m_tail = tailStart < tailEnd ? sql.mid(tailStart, tailEnd - tailStart) : QString();
    const int countTailEnd = countEnd > i ? t[countEnd - 1].end : tailStart;
    s.m_countTail = tailStart < countTailEnd ? sql.mid(tailStart, countTailEnd - tailStart) : QString();
    return s;
}

// The query with `columns` in place of its items, in its order and then by rowid: without the rowid last,
// the keys alone may be read through another index, in another order.
QString KeyedSelect::inOrder(const QString &columns) const
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns, m_from);
    if (!m_tail.isEmpty())
        sql += QLatin1Char(' ') + m_tail;
    return sql + (m_ordered ? QStringLiteral(", %1.rowid") : QStringLiteral(" ORDER BY %1.rowid")).arg(m_qualifier);
}

QString KeyedSelect::keysSql() const
{
    // The keys come back as one text: a row per key costs the driver several times what the database
    // takes to find them. group_concat takes the rows in the order of the sub-query (an aggregate other
    // than count, min or max keeps the sub-query's ORDER BY).
    return QStringLiteral("SELECT group_concat(varnoque_key) FROM (%1)")
        .arg(inOrder(QStringLiteral("%1.rowid AS varnoque_key").arg(m_qualifier)));
}

QString KeyedSelect::countSql() const
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_from);
    if (!m_countTail.isEmpty())
        sql += QLatin1Char(' ') + m_countTail;
    return sql;
}

QString KeyedSelect::firstRowsSql(int rows) const
{
    return inOrder(QStringLiteral("%1.rowid, %2").arg(m_qualifier, m_items)) + QStringLiteral(" LIMIT %1").arg(rows);
}

QString KeyedSelect::rowsSql() const
{
    // The keys lead and the table is joined to them: each row is found by its rowid, without a list of
    // the keys built first, and a key whose row is gone still gives its place.
    return QStringLiteral("SELECT varnoque_keys.varnoque_place, %2 FROM (SELECT key AS varnoque_place, value AS "
                          "varnoque_key FROM json_each(?)) AS varnoque_keys LEFT JOIN %3 ON %1.rowid = "
                          "varnoque_keys.varnoque_key")
        .arg(m_qualifier, m_qualifiedItems, m_from);
}

QString KeyedSelect::columnSql(const QString &column) const
{
    QString quoted = column;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QStringLiteral("SELECT %1.rowid, %1.\"%2\" FROM %3 WHERE %1.rowid IN (SELECT value FROM json_each(?))")
        .arg(m_qualifier, quoted, m_from);
}
