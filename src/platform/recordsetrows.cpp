#include "recordsetrows.h"

#include <algorithm>
#include <numeric>

void RowOrder::setPlain(int rows)
{
    m_plain = rows;
    m_order.clear();
}

void RowOrder::assign(QVector<int> order)
{
    m_plain = -1;
    m_order = std::move(order);
}

void RowOrder::spell()
{
    if (m_plain < 0)
        return;
    m_order.resize(m_plain);
    std::iota(m_order.begin(), m_order.end(), 0);
    m_plain = -1;
}

void RowOrder::set(int row, int where)
{
    spell();
    m_order[row] = where;
}

void RowOrder::append(int where)
{
    spell();
    m_order.append(where);
}

void RowOrder::remove(int row)
{
    spell();
    m_order.remove(row);
}

int RowOrder::indexOf(int where) const
{
    if (m_plain >= 0)
        return where >= 0 && where < m_plain ? where : -1;
    return int(m_order.indexOf(where));
}

QVector<int> RowOrder::mid(int from, int n) const
{
    const int to = n < 0 ? size() : std::min(size(), from + n);
    QVector<int> part;
    part.reserve(std::max(0, to - from));
    for (int row = from; row < to; ++row)
        part.append((*this)[row]);
    return part;
}

RecordsetRows::RecordsetRows(std::unique_ptr<RowSource> source) : m_source(std::move(source))
{
    m_order.setPlain(m_source->count());
    m_current = count() > 0 ? 0 : -1; // read when it is wanted
}

RecordsetRows::~RecordsetRows() = default;

int RecordsetRows::fieldIndex(const QString &name) const
{
    if (m_indexByName.isEmpty()) { // made when first asked: a list that is only counted needs none
        const QStringList &names = m_source->names();
        for (int c = names.size() - 1; c >= 0; --c)
            m_indexByName.insert(names[c].toLower(), c); // where a join repeats a name, the first wins
    }
    return m_indexByName.value(name.trimmed().toLower(), -1);
}

void RecordsetRows::setCurrent(int row)
{
    if (row >= 0 && row < count())
        name(row);
    const int n = count();
    m_current = n == 0 || row < 0 ? -1 : std::min(row, n);
    pin(m_current);
}

void RecordsetRows::moveBy(int step)
{
    const int target = m_current + step;
    if (target >= 0 && target < count())
        name(target); // may move the current row
    setCurrent(m_current + step);
}

bool RecordsetRows::name(int row)
{
    if (row >= 0 && row < count() && unnamed(row)) {
        if (m_source->knownRows() == 0 && m_order[row] < m_source->firstPageRows())
            nameFirstPage();
        else
            nameAll();
    }
    return row >= 0 && row < count();
}

// The first page with its keys. A list shorter than a page has then read all its keys: it follows them.
void RecordsetRows::nameFirstPage()
{
    QVector<qint64> keys;
    RowPage page = m_source->readFirstPage(&keys);
    const int pageRows = m_source->firstPageRows();
    if (keys.size() < pageRows)
        reconcile(keys);
    else if (m_source->count() < pageRows)
        nameAll(); // more rows than counted: the count cannot be trusted
    else
        m_source->adoptKeys(keys, m_source->count());
    // Its rows are held when the list now starts with them.
    qint64 key = 0;
    for (int i = 0; i < keys.size(); ++i)
        if (!m_source->rowid(i, &key) || key != keys[i])
            return;
    hold(m_source->pageOf(0).number, std::move(page));
}

void RecordsetRows::nameToEnd()
{
    if (m_source->knownRows() >= m_source->count())
        return;
    if (m_source->knownRows() == 0 && m_source->count() <= m_source->firstPageRows())
        nameFirstPage(); // it may turn out longer: then it reads every key
    else
        nameAll();
}

void RecordsetRows::nameEvery()
{
    // A list shorter than its first page is named whole by that page, read in one statement with its rows.
    if (m_source->knownRows() == 0 && m_source->count() > 0 && m_source->count() < m_source->firstPageRows())
        nameFirstPage();
    else
        nameAll();
}

