/*
 * Holds a laid-out report behind a private Data, which keeps a shared copy of the definition, the
 * page setup, the print date and a PageIndex of where each page starts. It also keeps the content
 * RowSource that pages are walked over and a factory of sources for counting. Counting fills the
 * index on the caller's thread through a PageCounter made on demand, or on a PageCountThread once
 * countInBackground() starts one. A page is produced by moving a PageWalker to that page's index
 * entry and walking it, then turning each placed element into text by its kind. A Run walks pages
 * one after another from one start without seeking again.
 */
#include "reportdocument.h"

#include <QObject>
#include <algorithm>

#include "platform/dberror.h"
#include "reportformat.h"

class ReportDocument::Data {
public:
    Data(const ReportDefinition &definition, const QDate &today, const PageSetup &setup)
        : def(std::make_shared<const ReportDefinition>(definition)), today(today), setup(setup),
          index(std::make_shared<PageIndex>())
    {
    }

    std::shared_ptr<const ReportDefinition> def;
    // Initialised from *def, so it depends on def being declared before it.
    QStringList walked = PageWalker::walkedLevels(*def);
    QDate today;
    PageSetup setup;
    std::shared_ptr<PageIndex> index;
    std::unique_ptr<RowSource> content;
    RowSourceFactory shapes;
    std::unique_ptr<PageCounter> counter;        // counting on the caller's thread
    std::unique_ptr<PageCountThread> background; // or on its own

    // -1 while the total is unknown; it is passed on as the total for "%P".
    int pageTotal() const { return index->isComplete() ? index->final() : -1; }

    // With a background thread this only waits on the index. Otherwise it counts one page per
    // countPage() until final() reaches `pages` or the counter stops, and a count error found
    // afterwards is thrown on every call.
    void countTo(int pages)
    {
        if (background) {
            index->waitFor(pages);
        } else {
            // No counter is built once the index is complete, which the loop's `counter &&` then
            // covers.
            if (!counter && !index->isComplete())
                counter = std::make_unique<PageCounter>(*def, setup, shapes(), *index);
            while (index->final() < pages && counter && counter->countPage()) {
            }
            if (index->isComplete())
                counter.reset(); // its rows and statements are no longer needed
        }
        const QString error = index->error();
        if (!error.isEmpty())
            throw DbError(DbError::QueryFailed, error);
    }

    // The sections of page `page` (0-based) walked again over the rows.
    QVector<PlacedSection> sectionsOf(int page) const
    {
        // Only pages already counted can be walked; a document without content has none.
        if (!content || page < 0 || page >= index->known())
            return {};
        PageWalker walker(*def, setup, *content, true);
        walker.moveTo(index->at(page));
        walker.walkPage();
        return walker.sections();
    }

    QVector<PlacedElement> items(const QVector<PlacedSection> &sections, int page) const
    {
        QVector<PlacedElement> out;
        qsizetype elements = 0;
        for (const PlacedSection &placed : sections)
            elements += placed.section->elements.size();
        // Reserved for every element of every section on the page.
        out.reserve(elements);
        const int total = pageTotal();
        for (const PlacedSection &placed : sections) {
            for (const ReportElement &e : placed.section->elements) {
                PlacedElement item;
                item.element = &e;
                item.x = e.twips.x();
                item.y = placed.y + e.twips.y();
                // Pages are numbered from 1 in the printed text: page 0 prints as "1".
                item.text = textOf(e, placed.context, page + 1, total);
                out.append(std::move(item));
            }
        }
        return out;
    }

private:
    QString textOf(const ReportElement &e, const RowContext &context, int page, int total) const
    {
        switch (e.kind) {
        case ReportElement::Label:
            return ReportFormat::substitute(e.text, today, page, total);
        case ReportElement::Field:
            return ReportFormat::value(fieldValue(e, context), e.format, e.decimals);
        case ReportElement::RowCount:
            return QString::number(rowCount(e.level, context));
        default:
            // Line and Box elements carry no text.
            return QString();
        }
    }

