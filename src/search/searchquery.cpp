/*
 * Turns the wizard's criteria into one SELECT on a listing family's table. buildListingSearch
 * finds the family from the type code and hands both to a QueryBuilder. Its build method appends
 * AND clauses into sql and params, one criterion after another. A criterion that is missing or
 * malformed calls stop, which keeps the first message and turns later appends into no-ops. build
 * then returns either the whole query or a MissingCriterion result with that message and the
 * kAttention title.
 */
#include "searchquery.h"

#include "platform/spanishorder.h"
#include "platform/values.h"

#include <optional>

namespace {

// The title of every MissingCriterion stop.
const QString kAttention = QStringLiteral("Atención");

// An entry of a wizard list, "3 - Piscina": its id is the text before the first " -".
std::optional<long> entryId(const QString &entry)
{
    const int dash = entry.indexOf(QStringLiteral(" -"));
    // With no " -" the whole entry is parsed, so "12" alone gives 12; text before the dash that is
    // no whole number gives nullopt.
    return Values::parseWhole(dash < 0 ? entry : entry.left(dash));
}

class QueryBuilder {
public:
    QueryBuilder(const SearchCriteria &c, const ListingFamily &f) : c(c), f(f) {}

    ListingSearch build()
    {
        // Every query starts filtered to the family's type id; each later clause begins with AND.
        sql = QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2").arg(f.table).arg(f.tipo);
        if (c.chkCodigo) {
            // A code names one listing: no other criterion, archived or not.
            const QString code = c.txtCodigo.normalized(QString::NormalizationForm_C).trimmed();
            if (code.isEmpty())
                return stopWith(QStringLiteral("Debe ingresar el Código"));
            append(QStringLiteral(" AND CODIGO=?"), {code});
            return result();
        }
        // Vigente keeps listings absent from the archive table and En Histórico those in it, by
        // adding or leaving out NOT.
        sql += QStringLiteral(" AND INMUEBLEID %1IN( SELECT INMUEBLEID FROM %2)")
                   .arg(c.vigente ? QStringLiteral("NOT ") : QString(), f.archiveTable);
        if (f.dwelling()) {
            comfortsOrServices(QStringLiteral("C"), c.lstComodidadesSeleccionadas, c.todasLasComodidades,
                               QStringLiteral("Comodidades"));
            comfortsOrServices(QStringLiteral("S"), c.lstServiciosSeleccionados, c.todosLosServicios,
                               QStringLiteral("Servicios"));
        }
        location();
        chosen(c.chkTipoNeg, c.dtcTipoNeg, "TIPONEGID", QStringLiteral("Debe seleccionar el Tipo de Negocio"));
        chosen(c.chkPromotor, c.dtcPromotores, "PROMOTORID", QStringLiteral("Debe seleccionar el Promotor"));
        chosen(c.chkVistaPor, c.dtcVistaPor, "VISTA_POR", QStringLiteral("Debe seleccionar el Empleado"));
        price();
        if (f.bank())
            instalment();
        if (f.dwelling())
            characteristics();
        address();
        // Every criterion is still read after a stop, but append skips it, so the message is the
        // first problem found in the order above.
        return stopped ? stopWith(stopMessage) : result();
    }

private:
    ListingSearch result() const
    {
        ListingSearch out;
        out.family = &f;
        out.sql = sql;
        out.params = params;
        return out;
    }
    ListingSearch stopWith(const QString &message) const
    {
        ListingSearch out;
        out.stop = ListingSearch::MissingCriterion;
        out.message = message;
        out.title = kAttention;
        return out;
    }
    // Keeps the first stop; the clauses after it only go on being read.
    void stop(const QString &message)
    {
        if (!stopped)
            stopMessage = message;
        stopped = true;
    }
    void append(const QString &clause, const QVariantList &values = {})
    {
        // After a stop no clause or parameter is added, which keeps sql and params in step.
        if (stopped)
            return;
        sql += clause;
        params += values;
    }

