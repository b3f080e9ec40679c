#pragma once

#include <QHash>
#include <QtGlobal>

#include <vector>

// Values by the eight-byte keys that a report's page count relates rows with. A whole number n comes as
// the even key 2n; ids are mostly small and close together, so those keys index a table directly, and
// only the rest (other values, or numbers far apart) go through a hash. A walk over many thousand rows
// then finds each value at once.
template <class T> class KeyedValues {
public:
    // Makes room for the even keys up to `largest`, when the table it takes is not much larger than the
    // `entries` expected; the keys past it go to the hash.
    void reserve(qint64 largest, qsizetype entries)
    {
        const qint64 size = largest / 2 + 1;
        if (largest >= 0 && size <= 4 * qint64(entries) + 4096)
            m_table.assign(size_t(size), T());
    }

    T &operator[](qint64 key)
    {
        const qint64 slot = slotOf(key);
        return slot >= 0 ? m_table[size_t(slot)] : m_rest[key];
    }

    // T() for a key never given.
    T value(qint64 key) const
    {
        const qint64 slot = slotOf(key);
        return slot >= 0 ? m_table[size_t(slot)] : m_rest.value(key);
    }

    // Every value, given or not (those of the table's keys never given are T()).
    template <class F> void forEach(F visit)
    {
        for (T &value : m_table)
            visit(value);
        for (T &value : m_rest)
            visit(value);
    }

private:
    qint64 slotOf(qint64 key) const
    {
        return key >= 0 && key % 2 == 0 && key / 2 < qint64(m_table.size()) ? key / 2 : -1;
    }

    std::vector<T> m_table;
    QHash<qint64, T> m_rest;
};