void RecordsetRows::nameAll()
{
    if (m_source->knownRows() < m_source->count())
        reconcile(m_source->readAllKeys());
}

qint64 RecordsetRows::keyOf(int sourceRow) const
{
    qint64 key = 0;
    m_source->rowid(sourceRow, &key);
    return key;
}

// The keys as they are now against the rows as the list shows them.
void RecordsetRows::reconcile(const QVector<qint64> &fresh)
{
    const int before = count();
    Recordset::Renumbering change;
    if (!extend(fresh, &change)) {
        rebuild(fresh);
        change.reordered = true;
    }
    m_stretch = {};
    if (m_listener && (change.reordered || change.removed != change.inserted || count() != before))
        m_listener(change);
}

// The rows the list names keep their places when the keys list them first, in the same order: the rows
// not named yet, which no one has seen, are then simply more or fewer. False otherwise.
bool RecordsetRows::extend(const QVector<qint64> &fresh, Recordset::Renumbering *change)
{
    const int known = m_source->knownRows();
    int firstUnnamed = 0;
    while (firstUnnamed < count() && !unnamed(firstUnnamed))
        ++firstUnnamed;
    int unnamedRows = 0;
    while (firstUnnamed + unnamedRows < count() && unnamed(firstUnnamed + unnamedRows))
        ++unnamedRows;

    const QSet<qint64> heldHere = keysHeldHere();
    QVector<qint64> rest;
    int next = 0; // the next row that the list names by a key it read
    const auto skipLocal = [&] {
        while (next < firstUnnamed && m_order[next] < 0)
            ++next;
    };
    for (const qint64 key : fresh) {
        if (heldHere.contains(key))
            continue;
        skipLocal();
        if (next < firstUnnamed) {
            if (keyOf(m_order[next]) != key)
                return false;
            ++next;
        } else {
            rest.append(key);
        }
    }
    skipLocal();
    if (next < firstUnnamed)
        return false; // a row the list named is gone

    QVector<qint64> keys;
    keys.reserve(known + rest.size());
    for (int s = 0; s < known; ++s)
        keys.append(keyOf(s));
    keys += rest;
    m_source->adoptKeys(keys, int(keys.size()));

    const int after = firstUnnamed + unnamedRows; // rows added through the list
    if (m_order.isPlain()) {
        m_order.setPlain(int(keys.size()));
    } else {
        QVector<int> order = m_order.mid(0, firstUnnamed);
        for (int i = 0; i < rest.size(); ++i)
            order.append(known + i);
        order += m_order.mid(after);
        m_order.assign(std::move(order));
    }

    const int shift = int(rest.size()) - unnamedRows;
    if (m_current >= after)
        m_current += shift;
    m_current = count() == 0 ? -1 : std::min(m_current, count());
    pin(m_current);
    change->first = firstUnnamed + std::min<int>(unnamedRows, rest.size());
    change->removed = std::max(0, -shift);
    change->inserted = std::max(0, shift);
    return true;
}

