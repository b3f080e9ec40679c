#pragma once
#include <QString>
#include <QVector>

struct ListingFamily;

// What tells the four dwelling editors apart: houses or apartments, plain or with a bank loan, and the
// few texts and habits of each window.
struct DwellingVariant {
    const ListingFamily *family; // tables, window and control names, code prefix
    QString caption;             // design caption of the window
    QString listCaption;         // caption of the list grid
    QString nuevoToolTip, editarToolTip, imprimirToolTip, examinarToolTip;
    QString report;              // the printed list that "Imprimir" shows
    QString ownerGridCaption;
    bool headedOwnerColumns;     // the owner grid's fifteen headed columns
    long sendToArchiveFrom;      // lowest level offered "Enviar a Historicos"
    bool cancelShowsList;        // "Cancelar" re-reads the list and shows its tab

    bool apartment() const;
    bool bank() const;
    QString tabStrip() const;    // sstCasas, sstApartamentos
    QString listTab() const;     // "Casas", "Apartamentos"
    QString listFrame() const;   // fraCasas, fraApartamentos
    int carPortBox() const;      // chkFields index of "Cochera"
    int servicesBox() const;     // txtFields index of the services comment

    // A listing value a save requires, and the tab that shows it.
    struct Required {
        QString column;
        int tab;
    };
    QVector<Required> required() const;

    // The variant of a built-in dwelling type (1 to 4), or nullptr.
    static const DwellingVariant *forType(long tipo);
};
