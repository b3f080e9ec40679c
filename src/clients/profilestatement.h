#pragma once
#include <QList>
#include <QString>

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

// The listing table family of one built-in listing type and the editor that shows it.
struct ListingFamily {
    int tipo;              // 1 to 6
    QString table;         // CASAS, APTOS, LOCALES, TERRENOS
    QString archiveTable;
    QString linksTable;    // comfort and service links; empty for shops and land
    QString editor;        // window name
    QString dataControl;   // the editor's main data control
    bool dwelling() const { return !linksTable.isEmpty(); }
};

// Only the built-in types "1" to "6" are matched; anything else gives nullptr.
const ListingFamily *listingFamilyFor(const QString &tipoInm);

struct ProfileStatement {
    enum Problem { None, NoType, UnknownType, NoBusinessType, BadPrice, BadRooms };
    Problem problem = None;
    QString sql;
    const ListingFamily *family = nullptr;
    bool ok() const { return problem == None; }
};

// Builds the SELECT of the current listings that meet the wishes. Every value placed in the statement
// is a validated number written by this function, never typed text.
ProfileStatement buildProfileStatement(const ProfileWishes &wishes);
