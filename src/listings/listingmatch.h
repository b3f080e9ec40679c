#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// The stored listing that "Clientes" matches against the interest profiles. Values come as the editor
// holds them: a stored number, or its text as shown ("1500", "1.500,50"); a Null or blank value is
// absent.
struct ListingForMatching {
    long tipoInm = 0; // the editor's tipoinm
    QVariant zona;    // ZonaId
    QVariant tipoNeg; // TipoNegId
    QVariant precio;  // 0 or less asks nothing of the profile's price range
    // Houses and apartments only; a shop or a plot of land leaves them empty.
    QList<long> comodidades; // ComodidadId of each comfort, in list order
    QList<long> servicios;   // ServicioId of each service
    QVariant dormitorios;    // each absent one asks nothing
    QVariant banios;
    QVariant garajes;
    bool cochera = false; // the "Cochera" box ticked
};

// The statement over CLIENTES and INTERESADOS that lists one row per matching profile, or why there is
// none: the message and title for the window to show.
struct ListingMatchStatement {
    QString sql;
    QString problem;
    QString problemTitle;
    bool ok() const { return problem.isEmpty(); }
};

ListingMatchStatement buildListingMatch(const ListingForMatching &listing);

// What the window says once it has counted the rows: a Yes/No question offering to show the clients
// when there are any (Yes hands the same statement to the client editor), else a notice.
struct MatchNotice {
    QString text;
    int style; // Msg::YesNo or Msg::OKOnly, no icon
    QString title;
};

MatchNotice matchNotice(int count);
