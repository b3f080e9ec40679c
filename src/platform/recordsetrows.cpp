#include "recordsetrows.h"

#include <algorithm>
#include <numeric>

RecordsetRows::RecordsetRows(std::unique_ptr<RowSource> source) : m_source(std::move(source))
{
    const QStringList &names = m_source->names();
    for (int c = 0; c < names.size(); ++c) {
        const QString key = names[c].toLower();
        if (!m_indexByName.contains(key))
            m_indexByName.insert(key, c);
    }
    m_order.resize(m_source->count());
    std::iota(m_order.begin(), m_order.end(), 0);
    RowPage first = m_source->takeFirstPage();
    if (first.rows() > 0) {
        m_pages.insert(0, std::move(first));
        m_recentPages.append(0);
    }
}

RecordsetRows::~RecordsetRows() = default;

int RecordsetRows::fieldIndex(const QString &name) const
{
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
    if (row >= 0 && row < count() && unnamed(row))
        nameAll();
    return row >= 0 && row < count();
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
    m_source->adoptKeys(keys);

    const int after = firstUnnamed + unnamedRows; // rows added through the list
    QVector<int> order;
    order.reserve(firstUnnamed + rest.size() + (count() - after));
    order.append(m_order.mid(0, firstUnnamed));
    for (int i = 0; i < rest.size(); ++i)
        order.append(known + i);
    order.append(m_order.mid(after));
    m_order = std::move(order);

    const int shift = int(rest.size()) - unnamedRows;
    if (m_current >= after)
        m_current += shift;
    m_current = std::min(m_current, count());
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
    for (const int where : std::as_const(m_order)) {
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

    m_source->adoptKeys(keys);
    m_order = std::move(order);
    dropPages();
    if (currentLocal >= 0)
        m_current = int(m_order.indexOf(-currentLocal - 1));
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
    for (const int where : m_order)
        if (where < 0 && m_local[-where - 1].rowid)
            keys.insert(*m_local[-where - 1].rowid);
    return keys;
}

// The row becomes one of the list's own, with the values it was read with.
void RecordsetRows::keepAsRead(int row)
{
    const std::optional<qint64> key = rowid(row);
    QVector<QVariant> values = this->row(row);
    m_local.append({std::move(values), key, false});
    m_order[row] = -int(m_local.size());
}

const RowPage &RecordsetRows::pageOf(int sourceRow, int *index)
{
    const RowSource::Page page = m_source->pageOf(sourceRow);
    if (page.number != m_lastPage) {
        auto it = m_pages.find(page.number);
        if (it == m_pages.end()) {
            RowPage read = m_source->read(page.first, page.size);
            dropOldPages(page.size);
            it = m_pages.insert(page.number, std::move(read));
        } else {
            m_recentPages.removeOne(page.number);
        }
        m_recentPages.append(page.number);
        m_lastPage = page.number;
        m_lastRows = &it.value();
    }
    *index = sourceRow - page.first;
    return *m_lastRows;
}

void RecordsetRows::dropOldPages(int incoming)
{
    m_lastPage = -1;
    int held = incoming;
    for (const int page : std::as_const(m_recentPages))
        held += m_pages.value(page).rows();
    for (int i = 0; i < m_recentPages.size() && held > kCachedRows;) {
        if (m_recentPages[i] == m_pinnedPage) {
            ++i;
            continue;
        }
        held -= m_pages.value(m_recentPages[i]).rows();
        m_pages.remove(m_recentPages[i]);
        m_recentPages.removeAt(i);
    }
}

void RecordsetRows::dropPages()
{
    m_pages.clear();
    m_recentPages.clear();
    m_lastPage = -1;
    m_lastRows = nullptr;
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
    const auto cached = m_pages.constFind(page.number);
    if (cached != m_pages.constEnd())
        return cached.value().value(where - page.first, column);
    return std::nullopt;
}

QVariant RecordsetRows::value(int row, int column)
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
        m_order[row] = -int(m_local.size());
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
