// The printed lists of the reference tables: one layout, code and description per row.
#include "reportcatalog.h"

namespace {

using namespace ReportElements;

struct ReferenceList {
    const char *report;
    const char *caption;
    const char *command;
    const char *title;
    const char *idColumn;
    int titleLeft;
    int titleWidth;
    int detailHeight;
};

// Each entry becomes one report, in this order; positions and sizes are twips, so "Orígenes" puts
// its title at 2835 with a width of 4395, ending at 7230 inside the 9360-twip page.
const ReferenceList kLists[] = {
    {"dtrOrigenes", "Orígenes", "Origenes", "LISTA DE ORIGENES", "OrigenId", 2835, 4395, 435},
    {"dtrComodidades", "Comodidades", "Comodidades", "LISTA DE COMODIDADES", "ComodidadId", 2413, 4957, 465},
    {"dtrTipoInm", "Tipos de Inmuebles", "TiposInmuebles", "LISTA DE TIPOS DE INMUEBLES", "TipoInmId", 1701, 6236, 465},
    {"dtrCausArch", "Causas de Archivo", "CausasArchivo", "LISTA DE CAUSAS DE ARCHIVO", "CausArchId", 1701, 6236, 465},
    {"dtrDepartamentos", "Departamentos", "Departamentos", "LISTA DE DEPTOS/PROVINCIAS/ESTADOS", "DepartamentoId", 567, 7937, 435},
    {"dtrMonedas", "Monedas", "Monedas", "LISTA DE MONEDAS", "MonId", 2835, 3825, 435},
    {"dtrCompetencias", "Competencia", "Comptetencias", "LISTA DE INMOBILIARIAS COMPETENCIA", "CompetenciaId", 712, 7937, 1380},
    {"dtrZonas", "Zonas", "Zonas", "LISTA DE ZONAS", "ZonaId", 2835, 3825, 435},
    {"dtrServicios", "Servicios", "Servicios", "LISTA DE SERVICIOS", "ServicioId", 2413, 4957, 465},
    {"dtrTipoNeg", "Tipos de Negocios", "TiposNegocios", "LISTA DE TIPOS DE NEGOCIOS", "TipoNegId", 1701, 6236, 465},
    {"dtrPromotores", "Promotores", "Promotores", "LISTA DE PROMOTORES", "PromotorId", 2413, 4957, 465},
};

// The five phone numbers of an agency under its name, and a line between agencies.
void addCompetitorPhones(ReportSection &detail)
{
    // The field element names run Texto1, Texto5, Texto4, Texto3, Texto2, while the bound columns
    // run Telefono1 to Telefono5 in order.
    struct Phone { const char *caption; const char *field; const char *column; int left; int top; };
    const Phone phones[] = {
        {"Teléfono 1:", "Texto1", "Telefono1", 0, 400},
        {"Teléfono 2:", "Texto5", "Telefono2", 3200, 400},
        {"Teléfono 3:", "Texto4", "Telefono3", 6300, 400},
        {"Teléfono 4:", "Texto3", "Telefono4", 0, 800},
        {"Teléfono 5:", "Texto2", "Telefono5", 3200, 800},
    };
    // Caption labels are named Etiqueta8 to Etiqueta12, after the names the page header uses.
    int n = 8;
    for (const Phone &p : phones) {
        // The caption is 1000 wide and its value starts 1200 from the same left: "Teléfono 2:"
        // takes 3200–4200 and its value 4400–5600.
        detail.elements << caption(label(QStringLiteral("Etiqueta%1").arg(n++), QString::fromUtf8(p.caption),
                                            p.left, p.top, 1000, 240));
        detail.elements << field(QString::fromLatin1(p.field), QString::fromLatin1(p.column), p.left + 1200, p.top,
                                 1200, 240);
    }
    // The two rows of phones end at 800 + 240 = 1040, so the rule at 1200 falls inside the
    // competitors' detail height of 1380.
    detail.elements << hline(QStringLiteral("Línea3"), 0, 1200, 9345);
}

ReportDefinition referenceList(const ReferenceList &list)
{
    ReportDefinition d;
    // Names are plain ASCII and read as Latin-1, while captions and titles hold accented letters
    // and are read as UTF-8.
    d.name = QString::fromLatin1(list.report);
    d.caption = QString::fromUtf8(list.caption);
    d.dataMember = QString::fromLatin1(list.command);
    d.width = 9360;
    d.font = ReportFont{QStringLiteral("Arial"), 8.25, 400, false};

    // Only a name: with height 0 and no elements this section prints nothing.
    d.reportHeader.name = QStringLiteral("Sección4");

    d.pageHeader.name = QStringLiteral("Sección2");
    d.pageHeader.height = 1005;
    // The title's height of 450 and its centring inside titleLeft..titleLeft+titleWidth come from
    // title().
    d.pageHeader.elements << title(QStringLiteral("Etiqueta7"), QString::fromUtf8(list.title), list.titleLeft, 0,
                                   list.titleWidth)
                          << caption(label(QStringLiteral("Etiqueta1"), QStringLiteral("Código:"), 0, 567, 705, 240))
                          << caption(label(QStringLiteral("Etiqueta2"), QStringLiteral("Descripción:"), 1701, 567,
                                              1080, 240))
                          << hline(QStringLiteral("Línea2"), 0, 900, 9345);

    d.detail.name = QStringLiteral("Categorias_Detail");
    d.detail.height = list.detailHeight;
    // The code column differs per list; the description column is Descripcion in all of them.
    d.detail.elements << field(QStringLiteral("txtCatId"), QString::fromLatin1(list.idColumn), 0, 0, 705, 240)
                      << field(QStringLiteral("txtCatDescripcion"), QStringLiteral("Descripcion"), 1701, 0, 6803, 240);
    // Chosen by report name, so renaming the dtrCompetencias entry would drop its phones.
    if (d.name == QLatin1String("dtrCompetencias"))
        addCompetitorPhones(d.detail);

    d.pageFooter = datedPageFooter(QStringLiteral("Sección3"), d.width);

    // The report footer is 360 twips high with no elements.
    d.reportFooter.name = QStringLiteral("Sección5");
    d.reportFooter.height = 360;
    return d;
}

} // namespace

QVector<ReportDefinition> referenceListReports()
{
    QVector<ReportDefinition> all;
    for (const ReferenceList &list : kLists)
        all.append(referenceList(list));
    return all;
}
