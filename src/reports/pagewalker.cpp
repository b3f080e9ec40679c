#include "pagewalker.h"

namespace {

bool isEmpty(const ReportSection &s)
{
    return s.height <= 0 && s.elements.isEmpty();
}

} // namespace

QPageSize PageSetup::pageSize() const
{
    // Near enough a standard size, it is named as one (A4), so printers pick the right tray.
    return QPageSize(QSizeF(paper.width() / 1440.0, paper.height() / 1440.0), QPageSize::Inch);
}

PageWalker::PageWalker(const ReportDefinition &definition, const PageSetup &setup, RowSource &source, bool keepSections)
    : m_def(definition), m_source(source), m_keep(keepSections)
{
    m_bodyBottom = setup.printableHeight() - m_def.pageFooter.height;
    m_levels = walkedLevels(m_def);
}

QStringList PageWalker::walkedLevels(const ReportDefinition &definition)
{
    QStringList levels{definition.dataMember};
    for (int d = 1; d < definition.groups.size(); ++d)
        levels << definition.groups.at(d).level;
    if (!definition.groups.isEmpty())
        levels << definition.detailLevel;
    return levels;
}

void PageWalker::moveTo(const PagePosition &position)
{
    m_sections.clear();
    m_frames.clear();
    switch (position.phase) {
    case PagePosition::Start:
        m_phase = Start;
        return;
    case PagePosition::End:
        m_phase = End;
        return;
    case PagePosition::Rows:
        break;
    }
    m_phase = Rows;
    for (int d = 0; d < position.next.size() && d < m_levels.size(); ++d) {
        const Siblings rows = d == 0 ? m_source.top(position.next.at(0))
                                     : m_source.under(m_frames.last().rows, m_frames.last().next, m_levels.at(d));
        const int next = qBound(rows.first, position.next.at(d), rows.end());
        m_frames.append(Frame{rows, next});
        // A row that went away since the page was counted: the walk goes on after it.
        if (next >= rows.end())
            break;
    }
    if (m_frames.isEmpty())
        m_phase = End;
}

bool PageWalker::walkPage()
{
    if (m_phase == Done)
        return false;
    m_sections.clear();
    openPage();
    for (;;) {
        switch (step()) {
        case Placed:
            break;
        case PageFull:
            closePage();
            return true;
        case Finished:
            return true;
        }
    }
}

PagePosition PageWalker::position() const
{
    PagePosition p;
    p.phase = m_phase == Start ? PagePosition::Start : m_phase == Rows ? PagePosition::Rows : PagePosition::End;
    for (const Frame &f : m_frames)
        p.next.append(f.next);
    return p;
}

void PageWalker::openPage()
{
    m_y = 0;
    m_bodyTop = 0;
    const bool first = m_phase == Start;
    if (first && !isEmpty(m_def.reportHeader)) {
        put(m_def.reportHeader, 0, -1);
        m_y += std::max(0, m_def.reportHeader.height);
    }
    put(m_def.pageHeader, m_y, int(m_frames.size()) - 2);
    m_y += std::max(0, m_def.pageHeader.height);
    m_bodyTop = m_y;
    if (first) {
        m_frames.append(Frame{m_source.top(0), 0});
        m_phase = Rows;
    }
}

void PageWalker::closePage()
{
    put(m_def.pageFooter, m_bodyBottom, int(m_frames.size()) - 2);
}

PageWalker::Step PageWalker::step()
{
    if (m_phase == Rows)
        return stepRows();
    if (m_phase == End) {
        const ReportSection &footer = m_def.reportFooter;
        const Room r = room(footer);
        if (r == Full)
            return PageFull;
        if (r == Fits) {
            put(footer, m_y, -1);
            m_y += std::max(0, footer.height);
        }
        closePage();
        m_phase = Done;
    }
    return Finished;
}

// One section: the header of a group row (then its rows), a detail row, or the footer of the group
// whose rows are all placed.
PageWalker::Step PageWalker::stepRows()
{
    if (m_frames.isEmpty()) {
        m_phase = End;
        return Placed;
    }
    const int depth = int(m_frames.size()) - 1;
    Frame &frame = m_frames.last();
    if (depth == 0 && frame.next >= frame.rows.end() && frame.rows.more)
        frame.rows = m_source.top(frame.next);
    const int groups = int(m_def.groups.size());
    if (frame.next < frame.rows.end()) {
        const bool group = depth < groups;
        const ReportSection &section = group ? m_def.groups.at(depth).header : m_def.detail;
        const Room r = room(section);
        if (r == Full)
            return PageFull;
        if (r == Fits) {
            put(section, m_y, depth);
            m_y += std::max(0, section.height);
        }
        if (group) {
            const Siblings children = m_source.under(frame.rows, frame.next, m_levels.value(depth + 1));
            m_frames.append(Frame{children, children.first});
        } else {
            ++frame.next;
            if (r == Fits && !m_keep)
                skipDetailsThatFit(frame);
        }
        return Placed;
    }
    if (depth == 0) {
        m_frames.clear();
        m_phase = End;
        return Placed;
    }
    const ReportSection &footer = m_def.groups.at(depth - 1).footer;
    const Room r = room(footer);
    if (r == Full)
        return PageFull;
    if (r == Fits) {
        put(footer, m_y, depth - 1, frame.rows.end());
        m_y += std::max(0, footer.height);
    }
    m_frames.removeLast();
    ++m_frames.last().next;
    return Placed;
}

// Where no section is kept (a count of the pages), the detail rows that follow and all fit on the page
// are passed over at once.
void PageWalker::skipDetailsThatFit(Frame &frame)
{
    const int height = m_def.detail.height;
    if (height <= 0 || m_y + height > m_bodyBottom)
        return;
    const int fit = std::min(frame.rows.end() - frame.next, (m_bodyBottom - m_y) / height);
    frame.next += fit;
    m_y += fit * height;
}

PageWalker::Room PageWalker::room(const ReportSection &section)
{
    if (isEmpty(section))
        return Skipped;
    // A section taller than a whole page is placed anyway rather than breaking for ever.
    if (m_y + section.height > m_bodyBottom && m_y > m_bodyTop) {
        // Blank space that does not fit only ends the page: it never opens a page of its own.
        if (section.elements.isEmpty()) {
            m_y = m_bodyBottom;
            return Skipped;
        }
        return Full;
    }
    return Fits;
}

// Keeps a section with the rows it prints: those of the levels down to `depth` (-1: none), the last one
// with the number of rows walked below it when that is known.
void PageWalker::put(const ReportSection &section, int y, int depth, int walkedBelow)
{
    if (!m_keep || isEmpty(section))
        return;
    PlacedSection placed{&section, y, {}};
    for (int d = 0; d <= depth && d < m_frames.size(); ++d) {
        const Frame &f = m_frames.at(d);
        if (f.rows.hasRow(f.next))
            placed.context.append(ContextRow{f.rows, f.next, d == depth ? walkedBelow : -1});
    }
    m_sections.append(std::move(placed));
}