    // The field's level's row (or, with no level given, the innermost row that has the column).
    QVariant fieldValue(const ReportElement &e, const RowContext &context) const
    {
        // The binding is cached per element address, which stays valid because the definition
        // lives as long as this Data.
        auto binding = bindings.find(&e);
        if (binding == bindings.end())
            binding = bindings.insert(&e, Binding{lastLevelPart(e.level), {}});
        const QString &level = binding->level;
        // Searches from the innermost row outward. With a level, only rows of that level are
        // asked, and the first one answers even when it lacks the column (null). Without one, the
        // first row holding the column answers: over [Zonas row, Inmuebles row], Inmuebles is
        // tried before Zonas.
        for (int i = int(context.size()) - 1; i >= 0; --i) {
            const DataRow &row = context.at(i).row();
            if (!level.isEmpty() && context.at(i).rows.rows->name().compare(level, Qt::CaseInsensitive) != 0)
                continue;
            const int column = binding->column.indexIn(row.fieldList(), e.field);
            if (column >= 0 || !level.isEmpty())
                return column >= 0 ? row.values().value(column) : QVariant();
        }
        return QVariant();
    }

    // Where a field finds its value: its level's name and its column in that level's rows.
    struct Binding {
        QString level;
        ColumnLookup column;
    };
    mutable QHash<const ReportElement *, Binding> bindings;

    // Rows of a child level (a dotted path below it) under the innermost row that has that level: the
    // rows walked below a group's row are counted already when its footer is placed.
    int rowCount(const QString &path, const RowContext &context) const
    {
        // "Visitas.Detalle" splits into two parts; an empty path counts 0.
        const QStringList parts = path.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            return 0;
        for (int i = int(context.size()) - 1; i >= 0; --i) {
            const ContextRow &row = context.at(i);
            // A one-part path naming the level walked just below this row reuses the count already
            // walked, with no read; walked.value() gives an empty name past its end, which never
            // matches.
            if (parts.size() == 1 && row.walkedBelow >= 0
                && lastLevelPart(walked.value(i + 1)).compare(parts.first(), Qt::CaseInsensitive) == 0)
                return row.walkedBelow;
            // Otherwise the innermost row that has the level's rows answers.
            const Siblings below = content->under(row.rows, row.ordinal, parts.first());
            if (below.found)
                return countBelow(below, parts.mid(1));
        }
        return 0;
    }

    // Sums down the rest of the path: three Visitas rows with 2, 0 and 4 Detalle rows give 6.
    int countBelow(const Siblings &rows, const QStringList &path) const
    {
        if (path.isEmpty())
            return rows.count;
        int total = 0;
        for (int i = rows.first; i < rows.end(); ++i)
            total += countBelow(content->under(rows, i, path.first()), path.mid(1));
        return total;
    }
};

// An empty document: its index is finished at once and it has no content, so it reports complete
// with 0 pages.
ReportDocument::ReportDocument() : d(std::make_unique<Data>(ReportDefinition(), QDate(), PageSetup()))
{
    d->index->finish();
}

ReportDocument::~ReportDocument() = default;
ReportDocument::ReportDocument(ReportDocument &&) noexcept = default;
ReportDocument &ReportDocument::operator=(ReportDocument &&) noexcept = default;

ReportDocument ReportDocument::layout(const ReportDefinition &definition, const DataRowset &rows, const QDate &today,
                                      const PageSetup &setup)
{
    // One copy of the rows is shared by the content and every source the factory makes.
    auto shared = std::make_shared<const DataRowset>(rows);
    ReportDocument doc =
        open(definition, std::make_unique<MemorySource>(shared),
             [shared] { return std::make_unique<MemorySource>(shared); }, today, setup);
    doc.layoutAll();
    return doc;
}

ReportDocument ReportDocument::open(const ReportDefinition &definition, std::unique_ptr<RowSource> content,
                                    RowSourceFactory shapes, const QDate &today, const PageSetup &setup)
{
    ReportDocument doc;
    // Replaces the default Data, so this document starts with an index that is not yet complete.
    doc.d = std::make_unique<Data>(definition, today, setup);
    doc.d->content = std::move(content);
    doc.d->shapes = std::move(shapes);
    return doc;
}

