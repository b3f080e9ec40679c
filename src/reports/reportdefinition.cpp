/*
 * Builds report elements from the placement that element() sets on every kind, and collects the
 * columns a definition binds. The shorthand functions set their own fields on top of element() and
 * return by value, so a section's list can be chained with <<. title() and caption() layer the
 * house fonts over label() through withFont().
 */
#include "reportdefinition.h"

namespace {

ReportElement element(ReportElement::Kind kind, const QString &name, int left, int top, int width, int height)
{
    ReportElement e;
    e.kind = kind;
    e.name = name;
    e.twips = QRect(left, top, width, height);
    return e;
}

} // namespace

// Sections are visited report header, page header, detail, page footer, report footer, then each
// group's header and footer. The first spelling of a column is kept and later case-insensitive
// repeats are skipped, so "Descripcion" then "DESCRIPCION" yields one entry. RowCount levels are
// not columns and are left out.
QStringList ReportDefinition::boundColumns() const
{
    QStringList columns;
    const auto collect = [&columns](const ReportSection &section) {
        for (const ReportElement &e : section.elements)
            if (e.kind == ReportElement::Field && !columns.contains(e.field, Qt::CaseInsensitive))
                columns << e.field;
    };
    for (const ReportSection *s : {&reportHeader, &pageHeader, &detail, &pageFooter, &reportFooter})
        collect(*s);
    for (const ReportGroup &g : groups) {
        collect(g.header);
        collect(g.footer);
    }
    return columns;
}

namespace ReportElements {

ReportElement label(const QString &name, const QString &text, int left, int top, int width, int height)
{
    ReportElement e = element(ReportElement::Label, name, left, top, width, height);
    e.text = text;
    return e;
}

ReportElement field(const QString &name, const QString &column, int left, int top, int width, int height,
                    FieldFormat format)
{
    ReportElement e = element(ReportElement::Field, name, left, top, width, height);
    e.field = column;
    e.format = format;
    return e;
}

ReportElement hline(const QString &name, int left, int top, int width)
{
    // A horizontal line is a zero-height rectangle.
    return element(ReportElement::Line, name, left, top, width, 0);
}

ReportElement box(const QString &name, int left, int top, int width, int height)
{
    return element(ReportElement::Box, name, left, top, width, height);
}

ReportElement rowCount(const QString &name, const QString &level, int left, int top, int width, int height)
{
    ReportElement e = element(ReportElement::RowCount, name, left, top, width, height);
    e.level = level;
    return e;
}

ReportElement withFont(ReportElement e, const QString &family, double pointSize, int weight, const QColor &color)
{
    // hasFont makes the element use this font instead of the report's; italic keeps its default.
    e.hasFont = true;
    e.font.family = family;
    e.font.pointSize = pointSize;
    e.font.weight = weight;
    e.color = color;
    return e;
}

ReportElement title(const QString &name, const QString &text, int left, int top, int width)
{
    // Fixed height 450, 15.75 pt at weight 900 in blue (0, 0, 192), centred across the given
    // width.
    ReportElement e = withFont(label(name, text, left, top, width, 450), QStringLiteral("Arial Black"), 15.75, 900,
                               QColor(0, 0, 192));
    e.alignment = Qt::AlignHCenter | Qt::AlignTop;
    return e;
}

ReportElement caption(ReportElement e)
{
    return withFont(std::move(e), QStringLiteral("Tahoma"), 8.25, 700);
}

QVector<ReportElement> labelled(const QString &column, const QString &text, int left, int top, int captionWidth,
                                int valueWidth, int valueHeight, FieldFormat format)
{
    // The value starts 50 twips past the caption: labelled("Precio", "Precio:", 100, 0, 1000,
    // 2000) gives lblPrecio over 100–1100 and txtPrecio from 1150; the caption is always 240 high.
    return {caption(label(QStringLiteral("lbl") + column, text, left, top, captionWidth, 240)),
            field(QStringLiteral("txt") + column, column, left + captionWidth + 50, top, valueWidth, valueHeight, format)};
}

ReportSection datedPageFooter(const QString &sectionName, int width)
{
    // Placed from the right edge: at width 9360 the rule is 9345 wide and the page number, "de"
    // and the total start at 7370, 7937 and 8504.
    ReportSection footer{sectionName, 435, {}};
    footer.elements << hline(QStringLiteral("linPie"), 0, 10, width - 15)
                    << label(QStringLiteral("lblFecha"), QStringLiteral("%D"), 100, 150, 3975, 240)
                    << label(QStringLiteral("lblPagina"), QStringLiteral("%p"), width - 1990, 150, 570, 240)
                    << label(QStringLiteral("lblDe"), QStringLiteral("de"), width - 1423, 150, 570, 240)
                    << label(QStringLiteral("lblPaginas"), QStringLiteral("%P"), width - 856, 150, 555, 240);
    return footer;
}

} // namespace ReportElements
