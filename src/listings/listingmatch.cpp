/*
 * Turns a stored listing into the SQL text that finds the interest profiles it could serve, or
 * into a refusal naming the first field that stops it. Each editor value is read once by readHeld
 * as absent, a number, or present but not a number. Zone, business type, price and the room counts
 * are checked in that order before any SQL is written. Checked values are then appended as
 * numbers: ids as longs, whole values through wholeText, the price through Values::sqlNumber.
 * matchNotice is separate and only words the count of rows the statement returned.
 */
#include "listingmatch.h"

#include "platform/dialogs.h"
#include "platform/values.h"

#include <QStringList>

#include <cmath>
#include <optional>

namespace {

const QString kAttention = QStringLiteral("Atención");

// A value as the editor holds it: absent (Null or blank), a number, or something that is not one.
struct HeldNumber {
    bool absent = true;
    std::optional<double> value;
};

// Null or blank text gives the default: absent, with no value. Anything else is present, and its
// value is empty when it is not a number. With whole set, a stored number must have no fraction
// and a magnitude of at most 999999999: 3.0 gives 3, while 2.5 or 1e10 gives present with no
// value. Text goes to parseWhole or parseNumber, and an empty result there also means present with
// no value.
HeldNumber readHeld(const QVariant &v, bool whole)
{
    if (Values::isNull(v))
        return {};
    if (Values::isNumber(v)) {
        const double d = v.toDouble();
        if (whole && (d != std::floor(d) || std::fabs(d) > 999999999))
            return {false, std::nullopt};
        return {false, d};
    }
    const QString text = v.toString();
    if (text.trimmed().isEmpty())
        return {};
    if (whole) {
        const auto n = Values::parseWhole(text);
        return {false, n ? std::optional<double>(double(*n)) : std::nullopt};
    }
    return {false, Values::parseNumber(text)};
}

// Callers pass only values that readHeld accepted as whole, within ±999999999, so the cast drops
// nothing: 42.0 gives "42".
QString wholeText(double v)
{
    return QString::number(static_cast<long>(v));
}

ListingMatchStatement refused(const QString &message)
{
    return {QString(), message, kAttention};
}

QString idList(const QList<long> &ids)
{
    QStringList texts;
    for (long id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

} // namespace

ListingMatchStatement buildListingMatch(const ListingForMatching &l)
{
    // Only value is tested, so an absent zone and a non-number zone get the same message.
    const HeldNumber zona = readHeld(l.zona, true);
    if (!zona.value)
        return refused(QStringLiteral("Debe seleccionar la Zona del inmueble"));
    const HeldNumber tipoNeg = readHeld(l.tipoNeg, true);
    if (!tipoNeg.value)
        return refused(QStringLiteral("Debe seleccionar el Tipo de Negocio del inmueble"));
    const HeldNumber precio = readHeld(l.precio, false);
    // Price alone tells absent apart from not a number, and gives each its own message.
    if (precio.absent)
        return refused(QStringLiteral("Debe ingresar el Precio del inmueble"));
    if (!precio.value)
        return refused(QStringLiteral("El Precio del inmueble debe ser un número"));
    const struct {
        HeldNumber held;
        const char *column;
    } rooms[] = {{readHeld(l.dormitorios, true), "DORMITORIOS"},
                 {readHeld(l.banios, true), "BANIOS"},
                 {readHeld(l.garajes, true), "GARAJES"}};
    for (const auto &r : rooms) {
        // A count may be absent, but a present count that is not whole refuses the whole search.
        if (!r.held.absent && !r.held.value)
            return refused(QStringLiteral("Dormitorios, baños y garajes deben ser números enteros."));
    }

    QString s = QStringLiteral("SELECT C.*, I.* FROM CLIENTES C, INTERESADOS I WHERE C.CLIENTEID=I.CLIENTEID AND "
                               "I.TIPOINMID=")
                + QString::number(l.tipoInm);
    // Every comfort of the listing must be wanted; any one of its services is enough.
    for (long id : l.comodidades)
        s += QStringLiteral(" AND C.CLIENTEID IN( SELECT CLIENTEID FROM BUSCACOMODIDADES WHERE COMODIDADID IN(%1))")
                 .arg(id);
    // The services share one IN list, so a client who wants any one of them passes; an empty list
    // adds no condition.
    if (!l.servicios.isEmpty())
        s += QStringLiteral(" AND C.CLIENTEID IN( SELECT CLIENTEID FROM BUSCASERVICIOS WHERE SERVICIOID IN(%1))")
                 .arg(idList(l.servicios));
    s += QStringLiteral(" AND C.CLIENTEID IN(SELECT CLIENTEID FROM BUSCAZONAS WHERE ZONAID=%1)")
             .arg(wholeText(*zona.value));
    s += QStringLiteral(" AND I.TIPONEGID=") + wholeText(*tipoNeg.value);
    // A price of 0 or less adds no range test; otherwise 1500 passes a profile whose range is 1000
    // to 2000.
    if (*precio.value > 0)
        s += QStringLiteral(" AND ") + Values::sqlNumber(*precio.value)
             + QStringLiteral(" BETWEEN I.PRECIO1 AND I.PRECIO2");
    // A profile's 0 means any number.
    for (const auto &r : rooms) {
        // An absent count adds nothing; two bedrooms adds (I.DORMITORIOS=2 OR I.DORMITORIOS=0).
        if (r.held.value)
            s += QStringLiteral(" AND (I.%1=%2 OR I.%1=0)").arg(QLatin1String(r.column), wholeText(*r.held.value));
    }
    if (l.cochera)
        s += QStringLiteral(" AND I.COCHERA=TRUE");
    // An empty problem makes ok() true.
    return {s, QString(), QString()};
}

MatchNotice matchNotice(int count)
{
    const QString title = QStringLiteral("Coincidencias");
    // One or more rows gets the Yes/No question; zero or a negative count gets the OK-only notice.
    if (count > 0)
        return {QStringLiteral("Se ha encontrado ") + QString::number(count)
                    + QStringLiteral(" clientes a los que podría servirles esta propiedad. ¿ Desea verlos ahora ?"),
                Msg::YesNo, title};
    return {QStringLiteral("Por el momento no hay clientes que necesiten una propiedad de estas características."),
            Msg::OKOnly, title};
}
