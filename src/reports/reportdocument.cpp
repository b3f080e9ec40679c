#include "reportdocument.h"

#include <algorithm>

#include "reportformat.h"

namespace {

struct Context {
    QString level;
    const DataRow *row;
};

QString lastPart(const QString &path)
{
    return path.section(QLatin1Char('.'), -1);
}

bool isEmpty(const ReportSection &s)
{
    return s.height <= 0 && s.elements.isEmpty();
}

} // namespace

// Walks the rows and places the sections, breaking pages where the next section does not fit.
class ReportPaginator {
public:
    ReportPaginator(ReportDocument &doc, const DataRowset &rows, const QDate &today)
        : m_doc(doc), m_def(doc.m_definition), m_rows(rows), m_today(today)
    {
        m_bodyBottom = doc.m_setup.printableHeight() - m_def.pageFooter.height;
    }

    void run()
    {
        startPage();
        place(m_def.reportHeader);
        placePageHeader();
        walk(m_rows, 0);
        place(m_def.reportFooter);
        finishPage();
        const int count = m_doc.m_pages.size();
        for (int p = 0; p < count; ++p)
            for (PlacedElement &item : m_doc.m_pages[p].items)
                if (item.element.kind == ReportElement::Label)
                    item.text = ReportFormat::substitute(item.text, m_today, p + 1, count);
    }

private:
    void walk(const DataRowset &rowset, int depth)
    {
        const int groups = m_def.groups.size();
        for (const DataRow &row : rowset.rows()) {
            m_stack.append(Context{rowset.name(), &row});
            if (depth < groups) {
                const ReportGroup &group = m_def.groups.at(depth);
                place(group.header);
                const QString childName = depth + 1 < groups ? m_def.groups.at(depth + 1).level : m_def.detailLevel;
                if (const DataRowset *child = childOf(row, childName))
                    walk(*child, depth + 1);
                place(group.footer);
            } else {
                place(m_def.detail);
            }
            m_stack.removeLast();
        }
    }

    static const DataRowset *childOf(const DataRow &row, const QString &path)
    {
        if (path.isEmpty())
            return row.children().size() == 1 ? &row.children().first() : nullptr;
        return row.child(lastPart(path));
    }

    void startPage()
    {
        m_doc.m_pages.append(ReportPage());
        m_y = 0;
        m_bodyTop = 0;
    }

    void placePageHeader()
    {
        put(m_def.pageHeader, m_y);
        m_y += std::max(0, m_def.pageHeader.height);
        m_bodyTop = m_y;
    }

    void finishPage()
    {
        put(m_def.pageFooter, m_bodyBottom);
    }

    void place(const ReportSection &section)
    {
        if (isEmpty(section))
            return;
        // A section taller than a whole page is placed anyway rather than breaking for ever.
        if (m_y + section.height > m_bodyBottom && m_y > m_bodyTop) {
            // Blank space that does not fit only ends the page: it never opens a page of its own.
            if (section.elements.isEmpty()) {
                m_y = m_bodyBottom;
                return;
            }
            finishPage();
            startPage();
            placePageHeader();
        }
        put(section, m_y);
        m_y += std::max(0, section.height);
    }

    void put(const ReportSection &section, int top)
    {
        if (isEmpty(section))
            return;
        ReportPage &page = m_doc.m_pages.last();
        if (!section.name.isEmpty())
            page.sections << section.name;
        for (const ReportElement &e : section.elements) {
            PlacedElement item;
            item.element = e;
            item.x = e.twips.x();
            item.y = top + e.twips.y();
            item.text = textOf(e);
            page.items.append(item);
        }
    }

    QString textOf(const ReportElement &e) const
    {
        switch (e.kind) {
        case ReportElement::Label:
            return e.text;
        case ReportElement::Field:
            return ReportFormat::value(fieldValue(e), e.format, e.decimals);
        case ReportElement::RowCount:
            return QString::number(rowCount(e.level));
        default:
            return QString();
        }
    }

    QVariant fieldValue(const ReportElement &e) const
    {
        const QString level = lastPart(e.level);
        for (int i = m_stack.size() - 1; i >= 0; --i) {
            const Context &c = m_stack.at(i);
            if (!level.isEmpty()) {
                if (c.level.compare(level, Qt::CaseInsensitive) == 0)
                    return c.row->value(e.field);
            } else if (c.row->hasField(e.field)) {
                return c.row->value(e.field);
            }
        }
        return QVariant();
    }

    // Rows of a child level under the innermost row that has it; the command's own name counts its rows.
    int rowCount(const QString &path) const
    {
        QStringList parts = path.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            return 0;
        if (parts.first().compare(m_rows.name(), Qt::CaseInsensitive) == 0)
            return m_rows.countAt(parts.mid(1));
        for (int i = m_stack.size() - 1; i >= 0; --i)
            if (const DataRowset *child = m_stack.at(i).row->child(parts.first()))
                return child->countAt(parts.mid(1));
        return 0;
    }

    ReportDocument &m_doc;
    const ReportDefinition &m_def;
    const DataRowset &m_rows;
    QDate m_today;
    QVector<Context> m_stack;
    int m_y = 0;
    int m_bodyTop = 0;
    int m_bodyBottom = 0;
};

ReportDocument ReportDocument::layout(const ReportDefinition &definition, const DataRowset &rows,
                                      const QDate &today, const PageSetup &setup)
{
    ReportDocument doc;
    doc.m_definition = definition;
    doc.m_setup = setup;
    ReportPaginator(doc, rows, today).run();
    return doc;
}

QStringList ReportDocument::pageTexts(int page) const
{
    QStringList texts;
    if (page < 0 || page >= m_pages.size())
        return texts;
    QVector<PlacedElement> items = m_pages.at(page).items;
    std::stable_sort(items.begin(), items.end(), [](const PlacedElement &a, const PlacedElement &b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    for (const PlacedElement &item : items)
        if (!item.text.isEmpty())
            texts << item.text;
    return texts;
}
