#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/contracts/listingfamily.h"

// The search wizard's criteria as its controls hold them when "Comenzar" is clicked: the ticks, the texts
// as typed, the bound texts (ids) of the data combos and the entries of the lists ("3 - Piscina").
// Each member is named after the control it mirrors.
struct SearchCriteria {
    QString dtcTipoInm; // the chosen type's TipoInmId; read whether "Tipo de Inmueble:" is ticked or not
    bool vigente = true; // optEstado: "Vigente", else "En Histórico"

    bool chkCodigo = false;
    QString txtCodigo;
    bool chkVistaPor = false;
    QString dtcVistaPor;
    bool chkPromotor = false;
    QString dtcPromotores;
    bool chkTipoNeg = false;
    QString dtcTipoNeg;

    bool chkDormitorios = false;
    QString txtDormitorios;
    bool chkBanios = false;
    QString txtBanios;
    bool chkGaraje = false;
    QString txtGarajes;
    bool chkCochera = false;
    bool chkGarajeOCochera = false;

    bool chkPrecioDesde = false;
    QString txtPrecioDesde;
    bool chkPrecioHasta = false;
    QString txtPrecioHasta;
    bool chkCuotaHasta = false;
    QString txtCuotaHasta;
    QString moneda; // the Descripcion of the currency chosen in dtcMonedas, as the bank rows store it

    bool chkDireccion = false;
    QString txtDireccion;
    bool chkDepartamento = false;
    QString dtcDepartamentos;
    bool chkZonas = false;
    QStringList lstZonasSeleccionadas;

    QStringList lstComodidadesSeleccionadas;
    bool todasLasComodidades = true; // optMasDatosComodidades 0: all of them; 1: any of them
    QStringList lstServiciosSeleccionados;
    bool todosLosServicios = true; // optMasDatosServicios 0 / 1
};

// The query handed to the editor of the type, or the stop with its message. A search that stops has
// shown nothing and opened nothing.
struct ListingSearch {
    enum Stop { None, NoType, MissingCriterion };
    Stop stop = None;
    QString message;
    QString title; // "Atención"; empty (the application title) for NoType, after which the wizard shows tab 0
    const ListingFamily *family = nullptr; // the type's tables and editor
    QString sql;
    QVariantList params; // the values of the query's '?', in their order
    bool ok() const { return stop == None; }
};

// Every typed value reaches the query as a parameter (a number checked and parsed first, a text composed
// as the lists hold it); the ids of the lists and combos are numbers read from them. Nothing typed
// changes the query.
ListingSearch buildListingSearch(const SearchCriteria &criteria);
