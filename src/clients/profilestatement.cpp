/*
 * Turns the wishes shown in the interest window into a SELECT over the listing table of the chosen
 * type's family. buildProfileStatement checks the wishes in a fixed order and returns at the first
 * problem, then appends one clause per wish. readPrice and roomCount parse the typed boxes, so
 * only numbers reach the statement.
 */
#include "profilestatement.h"

#include "platform/values.h"

#include <QStringList>

namespace {

// An empty price box leaves its side open, like a 0.
bool readPrice(const QString &text, double &value)
{
    // This returns false only for non-empty text that Values::parseNumber rejects. A negative
    // number passes here and is handled by the price clauses.
    if (text.trimmed().isEmpty()) {
        value = 0;
        return true;
    }
    const auto v = Values::parseNumber(text);
    if (!v)
        return false;
    value = *v;
    return true;
}

} // namespace

std::optional<long> roomCount(const QString &typed)
{
    const std::optional<long> n = Values::parseWhole(typed);
    // Example: "5" gives 5, while "-1" and "40000" give nothing, the same as text that is not a
    // whole number.
    if (!n || *n < 0 || *n > 32767)
        return std::nullopt;
    return n;
}

ProfileStatement buildProfileStatement(const ProfileWishes &w)
{
    ProfileStatement out;
    if (w.tipoInm.trimmed().isEmpty()) {
        out.problem = ProfileStatement::NoType;
        return out;
    }
    const ListingFamily *family = ListingFamilies::forTypeCode(w.tipoInm);
    if (!family) {
        out.problem = ProfileStatement::UnknownType;
        return out;
    }
    // family is set before the later checks, so a result with NoBusinessType, BadPrice or BadRooms
    // still carries it.
    out.family = family;

    const auto tipoNeg = Values::parseWhole(w.tipoNeg);
    if (!tipoNeg) {
        out.problem = ProfileStatement::NoBusinessType;
        return out;
    }
    double desde = 0, hasta = 0;
    if (!readPrice(w.precioDesde, desde) || !readPrice(w.precioHasta, hasta)) {
        out.problem = ProfileStatement::BadPrice;
        return out;
    }
    std::optional<long> dormitorios, banios;
    // Room boxes are checked only for dwelling families; for other families their text is ignored,
    // even when it is not a number.
    if (family->dwelling()) {
        const bool askDorm = !w.dormitorios.trimmed().isEmpty();
        const bool askBan = !w.banios.trimmed().isEmpty();
        if (askDorm)
            dormitorios = roomCount(w.dormitorios);
        if (askBan)
            banios = roomCount(w.banios);
        // Any garages value only asks for a garage, but it still has to be a number.
        const bool garajesOk = w.garajes.trimmed().isEmpty() || roomCount(w.garajes);
        if ((askDorm && !dormitorios) || (askBan && !banios) || !garajesOk) {
            out.problem = ProfileStatement::BadRooms;
            return out;
        }
    }

    QString s = QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2").arg(family->table).arg(family->tipo);
    // Listings whose id is in the family's archive table are left out.
    s += QStringLiteral(" AND INMUEBLEID NOT IN( SELECT INMUEBLEID FROM %1)").arg(family->archiveTable);
    if (family->dwelling()) {
        // Each wanted comfort or service adds its own IN subquery, so a listing must have every
        // one of them, not just one.
        for (long id : w.comodidades)
            s += QStringLiteral(" AND INMUEBLEID IN( SELECT INMUEBLEID FROM %1 WHERE TIPCOMSER='C' AND COMSERID=%2)")
                     .arg(family->linksTable).arg(id);
        for (long id : w.servicios)
            s += QStringLiteral(" AND INMUEBLEID IN( SELECT INMUEBLEID FROM %1 WHERE TIPCOMSER='S' AND COMSERID=%2)")
                     .arg(family->linksTable).arg(id);
    }
    // A ticked "Zonas:" with no zone chosen adds no zone clause, so listings in any zone match.
    if (w.usarZonas && !w.zonas.isEmpty()) {
        QStringList ids;
        for (long id : w.zonas)
            ids << QString::number(id);
        s += QStringLiteral(" AND ZONAID IN(") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // Example: with desde typed as 100000 and hasta left empty, the branches below add only a
    // PRECIO>= clause for 100000. With both boxes empty, no price clause is added.
    s += QStringLiteral(" AND TIPONEGID=") + QString::number(*tipoNeg);

    // A bound of 0 leaves its side open; a negative bound drops the price clause.
    if (desde > 0 && hasta > 0)
        s += QStringLiteral(" AND PRECIO BETWEEN ") + Values::sqlNumber(desde) + QStringLiteral(" AND ")
             + Values::sqlNumber(hasta);
    else if (desde > 0 && hasta == 0)
        s += QStringLiteral(" AND PRECIO>=") + Values::sqlNumber(desde);
    else if (desde == 0 && hasta > 0)
        s += QStringLiteral(" AND PRECIO<=") + Values::sqlNumber(hasta);

    if (family->dwelling()) {
        if (dormitorios)
            s += QStringLiteral(" AND DORMITORIOS=") + QString::number(*dormitorios);
        if (banios)
            s += QStringLiteral(" AND BANIOS=") + QString::number(*banios);
        // Even a typed "0" asks for at least one garage: it passes roomCount and adds GARAJES > 0.
        if (!w.garajes.trimmed().isEmpty())
            s += QStringLiteral(" AND GARAJES > 0");
        if (w.cochera)
            s += QStringLiteral(" AND COCHERA=TRUE");
    }
    out.sql = s;
    return out;
}
