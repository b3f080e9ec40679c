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
    e.hasFont = true;
    e.font.family = family;
    e.font.pointSize = pointSize;
    e.font.weight = weight;
    e.color = color;
    return e;
}

} // namespace ReportElements
