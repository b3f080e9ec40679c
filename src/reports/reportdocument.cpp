#include "reportdocument.h"

#include <QElapsedTimer>
#include <QVarLengthArray>
#include <algorithm>

#include "commandreader.h"
#include "reportformat.h"

namespace {

// A row being printed and the level it belongs to.
struct Context {
    const DataRowset *rowset;
    const DataRow *row;
};
// The rows being printed, outermost first: where a section's fields look their values up.
using ContextStack = QVarLengthArray<Context, 4>;

struct PlacedSection {
    const ReportSection *section;
    int y;
    ContextStack context;
};

struct Page {
    QVector<PlacedSection> sections;
};

QString lastPart(const QString &path)
{
    return path.section(QLatin1Char('.'), -1);
}

bool isEmpty(const ReportSection &s)
{
    return s.height <= 0 && s.elements.isEmpty();
}

const DataRowset *childOf(const DataRow &row, const QString &path)
{
    if (path.isEmpty())
        return row.children().size() == 1 ? &row.children().first() : nullptr;
    return row.child(lastPart(path));
}

} // namespace

QPageSize PageSetup::pageSize() const
{
    // Near enough a standard size, it is named as one (A4), so printers pick the right tray.
    return QPageSize(QSizeF(paper.width() / 1440.0, paper.height() / 1440.0), QPageSize::Inch);
}

// Walks the rows one section at a time, breaking pages where the next section does not fit, so that
// the walk can stop after any page and go on later.
class ReportDocument::Layout {
public:
    Layout(const ReportDefinition &definition, const QDate &today, const PageSetup &setup)
        : m_def(definition), m_today(today), m_setup(setup)
    {
        m_bodyBottom = setup.printableHeight() - m_def.pageFooter.height;
    }

    ReportDefinition m_def;
    QDate m_today;
    PageSetup m_setup;
    std::unique_ptr<CommandReader> m_reader;
    DataRowset m_rows; // the rows given, when there is no reader
    const DataRowset *m_top = nullptr;
    QVector<Page> m_pages;
    bool m_complete = false;

    int finalPages() const { return m_complete ? m_pages.size() : std::max(0, int(m_pages.size()) - 1); }

    // Places the next section; false once the document is complete.
    bool step()
    {
        if (m_complete)
            return false;
        if (m_frames.isEmpty()) {
            if (!m_pages.isEmpty()) { // the walk is over
                place(m_def.reportFooter);
                finishPage();
                m_complete = true;
                if (m_reader)
                    m_reader->finish();
                return false;
            }
            startPage();
            place(m_def.reportHeader);
            placePageHeader();
            m_frames.append(Frame{m_top, 0});
            return true;
        }
        const int depth = m_frames.size() - 1;
        const Frame frame = m_frames.last();
        const int groups = m_def.groups.size();
        if (frame.rowset && frame.next < frame.rowset->count()) {
            const DataRow &row = frame.rowset->rows().at(frame.next);
            m_stack.append(Context{frame.rowset, &row});
            if (depth < groups) {
                place(m_def.groups.at(depth).header);
                if (m_reader)
                    m_reader->readChildren(row, frame.rowset->name());
                const QString childName =
                    depth + 1 < groups ? m_def.groups.at(depth + 1).level : m_def.detailLevel;
                m_frames.append(Frame{childOf(row, childName), 0}); // its end places the group footer
            } else {
                place(m_def.detail);
                m_stack.removeLast();
                ++m_frames.last().next;
            }
            return true;
        }
        m_frames.removeLast();
        if (!m_frames.isEmpty()) {
            place(m_def.groups.at(depth - 1).footer);
            m_stack.removeLast();
            ++m_frames.last().next;
        }
        return true;
    }

    QVector<PlacedElement> items(int page) const
    {
        QVector<PlacedElement> out;
        if (page < 0 || page >= m_pages.size())
            return out;
        const int count = m_complete ? m_pages.size() : -1;
        for (const PlacedSection &placed : m_pages.at(page).sections) {
            for (const ReportElement &e : placed.section->elements) {
                PlacedElement item;
                item.element = &e;
                item.x = e.twips.x();
                item.y = placed.y + e.twips.y();
                item.text = textOf(e, placed.context, page + 1, count);
                out.append(item);
            }
        }
        return out;
    }

private:
    struct Frame {
        const DataRowset *rowset;
        int next;
    };

    void startPage()
    {
        m_pages.append(Page());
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
        if (!isEmpty(section))
            m_pages.last().sections.append(PlacedSection{&section, top, m_stack});
    }

