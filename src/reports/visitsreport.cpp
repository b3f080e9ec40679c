// The printed report of visits: each client with his listings and, under each listing, the visits made
// to it, counted per listing and per client.
#include "reportcatalog.h"

namespace {

using namespace ReportElements;

// The width of every section. Rules and frames stop 15 short of it.
const int kWidth = 9360;

// A framed total: a caption and the number of rows of a level under the group's row.
ReportSection totalFooter(const QString &name, int indent, const char *text, const QString &countedLevel)
{
    // The frame spans 60 to 420 of the 480-high section, and the caption and count sit inside it
    // at 120. The count starts at indent + 5600, just past the caption's end at indent + 5520.
    return {name, 480,
            {box(QStringLiteral("shpTotal"), indent, 60, kWidth - 15 - indent, 360),
             caption(label(QStringLiteral("lblTotal"), QString::fromUtf8(text), indent + 120, 120, 5400, 240)),
             rowCount(QStringLiteral("fncTotal"), countedLevel, indent + 5600, 120, 1200, 240)}};
}

ReportDefinition visitsReport()
{
    ReportDefinition d;
    d.name = QStringLiteral("dtrVisitas");
    d.caption = QStringLiteral("Reporte de visitas");
    d.dataMember = QStringLiteral("Propietarios_Visitas");
    d.width = kWidth;

    d.reportHeader.name = QStringLiteral("ReportHeader");
    d.pageHeader = {QStringLiteral("PageHeader"), 600,
                    {title(QStringLiteral("lblTitulo"), QStringLiteral("REPORTE DE VISITAS"), 0, 0, kWidth)}};

    // The outer group is the report's data member itself. The listing group below uses its nested
    // member, so the groups go outer to inner.
    ReportGroup client{d.dataMember, {}, {}};
    client.header = {QStringLiteral("Propietarios_Visitas_Header"), 420,
                     labelled(QStringLiteral("Cedula"), QStringLiteral("Cédula:"), 0, 60, 700, 1500)
                         << labelled(QStringLiteral("Apellido"), QStringLiteral("Apellido:"), 2400, 60, 800, 2700)
                         << labelled(QStringLiteral("Nombre"), QStringLiteral("Nombre:"), 6100, 60, 800, 2400)
                         << hline(QStringLiteral("linCliente"), 0, 360, kWidth - 15)};
    client.footer = totalFooter(QStringLiteral("Propietarios_Visitas_Footer"), 0, "TOTAL DE PROPIEDADES VISITADAS:",
                                QStringLiteral("Propiedades"));

    const QString listings = d.dataMember + QStringLiteral(".Propiedades");
    ReportGroup listing{listings, {}, {}};
    // The second row of fields starts 255 below the first. Its rule at 615 still falls inside the
    // 675-high header.
    const int line2 = 60 + 255;
    listing.header = {QStringLiteral("Propiedades_Header"), 675,
                      labelled(QStringLiteral("CODIGO"), QStringLiteral("Código Inmueble:"), 300, 60, 1500, 1300)
                          << labelled(QStringLiteral("TIPO"), QStringLiteral("Tipo:"), 3200, 60, 500, 1350)
                          << labelled(QStringLiteral("DEPARTAMENTO"), QStringLiteral("Depto/Est/Prov:"), 5200, 60, 1350, 2745)
                          << labelled(QStringLiteral("ZONA"), QStringLiteral("Zona:"), 300, line2, 1500, 3300)
                          << labelled(QStringLiteral("PRECIO"), QStringLiteral("Precio:"), 5200, line2, 1350, 1500, 240,
                                      FieldFormat::Number)
                          << hline(QStringLiteral("linPropiedad"), 300, line2 + 300, kWidth - 315)};
    // Indented 300, the same as the listing header's fields.
    listing.footer = totalFooter(QStringLiteral("Propiedades_Footer"), 300,
                                 "TOTAL DE PERSONAS QUE VISITARON LA PROPIEDAD:", QStringLiteral("Visitas"));

    d.groups << client << listing;
    // Detail rows are the visits nested under each listing, one level below the inner group.
    d.detailLevel = listings + QStringLiteral(".Visitas");
    // The opinion has two lines to wrap into.
    d.detail = {QStringLiteral("Visitas_Detail"), 570,
                labelled(QStringLiteral("ClienteId"), QStringLiteral("Código de Cliente:"), 600, 40, 1600, 800)
                    << labelled(QStringLiteral("Fec_Vista"), QStringLiteral("Vista el día:"), 3100, 40, 1050, 1000, 240,
                                FieldFormat::Date)
                    << labelled(QStringLiteral("Opinion"), QStringLiteral("Opinión:"), 5300, 40, 800, 3195, 480)
                    << hline(QStringLiteral("linVisita"), 600, 555, kWidth - 615)};

    // A page footer built by the catalog's helper, as wide as the report.
    d.pageFooter = datedPageFooter(QStringLiteral("PageFooter"), kWidth);
    d.reportFooter.name = QStringLiteral("ReportFooter");
    return d;
}

} // namespace

// A list with only the visits report.
QVector<ReportDefinition> visitsReports()
{
    return {visitsReport()};
}