// The rows in the order of the keys as they are now, those written here in the place of their key and
// those added here after them all.
void RecordsetRows::rebuild(const QVector<qint64> &fresh)
{
    const int wasCurrent = m_current;
    const bool wasPastEnd = m_current >= count();
    if (m_current >= 0 && m_current < count() && m_order[m_current] >= 0 && !unnamed(m_current))
        keepAsRead(m_current);
    const int currentLocal = m_current >= 0 && m_current < count() && m_order[m_current] < 0 ? -m_order[m_current] - 1 : -1;

    QHash<qint64, int> written; // rowid -> the local row written over it
    QVector<int> appended;
    for (int row = 0; row < count(); ++row) {
        const int where = m_order[row];
        if (where >= 0)
            continue;
        const int local = -where - 1;
        if (m_local[local].appended)
            appended.append(local);
        else if (m_local[local].rowid)
            written.insert(*m_local[local].rowid, local);
    }
    QSet<qint64> skipped = m_removedKeys;
    for (const int local : std::as_const(appended))
        if (m_local[local].rowid)
            skipped.insert(*m_local[local].rowid);

    QVector<qint64> keys;
    QVector<int> order;
    keys.reserve(fresh.size());
    order.reserve(fresh.size() + appended.size() + 1);
    for (const qint64 key : fresh) {
        if (skipped.contains(key))
            continue;
        if (const auto it = written.constFind(key); it != written.constEnd()) {
            order.append(-it.value() - 1);
            written.erase(it);
        } else {
            order.append(int(keys.size()));
            keys.append(key);
        }
    }
    // The current row that another desk deleted stays where it stood, with the values it showed.
    const LocalRow *currentRow = currentLocal >= 0 ? &m_local[currentLocal] : nullptr;
    if (currentRow && !currentRow->appended && (!currentRow->rowid || written.contains(*currentRow->rowid)))
        order.insert(std::min(wasCurrent, int(order.size())), -currentLocal - 1);
    for (const int local : std::as_const(appended))
        order.append(-local - 1);

    m_source->adoptKeys(keys, int(keys.size()));
    m_order.assign(std::move(order));
    dropPages();
    if (currentLocal >= 0)
        m_current = m_order.indexOf(-currentLocal - 1);
    else if (wasCurrent < 0 || count() == 0)
        m_current = -1;
    else
        m_current = wasPastEnd ? count() : std::min(wasCurrent, count()); // a row no one has seen yet
    pin(m_current);
}

// The rowids that the list holds in rows of its own (written or added here), and those it removed.
QSet<qint64> RecordsetRows::keysHeldHere() const
{
    QSet<qint64> keys = m_removedKeys;
    for (int row = 0; row < count() && !m_order.isPlain(); ++row) {
        const int where = m_order[row];
        if (where < 0 && m_local[-where - 1].rowid)
            keys.insert(*m_local[-where - 1].rowid);
    }
    return keys;
}

// The row becomes one of the list's own, with the values it was read with.
void RecordsetRows::keepAsRead(int row)
{
    const std::optional<qint64> key = rowid(row);
    QVector<QVariant> values = this->row(row);
    m_local.append({std::move(values), key, false});
    m_order.set(row, -int(m_local.size()));
}

const RowPage &RecordsetRows::pageOf(int sourceRow, int *index)
{
    if (sourceRow < m_last.first || sourceRow >= m_last.end) {
        const RowSource::Page page = m_source->pageOf(sourceRow);
        const auto held = std::find_if(m_pages.begin(), m_pages.end(),
                                       [&](const HeldPage &p) { return p.number == page.number; });
        if (held == m_pages.end())
            hold(page.number, m_source->read(page.first, page.size));
        else
            std::rotate(held, held + 1, m_pages.end()); // the most recently used goes last
        m_last = {page.first, page.first + page.size, &m_pages.back().rows};
    }
    *index = sourceRow - m_last.first;
    return *m_last.rows;
}

const RecordsetRows::HeldPage *RecordsetRows::findPage(int number) const
{
    for (const HeldPage &page : m_pages)
        if (page.number == number)
            return &page;
    return nullptr;
}

// Keeps `rows` as the most recently used page, dropping the least recently used ones beyond a bound.
void RecordsetRows::hold(int number, RowPage rows)
{
    m_last = {};
    int held = rows.rows();
    for (const HeldPage &page : m_pages)
        held += page.rows.rows();
    for (auto it = m_pages.begin(); it != m_pages.end() && held > kCachedRows;) {
        if (it->number == m_pinnedPage || it->number == number) {
            ++it;
            continue;
        }
        held -= it->rows.rows();
        it = m_pages.erase(it);
    }
    m_pages.push_back({number, std::move(rows)});
}

void RecordsetRows::dropPages()
{
    m_pages.clear();
    m_last = {};
    m_pinnedPage = -1;
}