    std::optional<long> chosenId(const QString &boundText, const QString &missing)
    {
        // An empty or non-numeric bound text means nothing was chosen in the combo.
        const auto id = Values::parseWhole(boundText);
        if (!id)
            stop(missing);
        return id;
    }
    // A typed number; an empty box, a text that is no number and a number below 0 stop the search.
    struct Typed {
        const char *missing, *bad, *negative;
    };
    // Checks run empty, then not a number, then negative: with whole set, "2.5" fails parseWhole
    // and gets the bad message, and "-3" gets the negative one.
    std::optional<QVariant> typedNumber(const QString &typed, bool whole, const Typed &messages)
    {
        if (typed.trimmed().isEmpty()) {
            stop(QString::fromUtf8(messages.missing));
            return std::nullopt;
        }
        std::optional<double> number;
        if (whole) {
            if (const auto n = Values::parseWhole(typed))
                number = double(*n);
        } else {
            number = Values::parseNumber(typed);
        }
        if (!number) {
            stop(QString::fromUtf8(messages.bad));
            return std::nullopt;
        }
        if (*number < 0) {
            stop(QString::fromUtf8(messages.negative));
            return std::nullopt;
        }
        // Whole numbers are narrowed back to qlonglong so the parameter binds as an integer.
        return whole ? QVariant(qlonglong(*number)) : QVariant(*number);
    }

    void comfortsOrServices(const QString &kind, const QStringList &entries, bool all, const QString &listName)
    {
        if (entries.isEmpty())
            return;
        QStringList ids;
        for (const QString &entry : entries) {
            const auto id = entryId(entry);
            if (!id) {
                // One entry that does not parse stops the search, and nothing from the list is
                // appended.
                stop(QStringLiteral("Hay una entrada no válida en la lista de ") + listName);
                return;
            }
            ids << QString::number(*id);
        }
        const QString start = QStringLiteral(" AND INMUEBLEID IN( SELECT INMUEBLEID FROM %1 WHERE TIPCOMSER='%2' AND ")
                                  .arg(f.linksTable, kind);
        // With all set, each id gets its own subquery and every one must match, so ids {3, 7} give
        // two clauses; otherwise one COMSERID IN(3,7) accepts either.
        if (all) {
            for (const QString &id : ids)
                append(start + QStringLiteral("COMSERID=") + id + QLatin1Char(')'));
        } else {
            append(start + QStringLiteral("COMSERID IN(") + ids.join(QLatin1Char(',')) + QStringLiteral("))"));
        }
    }

    // With "Zonas:" ticked the department is no criterion, even when the zone list is empty.
    void location()
    {
        if (c.chkDepartamento && !c.chkZonas) {
            if (const auto id = chosenId(c.dtcDepartamentos, QStringLiteral("Debe seleccionar el Departamento")))
                append(QStringLiteral(" AND ZONAID IN ( SELECT ZONAID FROM ZONAS WHERE DEPARTAMENTOID=%1)").arg(*id));
        }
        // A ticked zone box with an empty list adds no zone clause and no stop.
        if (!c.chkZonas || c.lstZonasSeleccionadas.isEmpty())
            return;
        QStringList ids;
        for (const QString &entry : c.lstZonasSeleccionadas) {
            const auto id = entryId(entry);
            if (!id)
                return stop(QStringLiteral("Hay una entrada no válida en la lista de Zonas"));
            ids << QString::number(*id);
        }
        append(QStringLiteral(" AND ZONAID IN(") + ids.join(QLatin1Char(',')) + QLatin1Char(')'));
    }

    void chosen(bool ticked, const QString &boundText, const char *column, const QString &missing)
    {
        if (!ticked)
            return;
        // The parsed id is written into the text as a number, not bound as a parameter.
        if (const auto id = chosenId(boundText, missing))
            append(QStringLiteral(" AND %1=%2").arg(QLatin1String(column)).arg(*id));
    }

    void price()
    {
        std::optional<QVariant> desde, hasta;
        if (c.chkPrecioDesde)
            desde = typedNumber(c.txtPrecioDesde, false,
                                {"Debe ingresar el Precio Desde", "El Precio Desde debe ser un número",
                                 "El Precio Desde no puede ser negativo"});
        if (c.chkPrecioHasta)
            hasta = typedNumber(c.txtPrecioHasta, false,
                                {"Debe ingresar el Precio Hasta", "El Precio Hasta debe ser un número",
                                 "El Precio Hasta no puede ser negativo"});
        // If one bound failed it is nullopt and stop is already set, so the append for the other
        // bound writes nothing.
        if (desde && hasta)
            append(QStringLiteral(" AND PRECIO BETWEEN ? AND ?"), {*desde, *hasta});
        else if (desde)
            append(QStringLiteral(" AND PRECIO>=?"), {*desde});
        else if (hasta)
            append(QStringLiteral(" AND PRECIO<=?"), {*hasta});
    }

