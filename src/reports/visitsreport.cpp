// The printed report of visits: each client with his listings and, under each listing, the visits made
// to it, counted per listing and per client.
#include "reportcatalog.h"

namespace {

using namespace ReportElements;

const int kWidth = 9360;

ReportElement captioned(const char *name, const char *text, int left, int top, int width)
{
    return caption(label(QString::fromLatin1(name), QString::fromUtf8(text), left, top, width, 240));
}

// A framed total: a caption and the number of rows of a level under the group's row.
ReportSection totalFooter(const QString &name, int indent, const char *text, const QString &countedLevel)
{
    return {name, 480,
            {box(QStringLiteral("shpTotal"), indent, 60, kWidth - 15 - indent, 360),
             captioned("lblTotal", text, indent + 120, 120, 5400),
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

    ReportGroup client{d.dataMember, {}, {}};
    client.header = {QStringLiteral("Propietarios_Visitas_Header"), 420,
                     {captioned("lblCedula", "Cédula:", 0, 60, 700),
                      field(QStringLiteral("txtCedula"), QStringLiteral("Cedula"), 750, 60, 1500, 240),
                      captioned("lblApellido", "Apellido:", 2400, 60, 800),
                      field(QStringLiteral("txtApellido"), QStringLiteral("Apellido"), 3250, 60, 2700, 240),
                      captioned("lblNombre", "Nombre:", 6100, 60, 750),
                      field(QStringLiteral("txtNombre"), QStringLiteral("Nombre"), 6900, 60, 2450, 240),
                      hline(QStringLiteral("linCliente"), 0, 360, kWidth - 15)}};
    client.footer = totalFooter(QStringLiteral("Propietarios_Visitas_Footer"), 0, "TOTAL DE PROPIEDADES VISITADAS:",
                                QStringLiteral("Propiedades"));

    const QString listings = d.dataMember + QStringLiteral(".Propiedades");
    ReportGroup listing{listings, {}, {}};
    const int line2 = 60 + 255;
    listing.header = {QStringLiteral("Propiedades_Header"), 675,
                      {captioned("lblCodigo", "Código Inmueble:", 300, 60, 1450),
                       field(QStringLiteral("txtCodigo"), QStringLiteral("CODIGO"), 1800, 60, 1300, 240),
                       captioned("lblTipo", "Tipo:", 3200, 60, 500),
                       field(QStringLiteral("txtTipo"), QStringLiteral("TIPO"), 3750, 60, 1350, 240),
                       captioned("lblDepartamento", "Depto/Est/Prov:", 5200, 60, 1350),
                       field(QStringLiteral("txtDepartamento"), QStringLiteral("DEPARTAMENTO"), 6600, 60, 2745, 240),
                       captioned("lblZona", "Zona:", 300, line2, 1450),
                       field(QStringLiteral("txtZona"), QStringLiteral("ZONA"), 1800, line2, 3300, 240),
                       captioned("lblPrecio", "Precio:", 5200, line2, 1350),
                       field(QStringLiteral("txtPrecio"), QStringLiteral("PRECIO"), 6600, line2, 1500, 240,
                             FieldFormat::Number),
                       hline(QStringLiteral("linPropiedad"), 300, line2 + 300, kWidth - 315)}};
    listing.footer = totalFooter(QStringLiteral("Propiedades_Footer"), 300,
                                 "TOTAL DE PERSONAS QUE VISITARON LA PROPIEDAD:", QStringLiteral("Visitas"));

    d.groups << client << listing;
    d.detailLevel = listings + QStringLiteral(".Visitas");
    // The opinion has two lines to wrap into.
    d.detail = {QStringLiteral("Visitas_Detail"), 570,
                {captioned("lblClienteId", "Código de Cliente:", 600, 40, 1550),
                 field(QStringLiteral("txtClienteId"), QStringLiteral("ClienteId"), 2200, 40, 800, 240),
                 captioned("lblFecVista", "Vista el día:", 3100, 40, 1000),
                 field(QStringLiteral("txtFecVista"), QStringLiteral("Fec_Vista"), 4150, 40, 1000, 240, FieldFormat::Date),
                 captioned("lblOpinion", "Opinión:", 5300, 40, 700),
                 field(QStringLiteral("txtOpinion"), QStringLiteral("Opinion"), 6050, 40, 3295, 480),
                 hline(QStringLiteral("linVisita"), 600, 555, kWidth - 615)}};

    d.pageFooter = datedPageFooter(QStringLiteral("PageFooter"), kWidth);
    d.reportFooter.name = QStringLiteral("ReportFooter");
    return d;
}

} // namespace

QVector<ReportDefinition> visitsReports()
{
    return {visitsReport()};
}
