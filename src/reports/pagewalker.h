#pragma once
#include <QPageSize>
#include <QSize>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>

#include "reportdefinition.h"
#include "rowsource.h"

// Paper and margins in twips: A4, with the reports' 9360 twips of width centred and an inch at the top
// and the bottom.
struct PageSetup {
    QSize paper = QSize(11906, 16838);
    int left = 1273, top = 1440, right = 1273, bottom = 1440;
    int printableHeight() const { return paper.height() - top - bottom; }
    QPageSize pageSize() const;
};

// Where a page begins: how far the walk over the rows had gone, as the next row of each level open.
// That is all a report keeps of a page: the page is walked again when it is wanted.
struct PagePosition {
    enum Phase : int { Start, Rows, End };
    Phase phase = Start;
    QVarLengthArray<int, 6> next; // outermost level first
};

// A row being printed: the run it belongs to and where in it, and (in a group footer) how many rows of
// the level walked below it there were.
struct ContextRow {
    Siblings rows;
    int ordinal = 0;
    int walkedBelow = -1;
    const DataRow &row() const { return rows.row(ordinal); }
};
// The rows being printed, outermost first: where a section's fields look their values up.
using RowContext = QVarLengthArray<ContextRow, 4>;

// A section as it stands on a page: how far down (twips from the printable top) and for which rows.
struct PlacedSection {
    const ReportSection *section = nullptr;
    int y = 0;
    RowContext context;
};

// Lays a report out page by page: the report header, then every section of the description for its
// rows (group headers, details, group footers), the page header at the top of each page and the page
// footer at its bottom, breaking a page where the next section does not fit. Sections have fixed
// heights, so where pages break depends only on how many rows each level has: a walk over the rows'
// shape counts the pages that a walk over their content lays out.
class PageWalker {
public:
    // `keepSections`: whether the sections of each page are kept (to be drawn) or only counted.
    PageWalker(const ReportDefinition &definition, const PageSetup &setup, RowSource &source, bool keepSections);
    // The levels a report walks, outermost first: the command's own, then each group's and the detail's.
    static QStringList walkedLevels(const ReportDefinition &definition);

    // Goes to where a page begins (a position this walk or another one gave). Throws DbError.
    void moveTo(const PagePosition &position);
    // Lays out the page that begins here; false when the report has no page left. Throws DbError.
    bool walkPage();
    // The sections of the page just laid out (when they are kept).
    const QVector<PlacedSection> &sections() const { return m_sections; }
    // Where the next page begins; only meaningful while pages are left.
    PagePosition position() const;
    bool finished() const { return m_phase == Done; }

private:
    enum Phase { Start, Rows, End, Done };
    enum Room { Fits, Skipped, Full };
    enum Step { Placed, PageFull, Finished };
    struct Frame {
        Siblings rows;
        int next;
    };

    Step step();
    Step stepRows();
    void openPage();
    void closePage();
    Room room(const ReportSection &section);
    void skipDetailsThatFit(Frame &frame);
    void put(const ReportSection &section, int y, int depth, int walkedBelow = -1);

    const ReportDefinition &m_def;
    RowSource &m_source;
    const bool m_keep;
    QStringList m_levels; // the level walked at each depth
    int m_bodyBottom = 0;
    Phase m_phase = Start;
    QVarLengthArray<Frame, 6> m_frames;
    int m_y = 0;
    int m_bodyTop = 0;
    QVector<PlacedSection> m_sections;
};
