#include "reportdefinition.h"

namespace ReportElements {

ReportElement label(const QString &name, const QString &text, int left, int top, int width, int height)
{
    ReportElement e;
    e.kind = ReportElement::Label;
    e.name = name;
    e.text = text;
    e.twips = QRect(left, top, width, height);
    return e;
}

ReportElement field(const QString &name, const QString &column, int left, int top, int width, int height,
                    FieldFormat format)
{
    ReportElement e;
    e.kind = ReportElement::Field;
    e.name = name;
    e.field = column;
    e.format = format;
    e.twips = QRect(left, top, width, height);
    return e;
}

ReportElement hline(const QString &name, int left, int top, int width)
{
    ReportElement e;
    e.kind = ReportElement::Line;
    e.name = name;
    e.twips = QRect(left, top, width, 0);
    return e;
}

ReportElement box(const QString &name, int left, int top, int width, int height)
{
    ReportElement e;
    e.kind = ReportElement::Box;
    e.name = name;
    e.twips = QRect(left, top, width, height);
    return e;
}

ReportElement rowCount(const QString &name, const QString &level, int left, int top, int width, int height)
{
    ReportElement e;
    e.kind = ReportElement::RowCount;
    e.name = name;
    e.level = level;
    e.twips = QRect(left, top, width, height);
    return e;
}

ReportElement withFont(ReportElement e, const QString &family, double pointSize, int weight, const QColor &color)
{
    e.hasFont = true;
    e.font.family = family;
    e.font.pointSize = pointSize;
    e.font.weight = weight;
    e.color = color;
    return e;
}

} // namespace ReportElements