// Keeps the page of `row` once it is read: the current row's values stay as they were read.
void RecordsetRows::pin(int row)
{
    const int where = row >= 0 && row < count() ? m_order[row] : -1;
    m_pinnedPage = where >= 0 ? m_source->pageOf(where).number : -1;
}

// A value that is held already: a row written here, or one of a page read before.
std::optional<QVariant> RecordsetRows::held(int row, int column) const
{
    const int where = m_order[row];
    if (where < 0)
        return m_local[-where - 1].values.value(column);
    if (where >= m_source->knownRows())
        return std::nullopt;
    const RowSource::Page page = m_source->pageOf(where);
    if (const HeldPage *cached = findPage(page.number))
        return cached->rows.value(where - page.first, column);
    return std::nullopt;
}

QVariant RecordsetRows::valueRead(int row, int column)
{
    if (!name(row))
        return QVariant();
    const int where = m_order[row];
    if (where < 0)
        return m_local[-where - 1].values.value(column);
    int index = 0;
    return pageOf(where, &index).value(index, column);
}

QVector<QVariant> RecordsetRows::row(int row)
{
    if (!name(row))
        return QVector<QVariant>(names().size());
    const int where = m_order[row];
    if (where < 0)
        return m_local[-where - 1].values;
    int index = 0;
    return pageOf(where, &index).row(index);
}

std::optional<qint64> RecordsetRows::rowid(int row)
{
    if (!name(row))
        return std::nullopt;
    const int where = m_order[row];
    if (where < 0)
        return m_local[-where - 1].rowid;
    qint64 id = 0;
    return m_source->rowid(where, &id) ? std::optional<qint64>(id) : std::nullopt;
}

QVariant RecordsetRows::probe(int row, int column)
{
    if (!name(row))
        return QVariant();
    if (const std::optional<QVariant> value = held(row, column))
        return *value;
    return m_source->read(m_order[row], 1).value(0, column);
}

QVariant RecordsetRows::peek(int row, int column)
{
    if (!name(row))
        return QVariant();
    if (const std::optional<QVariant> value = held(row, column))
        return *value;
    const int where = m_order[row];
    if (m_stretch.column != column || where < m_stretch.first || where >= m_stretch.first + m_stretch.values.size()) {
        const int n = std::min(kSearchStretch, m_source->count() - where);
        m_stretch.values = m_source->column(where, n, column);
        m_stretch.column = column;
        m_stretch.first = where;
    }
    return m_stretch.values.value(where - m_stretch.first);
}

int RecordsetRows::rowWithRowid(qint64 rowid)
{
    nameAll();
    for (int row = 0; row < count(); ++row)
        if (this->rowid(row) == rowid)
            return row;
    return -1;
}

void RecordsetRows::replace(int row, const QVector<QVariant> &values, std::optional<qint64> rowid)
{
    if (!name(row))
        return;
    QVector<QVariant> copy = values;
    copy.resize(names().size());
    if (!rowid)
        rowid = this->rowid(row);
    else
        m_removedKeys.remove(*rowid); // a rowid given back after a rollback names a row again
    const int where = m_order[row];
    if (where < 0) {
        LocalRow &local = m_local[-where - 1];
        local.values = copy;
        local.rowid = rowid;
    } else {
        m_local.append({copy, rowid, false});
        m_order.set(row, -int(m_local.size()));
    }
}

int RecordsetRows::append(const QVector<QVariant> &values)
{
    QVector<QVariant> copy = values;
    copy.resize(names().size());
    m_local.append({copy, std::nullopt, true});
    m_order.append(-int(m_local.size()));
    return count() - 1;
}

void RecordsetRows::remove(int row)
{
    if (!name(row))
        return;
    if (const std::optional<qint64> key = rowid(row))
        m_removedKeys.insert(*key);
    m_order.remove(row);
    if (row < m_current)
        --m_current;
    if (count() == 0)
        m_current = -1;
    pin(m_current);
}
