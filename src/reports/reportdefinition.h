#pragma once
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <Qt>

// A printed report described as data: sections of elements placed in twips (1/1440 inch), bound to the
// levels of one data-environment command.

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 8.25;
    int weight = 400; // 400 normal, 700 bold, 900 heavy
    bool italic = false;
};

// How a bound value becomes text. Null prints as nothing in every format.
enum class FieldFormat {
    General,  // text as stored; numbers without trailing zeros; a date alone as dd/MM/yyyy
    Date,     // dd/MM/yyyy
    DateTime, // dd/MM/yyyy hh:mm
    YesNo,    // "Sí" / "No"
    Number,   // Spanish grouping and `decimals` decimals
};

struct ReportElement {
    enum Kind { Label, Field, Line, Box, RowCount };
    Kind kind = Label;
    QString name;
    QRect twips;             // left, top, width, height within the section
    QString text;            // Label: the caption; "%D", "%p" and "%P" are replaced
    QString field;           // Field: the column name
    QString level;           // Field: the level whose row it reads (empty: the section's own, then outward)
                             // RowCount: the child level counted, a dotted path below the section's level
    FieldFormat format = FieldFormat::General;
    int decimals = 2;
    bool hasFont = false;    // false: the report's font
    ReportFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int lineWidth = 15;      // Line and Box, in twips
};

struct ReportSection {
    QString name;
    int height = 0; // twips; 0 with no elements prints nothing
    QVector<ReportElement> elements;
};

// The header and footer of one level above the detail level.
struct ReportGroup {
    QString level; // the command level it repeats over (the command itself for the first level)
    ReportSection header;
    ReportSection footer;
};

struct ReportDefinition {
    QString name;       // dtrOrigenes: also the window's registry name
    QString caption;    // the preview window's title
    QString dataMember; // the data-environment command
    int width = 9360;   // twips
    ReportFont font;    // the report's own font
    ReportSection reportHeader, pageHeader, detail, pageFooter, reportFooter;
    // Outermost first: groups[0] repeats over the command's rows, groups[i] over the child level
    // groups[i].level of groups[i-1]'s rows, and the detail over `detailLevel` below the last group.
    QVector<ReportGroup> groups;
    QString detailLevel; // empty: the command's own rows (a report without groups)

    // The columns its fields print, each once.
    QStringList boundColumns() const;
};

// Shorthands for writing descriptions.
namespace ReportElements {
ReportElement label(const QString &name, const QString &text, int left, int top, int width, int height);
ReportElement field(const QString &name, const QString &column, int left, int top, int width, int height,
                    FieldFormat format = FieldFormat::General);
ReportElement hline(const QString &name, int left, int top, int width);
ReportElement box(const QString &name, int left, int top, int width, int height);
ReportElement rowCount(const QString &name, const QString &level, int left, int top, int width, int height);
ReportElement withFont(ReportElement e, const QString &family, double pointSize, int weight = 400,
                       const QColor &color = Qt::black);
// The house style shared by the reports: the big blue title, bold captions, and a page footer with a
// rule, the date and the page number of the count ("2 de 5").
ReportElement title(const QString &name, const QString &text, int left, int top, int width);
ReportElement caption(ReportElement e);
// A column's value beside its bold caption: "lbl" and "txt" followed by the column name.
QVector<ReportElement> labelled(const QString &column, const QString &text, int left, int top, int captionWidth,
                                int valueWidth, int valueHeight = 240, FieldFormat format = FieldFormat::General);
ReportSection datedPageFooter(const QString &sectionName, int width);
}