    QString textOf(const ReportElement &e, const ContextStack &context, int page, int count) const
    {
        switch (e.kind) {
        case ReportElement::Label:
            return ReportFormat::substitute(e.text, m_today, page, count);
        case ReportElement::Field:
            return ReportFormat::value(fieldValue(e, context), e.format, e.decimals);
        case ReportElement::RowCount:
            return QString::number(rowCount(e.level, context));
        default:
            return QString();
        }
    }

    static QVariant fieldValue(const ReportElement &e, const ContextStack &context)
    {
        const QString level = lastPart(e.level);
        for (int i = context.size() - 1; i >= 0; --i) {
            const Context &c = context.at(i);
            if (!level.isEmpty()) {
                if (c.rowset->name().compare(level, Qt::CaseInsensitive) == 0)
                    return c.row->value(e.field);
            } else if (c.row->hasField(e.field)) {
                return c.row->value(e.field);
            }
        }
        return QVariant();
    }

    // Rows of a child level under the innermost row that has it; the command's own name counts its rows.
    int rowCount(const QString &path, const ContextStack &context) const
    {
        const QStringList parts = path.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (parts.isEmpty() || !m_top)
            return 0;
        if (parts.first().compare(m_top->name(), Qt::CaseInsensitive) == 0)
            return m_top->countAt(parts.mid(1));
        for (int i = context.size() - 1; i >= 0; --i)
            if (const DataRowset *child = context.at(i).row->child(parts.first()))
                return child->countAt(parts.mid(1));
        return 0;
    }

    QVector<Frame> m_frames;
    ContextStack m_stack;
    int m_y = 0;
    int m_bodyTop = 0;
    int m_bodyBottom = 0;
};

ReportDocument::ReportDocument() : d(std::make_unique<Layout>(ReportDefinition(), QDate(), PageSetup()))
{
    d->m_complete = true;
}

ReportDocument::~ReportDocument() = default;
ReportDocument::ReportDocument(ReportDocument &&) noexcept = default;
ReportDocument &ReportDocument::operator=(ReportDocument &&) noexcept = default;

ReportDocument ReportDocument::layout(const ReportDefinition &definition, const DataRowset &rows,
                                      const QDate &today, const PageSetup &setup)
{
    ReportDocument doc;
    doc.d = std::make_unique<Layout>(definition, today, setup);
    doc.d->m_rows = rows;
    doc.d->m_top = &doc.d->m_rows;
    doc.layoutAll();
    return doc;
}

ReportDocument ReportDocument::open(const ReportDefinition &definition, std::unique_ptr<CommandReader> reader,
                                    const QDate &today, const PageSetup &setup)
{
    ReportDocument doc;
    doc.d = std::make_unique<Layout>(definition, today, setup);
    doc.d->m_reader = std::move(reader);
    doc.d->m_top = &doc.d->m_reader->rows();
    return doc;
}

bool ReportDocument::isComplete() const
{
    return d->m_complete;
}

void ReportDocument::layoutPages(int count)
{
    while (d->m_pages.size() <= count && d->step()) {
    }
}

void ReportDocument::layoutAll()
{
    while (d->step()) {
    }
}

bool ReportDocument::layoutFor(int msecs)
{
    QElapsedTimer clock;
    clock.start();
    while (!clock.hasExpired(msecs))
        for (int i = 0; i < 64; ++i)
            if (!d->step())
                return true;
    return d->m_complete;
}

const ReportDefinition &ReportDocument::definition() const
{
    return d->m_def;
}

const PageSetup &ReportDocument::pageSetup() const
{
    return d->m_setup;
}

int ReportDocument::pageCount() const
{
    return d->finalPages();
}

QVector<PlacedElement> ReportDocument::pageItems(int page) const
{
    return page < pageCount() ? d->items(page) : QVector<PlacedElement>();
}

QStringList ReportDocument::pageSections(int page) const
{
    QStringList names;
    if (page < 0 || page >= pageCount())
        return names;
    for (const PlacedSection &placed : d->m_pages.at(page).sections)
        if (!placed.section->name.isEmpty())
            names << placed.section->name;
    return names;
}

QStringList ReportDocument::pageTexts(int page) const
{
    QVector<PlacedElement> items = pageItems(page);
    std::stable_sort(items.begin(), items.end(), [](const PlacedElement &a, const PlacedElement &b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    QStringList texts;
    for (const PlacedElement &item : items)
        if (!item.text.isEmpty())
            texts << item.text;
    return texts;
}
