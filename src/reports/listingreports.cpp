// The printed lists of the current houses and apartments of one type by department and zone: one layout
// for the four dwelling types, the bank-loan ones adding the owner under each listing.
#include "reportcatalog.h"

namespace {

using namespace ReportElements;

// One entry of `kReports`: the report's name and texts, followed by the names of the command's
// levels. `dwellingReport` joins those names with dots to address the nested groups and the detail
// level. `ownerLines` adds the owner block and a closing line to each listing.
struct DwellingReport {
    const char *report, *caption, *title;
    const char *command, *zones, *listings, *extras; // the command's levels, outermost first
    bool ownerLines;
};

// One report for each dwelling type. Each type's level names become that report's dotted group and
// detail paths.
const DwellingReport kReports[] = {
    {"dtrDepartamentosZonasCasas", "Reporte de Casas", "LISTADO DE CASAS", "DepartamentosZonasCasas", "ZonasCasas",
     "Casas", "CasasComodidadesServicios", false},
    {"dtrDepartamentosZonasCasasBHU", "Reporte de Casas con Banco", "LISTADO DE CASAS CON BANCO",
     "DepartamentosZonasCasasBHU", "ZonasCasasBHU", "CasasBHU", "CasasBHUComodidadesServicios", true},
    {"dtrDepartamentosZonasAptos", "Reporte de Apartamentos", "LISTADO DE APARTAMENTOS", "DepartamentosZonasAptos",
     "ZonasAptos", "Aptos", "AptosComodidadesServicios", false},
    {"dtrDepartamentosZonasAptosBHU", "Reporte de Apartamentos con Banco", "LISTADO DE APARTAMENTOS CON BANCO",
     "DepartamentosZonasAptosBHU", "ZonasAptosBHU", "ApatosBHU", "AptosBHUComodidadesServicios", true},
};

// One caption-and-value pair of a listing: the column it shows and how its value is formatted.
struct ListingField {
    const char *caption, *column;
    FieldFormat format;
};

// The listing's own columns, in reading order. "Frente:" stands twice: the front's length and the
// yes/no "faces the street".
const ListingField kListingFields[] = {
    {"Número:", "InmuebleId", FieldFormat::General},       {"Código:", "Codigo", FieldFormat::General},
    {"Padrón:", "Padron", FieldFormat::General},           {"Orientación:", "Orientacion", FieldFormat::General},
    {"Próximo:", "Proximo", FieldFormat::General},         {"Calle:", "Direccion_calle", FieldFormat::General},
    {"Puerta:", "Direccion_numero", FieldFormat::General}, {"Promotor:", "PROMOTOR", FieldFormat::General},
    {"Ingresó:", "Ing_User", FieldFormat::General},        {"Fecha Ingreso:", "Ing_Fec", FieldFormat::Date},
    {"Vista por:", "Vista_Por", FieldFormat::General},     {"Fecha vista:", "Vista_Fec", FieldFormat::Date},
    {"Actualizada:", "Fec_Update", FieldFormat::Date},     {"Frente:", "MtsFrente", FieldFormat::General},
    {"Mts.total:", "Mts_total", FieldFormat::General},     {"Construido:", "Construido", FieldFormat::General},
    {"Jardín:", "Jardin", FieldFormat::General},           {"Patio:", "Patio", FieldFormat::General},
    {"Fondo:", "Fondo", FieldFormat::General},             {"Frente:", "Frente", FieldFormat::YesNo},
    {"Interior:", "Interior", FieldFormat::YesNo},         {"Esquina:", "Esquina", FieldFormat::YesNo},
    {"Pb:", "Pb", FieldFormat::YesNo},                     {"Contra Frente:", "ContraFrente", FieldFormat::YesNo},
    {"Escalera:", "Escalera", FieldFormat::YesNo},         {"Dormitorios:", "Dormitorios", FieldFormat::General},
    {"Banios:", "Banios", FieldFormat::General},           {"Garajes:", "Garajes", FieldFormat::General},
};
// Free texts, each on a full-width band of two lines.
const ListingField kListingTexts[] = {
    {"Comodidades:", "Comodidades", FieldFormat::General},
    {"Servicios:", "Servicios", FieldFormat::General},
};

// Full width of the page, used by the title, the free texts and the rules. It equals three
// `kColumn`s.
const int kWidth = 9360;
const int kLine = 255;     // one line of 8.25-point text
const int kColumn = 3120;  // three caption-and-value columns across the page
const int kCaption = 1450; // caption width within a column: the longest caption and a clear gap
// 3120 − 1450 − 100 = 1570, which leaves 100 between one column's value and the next column's
// caption.
const int kValue = kColumn - kCaption - 100;

// One block per listing: its fields three to a line, its free texts, and for the bank-loan types the
// owner's name and phone.
ReportSection listingHeader(bool ownerLines)
{
    // Height starts at 0 and is set once the last element is placed.
    ReportSection s{QStringLiteral("Casas_Header"), 0, {}};
    const int top = 60;
    const int fieldCount = int(std::size(kListingFields));
    // Field i goes to column i % 3 on line i / 3. For example, i = 13 (MtsFrente) lands at x 3120,
    // y 60 + 4 × 255 = 1080.
    for (int i = 0; i < fieldCount; ++i) {
        const ListingField &f = kListingFields[i];
        s.elements << labelled(QString::fromLatin1(f.column), QString::fromUtf8(f.caption), (i % 3) * kColumn,
                               top + (i / 3) * kLine, kCaption, kValue, 240, f.format);
    }
    // Rounds the line count up. With 28 fields, (28 + 2) / 3 = 10 lines, so the texts start at y
    // 60 + 2550 = 2610.
    int y = top + ((fieldCount + 2) / 3) * kLine;
    for (const ListingField &f : kListingTexts) {
        // Each text spans the page after its caption and is 15 shorter than its 510 band, so
        // consecutive bands do not touch.
        s.elements << labelled(QString::fromLatin1(f.column), QString::fromUtf8(f.caption), 0, y, kCaption,
                               kWidth - kCaption - 50, 2 * kLine - 15);
        y += 2 * kLine;
    }
    // Below the texts, after a gap of 60: the owner's surname and name side by side, the phone on
    // the next line, and a rule 30 below that.
    if (ownerLines) {
        y += 60;
        s.elements << caption(label(QStringLiteral("lblPropietario"), QStringLiteral("Propietario:"), 0, y, kCaption, 240))
                   << field(QStringLiteral("txtApellido"), QStringLiteral("Apellido"), kCaption + 50, y, 2500, 240)
                   << field(QStringLiteral("txtNombre"), QStringLiteral("Nombre"), kCaption + 2600, y, 2500, 240);
        y += kLine;
        s.elements << labelled(QStringLiteral("Domicilio_Telefono"), QStringLiteral("Teléfono:"), 0, y, kCaption, 2500);
        y += kLine + 30;
        s.elements << hline(QStringLiteral("linPropietario"), 0, y, kWidth - 15);
    }
    // Leaves a 90 margin below the last element. Without owner lines, y is 2610 + 2 × 510 = 3630
    // and the height is 3720; with them, the rule sits at 4230 and the height is 4320.
    s.height = y + 90;
    return s;
}

ReportDefinition dwellingReport(const DwellingReport &r)
{
    ReportDefinition d;
    d.name = QString::fromLatin1(r.report);
    d.caption = QString::fromUtf8(r.caption);
    d.dataMember = QString::fromLatin1(r.command);
    d.width = kWidth;

    // A 600-high header with the title across the full page width.
    d.reportHeader = {QStringLiteral("ReportHeader"), 600,
                      {title(QStringLiteral("lblTitulo"), QString::fromUtf8(r.title), 0, 0, kWidth)}};
    // The page header gets only its name and no elements.
    d.pageHeader.name = QStringLiteral("PageHeader");

    const QString command = d.dataMember;
    const QString zones = command + QLatin1Char('.') + QString::fromLatin1(r.zones);
    // For the houses report this gives "DepartamentosZonasCasas.ZonasCasas.Casas".
    const QString listings = zones + QLatin1Char('.') + QString::fromLatin1(r.listings);

    // Groups nest outermost first: department, then zone, then listing. Each shows the
    // "Descripcion" column of its own level.
    ReportGroup department{command, {}, {}};
    // Section names stay the same in all four reports, whatever the dwelling type.
    department.header = {QStringLiteral("DepartamentosZonasCasas_Header"), 360,
                         {caption(label(QStringLiteral("lblDepartamento"), QStringLiteral("DEPTO/ESTADO/PROV:"), 0, 60,
                                        2050, 240)),
                          field(QStringLiteral("txtDepartamento"), QStringLiteral("Descripcion"), 2100, 60, 5000, 240)}};
    department.footer.name = QStringLiteral("DepartamentosZonasCasas_Footer");

    ReportGroup zone{zones, {}, {}};
    zone.header = {QStringLiteral("Zonas_Header"), 420,
                   {caption(label(QStringLiteral("lblZona"), QStringLiteral("ZONA:"), 300, 60, 700, 240)),
                    field(QStringLiteral("txtZona"), QStringLiteral("Descripcion"), 1050, 60, 5000, 240),
                    hline(QStringLiteral("linZona"), 300, 360, kWidth - 315)}};
    zone.footer.name = QStringLiteral("Zonas_Footer");

    // Without owner lines the listing footer is empty and 0 high. With them it is 120 high, with a
    // rule at 60 between listings.
    ReportGroup listing{listings, listingHeader(r.ownerLines), {QStringLiteral("Casas_Footer"), 0, {}}};
    if (r.ownerLines)
        listing.footer = {QStringLiteral("Casas_Footer"), 120, {hline(QStringLiteral("linCasa"), 0, 60, kWidth - 15)}};

    d.groups << department << zone << listing;
    // One detail line for each row of the extras level under a listing: its type letter in
    // TipComSer and its text in COMSER.
    d.detailLevel = listings + QLatin1Char('.') + QString::fromLatin1(r.extras);
    d.detail = {QStringLiteral("CasasComodidadesServicios_Detail"), kLine,
                {caption(label(QStringLiteral("lblComSer"), QStringLiteral("(C)omodidad o (S)ervicio:"), 600, 0, 2100, 240)),
                 field(QStringLiteral("txtTipComSer"), QStringLiteral("TipComSer"), 2750, 0, 300, 240),
                 field(QStringLiteral("txtCOMSER"), QStringLiteral("COMSER"), 3100, 0, 5000, 240)}};

    d.pageFooter = datedPageFooter(QStringLiteral("PageFooter"), kWidth);
    d.reportFooter.name = QStringLiteral("ReportFooter");
    return d;
}

} // namespace

// Builds the four definitions in the order of `kReports`.
QVector<ReportDefinition> dwellingListReports()
{
    QVector<ReportDefinition> all;
    for (const DwellingReport &r : kReports)
        all.append(dwellingReport(r));
    return all;
}
