#include "searchquery.h"

#include "platform/values.h"

#include <optional>

namespace {

const QString kAttention = QStringLiteral("Atención");

QString quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// SQLite's UPPER folds ASCII letters only; the accented Spanish ones are raised first, and the typed text
// is folded the same way so both sides agree letter for letter.
const char *const kAccentedPairs[][2] = {{"á", "Á"}, {"é", "É"}, {"í", "Í"}, {"ó", "Ó"},
                                         {"ú", "Ú"}, {"ü", "Ü"}, {"ñ", "Ñ"}};

QString foldedSql(const QString &expression)
{
    QString e = expression;
    for (const auto &p : kAccentedPairs)
        e = QStringLiteral("REPLACE(%1,'%2','%3')").arg(e, QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
    return QStringLiteral("UPPER(%1)").arg(e);
}

QString foldedText(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        if (ch.unicode() < 128)
            ch = ch.toUpper();
    }
    for (const auto &p : kAccentedPairs)
        out.replace(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
    return out;
}

// An entry of a wizard list, "3 - Piscina": its id is the text before the first " -".
std::optional<long> entryId(const QString &entry)
{
    const int dash = entry.indexOf(QStringLiteral(" -"));
    return Values::parseWhole(dash < 0 ? entry : entry.left(dash));
}

class QueryBuilder {
public:
    QueryBuilder(const SearchCriteria &c, const ListingFamily &f) : c(c), f(f) {}

    ListingSearch build()
    {
        sql = QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2").arg(f.table).arg(f.tipo);
        if (c.chkCodigo) {
            // A code names one listing: no other criterion, archived or not.
            if (c.txtCodigo.trimmed().isEmpty())
                return stopWith(QStringLiteral("Debe ingresar el Código"));
            sql += QStringLiteral(" AND CODIGO=") + quoted(c.txtCodigo.trimmed());
            return result();
        }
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
        return stopped ? stopWith(stopMessage) : result();
    }

private:
    ListingSearch result() const
    {
        ListingSearch out;
        out.family = &f;
        out.sql = sql;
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
    void append(const QString &clause)
    {
        if (!stopped)
            sql += clause;
    }

    std::optional<long> chosenId(const QString &boundText, const QString &missing)
    {
        const auto id = Values::parseWhole(boundText);
        if (!id)
            stop(missing);
        return id;
    }
    // A typed number; an empty box and a text that is no number stop the search.
    std::optional<QString> typedNumber(const QString &typed, bool whole, const QString &missing, const QString &bad)
    {
        if (typed.trimmed().isEmpty()) {
            stop(missing);
            return std::nullopt;
        }
        std::optional<QString> text;
        if (whole) {
            if (const auto n = Values::parseWhole(typed))
                text = QString::number(*n);
        } else if (const auto d = Values::parseNumber(typed)) {
            text = Values::sqlNumber(*d);
        }
        if (!text)
            stop(bad);
        return text;
    }

    void comfortsOrServices(const QString &kind, const QStringList &entries, bool all, const QString &listName)
    {
        if (entries.isEmpty())
            return;
        QStringList ids;
        for (const QString &entry : entries) {
            const auto id = entryId(entry);
            if (!id) {
                stop(QStringLiteral("Hay una entrada no válida en la lista de ") + listName);
                return;
            }
            ids << QString::number(*id);
        }
        const QString start = QStringLiteral(" AND INMUEBLEID IN( SELECT INMUEBLEID FROM %1 WHERE TIPCOMSER='%2' AND ")
                                  .arg(f.linksTable, kind);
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
        if (const auto id = chosenId(boundText, missing))
            append(QStringLiteral(" AND %1=%2").arg(QLatin1String(column)).arg(*id));
    }

    void price()
    {
        std::optional<QString> desde, hasta;
        if (c.chkPrecioDesde)
            desde = typedNumber(c.txtPrecioDesde, false, QStringLiteral("Debe ingresar el Precio Desde"),
                                QStringLiteral("El Precio Desde debe ser un número"));
        if (c.chkPrecioHasta)
            hasta = typedNumber(c.txtPrecioHasta, false, QStringLiteral("Debe ingresar el Precio Hasta"),
                                QStringLiteral("El Precio Hasta debe ser un número"));
        if (desde && hasta)
            append(QStringLiteral(" AND PRECIO BETWEEN ") + *desde + QStringLiteral(" AND ") + *hasta);
        else if (desde)
            append(QStringLiteral(" AND PRECIO>=") + *desde);
        else if (hasta)
            append(QStringLiteral(" AND PRECIO<=") + *hasta);
    }

    // The bank rows keep the currency's description, so that is what the clause compares.
    void instalment()
    {
        if (!c.chkCuotaHasta)
            return;
        const auto cuota = typedNumber(c.txtCuotaHasta, false, QStringLiteral("Debe ingresar la Cuota Hasta"),
                                       QStringLiteral("La Cuota Hasta debe ser un número"));
        if (c.moneda.trimmed().isEmpty())
            stop(QStringLiteral("Debe seleccionar la Moneda de la cuota"));
        if (cuota)
            append(QStringLiteral(" AND INMUEBLEID IN( SELECT INMUEBLEID FROM BHU WHERE CUOTA<=") + *cuota
                   + QStringLiteral(" AND MONEDA=") + quoted(c.moneda) + QLatin1Char(')'));
    }

    // "Garaje o Cochera" asks for either and replaces the garages and car-port criteria.
    void characteristics()
    {
        count(c.chkDormitorios, c.txtDormitorios, "DORMITORIOS", QStringLiteral("Dormitorios"));
        count(c.chkBanios, c.txtBanios, "BANIOS", QStringLiteral("Baños"));
        if (c.chkGarajeOCochera)
            return append(QStringLiteral(" AND (GARAJES>0 OR COCHERA=TRUE)"));
        count(c.chkGaraje, c.txtGarajes, "GARAJES", QStringLiteral("Garajes"));
        if (c.chkCochera)
            append(QStringLiteral(" AND COCHERA=TRUE"));
    }
    void count(bool ticked, const QString &typed, const char *column, const QString &name)
    {
        if (!ticked)
            return;
        if (const auto n = typedNumber(typed, true, QStringLiteral("Debe ingresar los ") + name,
                                       QStringLiteral("Los %1 deben ser un número entero").arg(name)))
            append(QStringLiteral(" AND %1=%2").arg(QLatin1String(column), *n));
    }

    // Street and number together, so "Rivera 1234" is found as well as "rivera".
    void address()
    {
        if (!c.chkDireccion)
            return;
        const QString typed = c.txtDireccion.trimmed();
        if (typed.isEmpty())
            return stop(QStringLiteral("Debe ingresar la Dirección"));
        append(QStringLiteral(" AND INSTR(")
               + foldedSql(QStringLiteral("IFNULL(DIRECCION_CALLE,'')||' '||IFNULL(DIRECCION_NUMERO,'')"))
               + QLatin1Char(',') + quoted(foldedText(typed)) + QStringLiteral(")>0"));
    }

    const SearchCriteria &c;
    const ListingFamily &f;
    QString sql;
    bool stopped = false;
    QString stopMessage;
};

} // namespace

ListingSearch buildListingSearch(const SearchCriteria &criteria)
{
    // Only the six built-in types have a query; a type the user defined is refused like no type.
    const ListingFamily *family = ListingFamilies::forTypeCode(criteria.dtcTipoInm);
    if (!family) {
        ListingSearch out;
        out.stop = ListingSearch::NoType;
        out.message = QStringLiteral("Debe seleccionar el tipo de inmueble");
        return out;
    }
    return QueryBuilder(criteria, *family).build();
}