    // The bank rows keep the currency's description, so that is what the clause compares.
    void instalment()
    {
        if (!c.chkCuotaHasta)
            return;
        const auto cuota = typedNumber(c.txtCuotaHasta, false,
                                       {"Debe ingresar la Cuota Hasta", "La Cuota Hasta debe ser un número",
                                        "La Cuota Hasta no puede ser negativa"});
        // A missing currency stops the search even when the amount is valid.
        if (c.moneda.trimmed().isEmpty())
            stop(QStringLiteral("Debe seleccionar la Moneda de la cuota"));
        if (cuota)
            append(QStringLiteral(" AND INMUEBLEID IN( SELECT INMUEBLEID FROM BHU WHERE CUOTA<=? AND MONEDA=?)"),
                   {*cuota, c.moneda});
    }

    // "Garaje o Cochera" asks for either and replaces the garages and car-port criteria.
    void characteristics()
    {
        count(c.chkDormitorios, c.txtDormitorios, "DORMITORIOS",
              {"Debe ingresar los Dormitorios", "Los Dormitorios deben ser un número entero",
               "Los Dormitorios no pueden ser negativos"});
        count(c.chkBanios, c.txtBanios, "BANIOS",
              {"Debe ingresar los Baños", "Los Baños deben ser un número entero", "Los Baños no pueden ser negativos"});
        // Returning here skips the separate garage count and car-port checks, so their ticks are
        // ignored.
        if (c.chkGarajeOCochera)
            return append(QStringLiteral(" AND (GARAJES>0 OR COCHERA=TRUE)"));
        count(c.chkGaraje, c.txtGarajes, "GARAJES",
              {"Debe ingresar los Garajes", "Los Garajes deben ser un número entero",
               "Los Garajes no pueden ser negativos"});
        if (c.chkCochera)
            append(QStringLiteral(" AND COCHERA=TRUE"));
    }
    void count(bool ticked, const QString &typed, const char *column, const Typed &messages)
    {
        if (!ticked)
            return;
        // Counts are parsed as whole numbers, so a decimal gets the "entero" message.
        if (const auto n = typedNumber(typed, true, messages))
            append(QStringLiteral(" AND %1=?").arg(QLatin1String(column)), {*n});
    }

    // Street and number together, so "Rivera 1234" is found as well as "rivera"; accents and letter case
    // do not count.
    void address()
    {
        if (!c.chkDireccion)
            return;
        if (c.txtDireccion.trimmed().isEmpty())
            return stop(QStringLiteral("Debe ingresar la Dirección"));
        // IFNULL keeps a missing street or number from making the whole concatenation null, so a
        // listing with no number still matches on its street.
        append(QStringLiteral(" AND IFNULL(DIRECCION_CALLE,'')||' '||IFNULL(DIRECCION_NUMERO,'') GLOB ?"),
               {SpanishOrder::containsPattern(c.txtDireccion)});
    }

    // References: the builder must not outlive the criteria or family; buildListingSearch uses it
    // at once and drops it.
    const SearchCriteria &c;
    const ListingFamily &f;
    QString sql;
    QVariantList params;
    bool stopped = false;
    QString stopMessage;
};

} // namespace

ListingSearch buildListingSearch(const SearchCriteria &criteria)
{
    // Only the six built-in types have a query; a type the user defined is refused like no type.
    const ListingFamily *family = ListingFamilies::forTypeCode(criteria.dtcTipoInm);
    // No family for the code gives NoType with an empty title.
    if (!family) {
        ListingSearch out;
        out.stop = ListingSearch::NoType;
        out.message = QStringLiteral("Debe seleccionar el tipo de inmueble");
        return out;
    }
    return QueryBuilder(criteria, *family).build();
}
