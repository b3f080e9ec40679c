#pragma once
#include <QString>
#include <QVariant>

#include "support/testenv.h"

// What the report tests build on: departments (Artigas without zones), zones, origins, a promoter, two
// comforts and two services.
inline void seedPlaces(TestEnvironment &env)
{
    env.exec("INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1,'Montevideo'),(2,'Canelones'),(3,'Artigas')");
    env.exec("INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES "
             "(10,'Pocitos',1),(11,'Centro',1),(12,'Las Piedras',2),(13,'Carrasco',1)");
    env.exec("INSERT INTO ORIGENES (OrigenId, Descripcion) VALUES (1,'Radio'),(2,'anuncio'),(3,'Diario')");
    env.exec("INSERT INTO PROMOTORES (PromotorId, Descripcion) VALUES (1,'Promo Sur')");
    env.exec("INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (1,'Parrillero'),(2,'Calefacción')");
    env.exec("INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (1,'Cable'),(2,'Agua')");
}

// A house or apartment (entered 01/03/2026, facing the street, three bedrooms, not visited); its id.
inline QVariant addListing(TestEnvironment &env, const QString &table, int type, const QString &codigo, int zona,
                           double precio, const QVariant &owner, const QVariant &promoter = 1)
{
    env.exec(QStringLiteral("INSERT INTO %1 (TipoInmId, Codigo, ZonaId, Precio, ClienteId, PromotorId, Vista_Por,"
                            " Ing_Fec, Frente, Dormitorios) VALUES (?, ?, ?, ?, ?, ?, 3, '2026-03-01', 1, 3)")
                 .arg(table),
             {type, codigo, zona, precio, owner, promoter});
    return env.scalar(QStringLiteral("SELECT InmuebleId FROM %1 WHERE Codigo=?").arg(table), {codigo});
}
