#pragma once
#include <QString>

// Warns when a typed home phone is already known: as a phone of a client or of a competing agency.
// It never blocks the user: the number stays as typed.
namespace PhoneCheck {

struct Owners {
    QString cliente;    // "Apellido, Nombre" of the first client with the phone, empty when none
    QString competidor; // Descripcion of the first competitor with the phone, empty when none
};

// Looks the trimmed text up, exactly, on a short-lived connection of its own. Throws DbError.
Owners lookup(const QString &typed);

// The whole check: lookup and the two warnings (client first). A database failure is reported and
// the user goes on.
void run(const QString &typed);

}
