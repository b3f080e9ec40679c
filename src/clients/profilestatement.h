#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "platform/contracts/listingfamily.h"

// What a client's interest profile asks for, as the interest window shows it (saved or not).
struct ProfileWishes {
    QString tipoInm;     // chosen listing type (TipoInmId as text), empty when none
    QString tipoNeg;     // chosen business type (TipoNegId as text), empty when none
    QString precioDesde; // price boxes as typed; empty reads as 0
    QString precioHasta;
    QString dormitorios; // room boxes as typed; empty means "not asked"
    QString banios;
    QString garajes;
    bool cochera = false;
    bool usarZonas = false; // "Zonas:" ticked
    QList<long> comodidades; // wanted comfort, service and zone ids, in list order
    QList<long> servicios;
    QList<long> zonas;
};

struct ProfileStatement {
    enum Problem { None, NoType, UnknownType, NoBusinessType, BadPrice, BadRooms };
    Problem problem = None;
    QString sql;
    const ListingFamily *family = nullptr;
    bool ok() const { return problem == None; }
};

// A number of rooms or garages as a profile asks for it, within what a listing can hold: a whole number from 0
// to 32767, or nothing.
std::optional<long> roomCount(const QString &typed);

// Builds the SELECT of the current listings that meet the wishes. Every value placed in the statement
// is a validated number written by this function, never typed text.
ProfileStatement buildProfileStatement(const ProfileWishes &wishes);