const ReportDefinition &ReportDocument::definition() const
{
    return *d->def;
}

const PageSetup &ReportDocument::pageSetup() const
{
    return d->setup;
}

void ReportDocument::countInBackground(QObject *receiver, const std::function<void()> &progressed)
{
    // Does nothing when already counting in the background, when the count is complete, or when
    // there is no factory.
    if (d->background || d->index->isComplete() || !d->shapes)
        return;
    d->counter.reset();
    // Pages counted so far on the caller's thread are dropped and counted again by the thread.
    d->index = std::make_shared<PageIndex>();
    d->background = std::make_unique<PageCountThread>(d->def, d->setup, d->shapes, d->index);
    // Queued, so `progressed` runs on the receiver's thread.
    QObject::connect(d->background.get(), &PageCountThread::progressed, receiver, progressed, Qt::QueuedConnection);
    d->background->start(QThread::LowPriority);
}

void ReportDocument::layoutPages(int count)
{
    d->countTo(count);
}

void ReportDocument::layoutAll()
{
    // INT_MAX means counting runs until the counter stops.
    d->countTo(INT_MAX);
}

bool ReportDocument::isComplete() const
{
    return d->index->isComplete();
}

int ReportDocument::pageCount() const
{
    // final() is clamped at 0, so a document that has not counted any page reports 0 pages.
    return d->content ? std::max(0, d->index->final()) : 0;
}

int ReportDocument::knownPages() const
{
    return d->content ? d->index->known() : 0;
}

QString ReportDocument::countError() const
{
    return d->index->error();
}

QVector<PlacedElement> ReportDocument::pageItems(int page) const
{
    return d->items(d->sectionsOf(page), page);
}

QStringList ReportDocument::pageSections(int page) const
{
    QStringList names;
    for (const PlacedSection &placed : d->sectionsOf(page))
        if (!placed.section->name.isEmpty())
            names << placed.section->name;
    return names;
}

QStringList ReportDocument::pageTexts(int page) const
{
    QVector<PlacedElement> items = pageItems(page);
    // Reading order, top to bottom then left to right; stable, so elements at the same point keep
    // their definition order.
    std::stable_sort(items.begin(), items.end(), [](const PlacedElement &a, const PlacedElement &b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    QStringList texts;
    // Lines, boxes and null fields give empty text and are skipped.
    for (const PlacedElement &item : items)
        if (!item.text.isEmpty())
            texts << item.text;
    return texts;
}

// Holds a reference into the document's Data, so a Run must not outlive the document.
struct ReportDocument::Run::State {
    const Data &data;
    PageWalker walker;
    int page;
};

ReportDocument::Run::Run(std::unique_ptr<State> state) : d(std::move(state)) {}
ReportDocument::Run::Run(Run &&) noexcept = default;
ReportDocument::Run::~Run() = default;

bool ReportDocument::Run::next(QVector<PlacedElement> *items)
{
    // Stops at the total when the count is complete, else at the last page counted so far.
    const int last = d->data.index->isComplete() ? d->data.index->final() : d->data.index->known();
    if (!d->data.content || d->page >= last || !d->walker.walkPage())
        return false;
    *items = d->data.items(d->walker.sections(), d->page);
    ++d->page;
    return true;
}

ReportDocument::Run ReportDocument::pages(int first) const
{
    // Gives a document without content a walker to hold; next() returns false for it at once.
    static MemorySource nothing(std::make_shared<const DataRowset>());
    RowSource &source = d->content ? *d->content : nothing;
    auto state = std::unique_ptr<Run::State>(new Run::State{*d, PageWalker(*d->def, d->setup, source, true), first});
    // Only a counted page can be jumped to; otherwise the walker stays at the start.
    if (first > 0 && first < d->index->known())
        state->walker.moveTo(d->index->at(first));
    return Run(std::move(state));
}
