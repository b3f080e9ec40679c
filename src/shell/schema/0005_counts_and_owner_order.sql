-- The listing editors' owner grid lists the clients by their sort keys and leaves out a client whose
-- employee does not exist: with the employee in the index the list is read from the index alone. ClienteId
-- (the rowid) stands right after the sort keys because every list breaks ties by the rowid.
DROP INDEX IF EXISTS CLIENTES_Orden;
CREATE INDEX CLIENTES_Orden ON CLIENTES (Apellido_Orden, Nombre_Orden, ClienteId, EmpleadoId);

-- Statistics -----------------------------------------------------------------------------------
-- The statistics window counts the rows of ESTNEGINM, ESTVENUSU, ESTCLIMESORIG and ESTDEPTOZONA per
-- pair of descriptions each time a tab is shown. Counting those one-row-per-listing queries means sorting
-- every listing by two texts; the queries below give the same counts by counting the ids in an index per
-- pair of ids and naming the pairs afterwards, so that a count takes one pass over an index.
CREATE INDEX CASAS_TipoInm_Negocio ON CASAS (TipoInmId, TipoNegId);
CREATE INDEX APTOS_TipoInm_Negocio ON APTOS (TipoInmId, TipoNegId);
CREATE INDEX LOCALES_TipoInm_Negocio ON LOCALES (TipoInmId, TipoNegId);
CREATE INDEX TERRENOS_TipoInm_Negocio ON TERRENOS (TipoInmId, TipoNegId);
CREATE INDEX CASAS_TipoInm_Ingreso ON CASAS (TipoInmId, Ing_User);
CREATE INDEX APTOS_TipoInm_Ingreso ON APTOS (TipoInmId, Ing_User);
CREATE INDEX LOCALES_TipoInm_Ingreso ON LOCALES (TipoInmId, Ing_User);
CREATE INDEX TERRENOS_TipoInm_Ingreso ON TERRENOS (TipoInmId, Ing_User);
-- The month exactly as ESTCLIMESORIG writes it; FechaIngreso too, so that the index alone answers.
CREATE INDEX CLIENTES_Mes_Origen ON CLIENTES (strftime('%Y-%m', FechaIngreso), OrigenId, FechaIngreso);

-- ESTNEGINM counted: one row per type and business type, INMUEBLEID the number of listings.
CREATE VIEW CUENTANEGINM AS
SELECT T.Descripcion AS INMUEBLE, N.Descripcion AS NEGOCIO, SUM(C.Cuenta) AS INMUEBLEID
  FROM (SELECT TipoInmId, TipoNegId, COUNT(*) AS Cuenta FROM CASAS GROUP BY TipoInmId, TipoNegId
        UNION ALL SELECT TipoInmId, TipoNegId, COUNT(*) FROM APTOS GROUP BY TipoInmId, TipoNegId
        UNION ALL SELECT TipoInmId, TipoNegId, COUNT(*) FROM LOCALES GROUP BY TipoInmId, TipoNegId
        UNION ALL SELECT TipoInmId, TipoNegId, COUNT(*) FROM TERRENOS GROUP BY TipoInmId, TipoNegId) C
  LEFT JOIN TIPOINM T ON T.TipoInmId = C.TipoInmId
  LEFT JOIN TIPONEG N ON N.TipoNegId = C.TipoNegId
 GROUP BY T.Descripcion, N.Descripcion;

-- ESTVENUSU counted: one row per type and employee login.
CREATE VIEW CUENTAVENUSU AS
SELECT T.Descripcion AS INMUEBLE, E.Usuario AS USUARIO, SUM(C.Cuenta) AS INMUEBLEID
  FROM (SELECT TipoInmId, Ing_User, COUNT(*) AS Cuenta FROM CASAS GROUP BY TipoInmId, Ing_User
        UNION ALL SELECT TipoInmId, Ing_User, COUNT(*) FROM APTOS GROUP BY TipoInmId, Ing_User
        UNION ALL SELECT TipoInmId, Ing_User, COUNT(*) FROM LOCALES GROUP BY TipoInmId, Ing_User
        UNION ALL SELECT TipoInmId, Ing_User, COUNT(*) FROM TERRENOS GROUP BY TipoInmId, Ing_User) C
  LEFT JOIN TIPOINM T ON T.TipoInmId = C.TipoInmId
  LEFT JOIN EMPLEADOS E ON E.EmpleadoId = C.Ing_User
 GROUP BY T.Descripcion, E.Usuario;

-- ESTCLIMESORIG counted: one row per month and origin, CLIENTEID the number of clients.
CREATE VIEW CUENTACLIMESORIG AS
SELECT C.Mes AS MES, O.Descripcion AS ORIGEN, SUM(C.Cuenta) AS CLIENTEID
  FROM (SELECT strftime('%Y-%m', FechaIngreso) AS Mes, OrigenId, COUNT(*) AS Cuenta FROM CLIENTES
         GROUP BY strftime('%Y-%m', FechaIngreso), OrigenId) C
  LEFT JOIN ORIGENES O ON O.OrigenId = C.OrigenId
 GROUP BY C.Mes, O.Descripcion;

-- ESTDEPTOZONA counted: one row per department and zone. The current listings of a zone are all its
-- listings less its archived ones: the archive is small, and looking each listing up in it is what made
-- the count slow.
CREATE VIEW CUENTADEPTOZONA AS
SELECT D.Descripcion AS DEPTO, Z.Descripcion AS ZONA, SUM(C.Cuenta) AS INMUEBLEID
  FROM (SELECT ZonaId, COUNT(*) AS Cuenta FROM CASAS GROUP BY ZonaId
        UNION ALL SELECT ZonaId, -COUNT(*) FROM CASAS
                   WHERE InmuebleId IN (SELECT InmuebleId FROM CASASARCHIVO) GROUP BY ZonaId
        UNION ALL SELECT ZonaId, COUNT(*) FROM APTOS GROUP BY ZonaId
        UNION ALL SELECT ZonaId, -COUNT(*) FROM APTOS
                   WHERE InmuebleId IN (SELECT InmuebleId FROM APTOSARCHIVO) GROUP BY ZonaId
        UNION ALL SELECT ZonaId, COUNT(*) FROM LOCALES GROUP BY ZonaId
        UNION ALL SELECT ZonaId, -COUNT(*) FROM LOCALES
                   WHERE InmuebleId IN (SELECT InmuebleId FROM LOCALESARCHIVO) GROUP BY ZonaId
        UNION ALL SELECT ZonaId, COUNT(*) FROM TERRENOS GROUP BY ZonaId
        UNION ALL SELECT ZonaId, -COUNT(*) FROM TERRENOS
                   WHERE InmuebleId IN (SELECT InmuebleId FROM TERRENOSARCHIVO) GROUP BY ZonaId) C
  LEFT JOIN ZONAS Z ON Z.ZonaId = C.ZonaId
  LEFT JOIN DEPARTAMENTOS D ON D.DepartamentoId = Z.DepartamentoId
 GROUP BY D.Descripcion, Z.Descripcion
HAVING SUM(C.Cuenta) > 0;
