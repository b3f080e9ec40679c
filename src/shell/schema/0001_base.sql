-- Schema version 1: every table, the five stored queries (views) and the fixed rows, as the first
-- agencies' databases carry them. Agencies' files hold this version: never change this file; every
-- change of the schema is the next numbered step of this folder.
--
-- Conventions: text columns are VARCHAR(n) COLLATE NOCASE (text compares without regard to case and
-- the ODBC driver reads VARCHAR faster than TEXT); dates are DATETIME stored as ISO text; yes/no
-- columns are 0/1 integers that are never Null. Tables without a key column of their own are
-- addressed by SQLite's rowid.

-- Reference tables ---------------------------------------------------------------------------

CREATE TABLE ORIGENES (
  OrigenId INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE COMODIDADES (
  ComodidadId INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE TIPOINM (
  TipoInmId INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion VARCHAR(50) COLLATE NOCASE,
  IgualQue INTEGER
);

CREATE TABLE CAUSARCH (
  CausArchId INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE DEPARTAMENTOS (
  DepartamentoId INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE MONEDAS (
  MonId INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE COMPETENCIAS (
  CompetenciaId INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion VARCHAR(50) COLLATE NOCASE,
  Telefono1 VARCHAR(50) COLLATE NOCASE,
  Telefono2 VARCHAR(50) COLLATE NOCASE,
  Telefono3 VARCHAR(50) COLLATE NOCASE,
  Telefono4 VARCHAR(50) COLLATE NOCASE,
  Telefono5 VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE ZONAS (
  ZonaId INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion VARCHAR(50) COLLATE NOCASE,
  DepartamentoId INTEGER
);
CREATE INDEX ZONAS_DepartamentoId ON ZONAS (DepartamentoId);

CREATE TABLE SERVICIOS (
  ServicioId INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE TIPONEG (
  TipoNegId INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE PROMOTORES (
  PromotorId INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion VARCHAR(50) COLLATE NOCASE
);

-- Users of the program -----------------------------------------------------------------------

CREATE TABLE ACCESOS (
  AccesoId INTEGER PRIMARY KEY,
  Descripcion VARCHAR(255) COLLATE NOCASE
);

CREATE TABLE EMPLEADOS (
  EmpleadoId INTEGER PRIMARY KEY AUTOINCREMENT,
  Usuario VARCHAR(20) COLLATE NOCASE,
  Clave VARCHAR(10) COLLATE NOCASE,
  Nombre VARCHAR(50) COLLATE NOCASE,
  Acceso INTEGER
);
CREATE INDEX EMPLEADOS_Usuario ON EMPLEADOS (Usuario);

-- Clients and their interest profiles --------------------------------------------------------

CREATE TABLE CLIENTES (
  ClienteId INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo INTEGER,
  Cedula VARCHAR(255) COLLATE NOCASE,
  Apellido VARCHAR(255) COLLATE NOCASE,
  Nombre VARCHAR(255) COLLATE NOCASE,
  Domicilio_calle VARCHAR(255) COLLATE NOCASE,
  Domicilio_numero VARCHAR(255) COLLATE NOCASE,
  Domicilio_Apartamento VARCHAR(255) COLLATE NOCASE,
  Domicilio_CodigoPostal VARCHAR(255) COLLATE NOCASE,
  Domicilio_Telefono VARCHAR(255) COLLATE NOCASE,
  Domicilio_Telefono2 VARCHAR(255) COLLATE NOCASE,
  EmailPersonal VARCHAR(255) COLLATE NOCASE,
  Trabajo_calle VARCHAR(255) COLLATE NOCASE,
  Trabajo_numero VARCHAR(255) COLLATE NOCASE,
  Trabajo_Apartamento VARCHAR(255) COLLATE NOCASE,
  Trabajo_CodigoPostal VARCHAR(255) COLLATE NOCASE,
  Trabajo_telefono VARCHAR(255) COLLATE NOCASE,
  Trabajo_Interno VARCHAR(255) COLLATE NOCASE,
  Empresa VARCHAR(255) COLLATE NOCASE,
  AreaODepto VARCHAR(255) COLLATE NOCASE,
  Cargo VARCHAR(255) COLLATE NOCASE,
  Telefono_Movil VARCHAR(255) COLLATE NOCASE,
  Fax VARCHAR(255) COLLATE NOCASE,
  OtroTelefono VARCHAR(255) COLLATE NOCASE,
  EmailTrabajo VARCHAR(255) COLLATE NOCASE,
  URL VARCHAR(255) COLLATE NOCASE,
  OrigenId INTEGER,
  EmpleadoId INTEGER,
  Prioridad VARCHAR(255) COLLATE NOCASE,
  FechaIngreso DATETIME,
  FechaUltimoContacto DATETIME,
  -- Shown by the main window's client grids.
  Aspira VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX CLIENTES_EmpleadoId ON CLIENTES (EmpleadoId);
CREATE INDEX CLIENTES_Apellido_Nombre ON CLIENTES (Apellido, Nombre);
CREATE INDEX CLIENTES_Domicilio_Telefono ON CLIENTES (Domicilio_Telefono);
CREATE INDEX CLIENTES_Codigo ON CLIENTES (Codigo);

CREATE TABLE INTERESADOS (
  ClienteId INTEGER,
  TipoInmId INTEGER,
  TipoNegId INTEGER,
  Moneda VARCHAR(50) COLLATE NOCASE,
  Precio1 REAL,
  Precio2 REAL,
  Frente INTEGER NOT NULL DEFAULT 0 CHECK (Frente IN (0, 1)),
  Escalera INTEGER NOT NULL DEFAULT 0 CHECK (Escalera IN (0, 1)),
  Interior INTEGER NOT NULL DEFAULT 0 CHECK (Interior IN (0, 1)),
  ContraFrente INTEGER NOT NULL DEFAULT 0 CHECK (ContraFrente IN (0, 1)),
  Pb INTEGER NOT NULL DEFAULT 0 CHECK (Pb IN (0, 1)),
  Esquina INTEGER NOT NULL DEFAULT 0 CHECK (Esquina IN (0, 1)),
  Ascensor INTEGER NOT NULL DEFAULT 0 CHECK (Ascensor IN (0, 1)),
  PHouse INTEGER NOT NULL DEFAULT 0 CHECK (PHouse IN (0, 1)),
  UnAmbiente INTEGER NOT NULL DEFAULT 0 CHECK (UnAmbiente IN (0, 1)),
  Duplex INTEGER NOT NULL DEFAULT 0 CHECK (Duplex IN (0, 1)),
  Dormitorios INTEGER,
  Banios INTEGER,
  Garajes INTEGER,
  Cochera INTEGER NOT NULL DEFAULT 0 CHECK (Cochera IN (0, 1))
);
CREATE INDEX INTERESADOS_ClienteId ON INTERESADOS (ClienteId);
CREATE INDEX INTERESADOS_TipoInmId ON INTERESADOS (TipoInmId);

CREATE TABLE BUSCAZONAS (
  ZonaId INTEGER,
  ClienteId INTEGER
);
CREATE INDEX BUSCAZONAS_ClienteId ON BUSCAZONAS (ClienteId, ZonaId);

CREATE TABLE BUSCACOMODIDADES (
  ClienteId INTEGER,
  ComodidadId INTEGER
);
CREATE INDEX BUSCACOMODIDADES_ClienteId ON BUSCACOMODIDADES (ClienteId, ComodidadId);

CREATE TABLE BUSCASERVICIOS (
  ClienteId INTEGER,
  ServicioId INTEGER
);
CREATE INDEX BUSCASERVICIOS_ClienteId ON BUSCASERVICIOS (ClienteId, ServicioId);

-- Listings -----------------------------------------------------------------------------------

-- One id series for the four listing tables: PROPIETARIOS, VISTAS, BHU, the archive and the link
-- tables name a listing by InmuebleId alone. A program allocates an id with
-- INSERT INTO INMUEBLES(Tabla) VALUES('CASAS') and then inserts the listing with that id; a listing
-- inserted without a fresh id of its table gets one from the triggers below. Rows are never deleted,
-- so ids are never reused. Usado marks an id already taken by a listing row.
CREATE TABLE INMUEBLES (
  InmuebleId INTEGER PRIMARY KEY AUTOINCREMENT,
  Tabla VARCHAR(10) NOT NULL COLLATE NOCASE,
  Usado INTEGER NOT NULL DEFAULT 0 CHECK (Usado IN (0, 1))
);

CREATE TABLE CASAS (
  InmuebleId INTEGER PRIMARY KEY,
  TipoInmId INTEGER,
  Codigo VARCHAR(255) COLLATE NOCASE,
  Padron VARCHAR(255) COLLATE NOCASE,
  Proximo VARCHAR(255) COLLATE NOCASE,
  Direccion_calle VARCHAR(255) COLLATE NOCASE,
  Direccion_numero VARCHAR(255) COLLATE NOCASE,
  Orientacion VARCHAR(255) COLLATE NOCASE,
  ZonaId INTEGER,
  Precio REAL,
  Moneda VARCHAR(50) COLLATE NOCASE,
  TipoNegId INTEGER,
  ClienteId INTEGER,
  Aspira VARCHAR(255) COLLATE NOCASE,
  PromotorId INTEGER,
  Vista_Por INTEGER,
  Vista_Fec DATETIME,
  Ing_Fec DATETIME,
  Ing_User INTEGER,
  Fec_Update DATETIME,
  Foto VARCHAR(255) COLLATE NOCASE,
  Comentario VARCHAR(2000) COLLATE NOCASE,
  MtsFrente VARCHAR(255) COLLATE NOCASE,
  Mts_total VARCHAR(255) COLLATE NOCASE,
  Frente INTEGER NOT NULL DEFAULT 0 CHECK (Frente IN (0, 1)),
  Interior INTEGER NOT NULL DEFAULT 0 CHECK (Interior IN (0, 1)),
  Esquina INTEGER NOT NULL DEFAULT 0 CHECK (Esquina IN (0, 1)),
  Escalera INTEGER NOT NULL DEFAULT 0 CHECK (Escalera IN (0, 1)),
  ContraFrente INTEGER NOT NULL DEFAULT 0 CHECK (ContraFrente IN (0, 1)),
  Pb INTEGER NOT NULL DEFAULT 0 CHECK (Pb IN (0, 1)),
  Fondo VARCHAR(255) COLLATE NOCASE,
  Patio VARCHAR(255) COLLATE NOCASE,
  Jardin VARCHAR(255) COLLATE NOCASE,
  Construido VARCHAR(255) COLLATE NOCASE,
  Antiguedad VARCHAR(255) COLLATE NOCASE,
  Dormitorios INTEGER,
  Banios INTEGER,
  Garajes INTEGER,
  Cochera INTEGER NOT NULL DEFAULT 0 CHECK (Cochera IN (0, 1)),
  Comodidades VARCHAR(2000) COLLATE NOCASE,
  Servicios VARCHAR(2000) COLLATE NOCASE
);

CREATE TABLE APTOS (
  InmuebleId INTEGER PRIMARY KEY,
  TipoInmId INTEGER,
  Codigo VARCHAR(255) COLLATE NOCASE,
  Padron VARCHAR(255) COLLATE NOCASE,
  Proximo VARCHAR(255) COLLATE NOCASE,
  Direccion_calle VARCHAR(255) COLLATE NOCASE,
  Direccion_numero VARCHAR(255) COLLATE NOCASE,
  Orientacion VARCHAR(255) COLLATE NOCASE,
  ZonaId INTEGER,
  Precio REAL,
  Moneda VARCHAR(50) COLLATE NOCASE,
  TipoNegId INTEGER,
  ClienteId INTEGER,
  Aspira VARCHAR(255) COLLATE NOCASE,
  PromotorId INTEGER,
  Vista_Por INTEGER,
  Vista_Fec DATETIME,
  Ing_Fec DATETIME,
  Ing_User INTEGER,
  Fec_Update DATETIME,
  Foto VARCHAR(255) COLLATE NOCASE,
  Comentario VARCHAR(2000) COLLATE NOCASE,
  MtsFrente VARCHAR(255) COLLATE NOCASE,
  Mts_total VARCHAR(255) COLLATE NOCASE,
  Frente INTEGER NOT NULL DEFAULT 0 CHECK (Frente IN (0, 1)),
  Interior INTEGER NOT NULL DEFAULT 0 CHECK (Interior IN (0, 1)),
  Esquina INTEGER NOT NULL DEFAULT 0 CHECK (Esquina IN (0, 1)),
  Escalera INTEGER NOT NULL DEFAULT 0 CHECK (Escalera IN (0, 1)),
  ContraFrente INTEGER NOT NULL DEFAULT 0 CHECK (ContraFrente IN (0, 1)),
  Pb INTEGER NOT NULL DEFAULT 0 CHECK (Pb IN (0, 1)),
  Fondo VARCHAR(255) COLLATE NOCASE,
  Patio VARCHAR(255) COLLATE NOCASE,
  Jardin VARCHAR(255) COLLATE NOCASE,
  Construido VARCHAR(255) COLLATE NOCASE,
  Antiguedad VARCHAR(255) COLLATE NOCASE,
  Dormitorios INTEGER,
  Banios INTEGER,
  Garajes INTEGER,
  Cochera INTEGER NOT NULL DEFAULT 0 CHECK (Cochera IN (0, 1)),
  Comodidades VARCHAR(2000) COLLATE NOCASE,
  Servicios VARCHAR(2000) COLLATE NOCASE,
  Edificio VARCHAR(255) COLLATE NOCASE,
  Piso VARCHAR(255) COLLATE NOCASE,
  Apartamento VARCHAR(255) COLLATE NOCASE,
  Ascensor INTEGER NOT NULL DEFAULT 0 CHECK (Ascensor IN (0, 1)),
  PHouse INTEGER NOT NULL DEFAULT 0 CHECK (PHouse IN (0, 1)),
  UnAmbiente INTEGER NOT NULL DEFAULT 0 CHECK (UnAmbiente IN (0, 1)),
  Duplex INTEGER NOT NULL DEFAULT 0 CHECK (Duplex IN (0, 1)),
  Oficina INTEGER NOT NULL DEFAULT 0 CHECK (Oficina IN (0, 1))
);

CREATE TABLE LOCALES (
  InmuebleId INTEGER PRIMARY KEY,
  TipoInmId INTEGER,
  Codigo VARCHAR(255) COLLATE NOCASE,
  Padron VARCHAR(255) COLLATE NOCASE,
  Proximo VARCHAR(255) COLLATE NOCASE,
  Direccion_calle VARCHAR(255) COLLATE NOCASE,
  Direccion_numero VARCHAR(255) COLLATE NOCASE,
  Orientacion VARCHAR(255) COLLATE NOCASE,
  ZonaId INTEGER,
  Precio REAL,
  Moneda VARCHAR(50) COLLATE NOCASE,
  TipoNegId INTEGER,
  ClienteId INTEGER,
  Aspira VARCHAR(255) COLLATE NOCASE,
  PromotorId INTEGER,
  Vista_Por INTEGER,
  Vista_Fec DATETIME,
  Ing_Fec DATETIME,
  Ing_User INTEGER,
  Fec_Update DATETIME,
  Foto VARCHAR(255) COLLATE NOCASE,
  Comentario VARCHAR(2000) COLLATE NOCASE,
  MtsFrente VARCHAR(255) COLLATE NOCASE,
  Mts_total VARCHAR(255) COLLATE NOCASE,
  Frente INTEGER NOT NULL DEFAULT 0 CHECK (Frente IN (0, 1)),
  Interior INTEGER NOT NULL DEFAULT 0 CHECK (Interior IN (0, 1)),
  Esquina INTEGER NOT NULL DEFAULT 0 CHECK (Esquina IN (0, 1)),
  Comodidades VARCHAR(2000) COLLATE NOCASE,
  Servicios VARCHAR(2000) COLLATE NOCASE,
  Galeria VARCHAR(255) COLLATE NOCASE
);

CREATE TABLE TERRENOS (
  InmuebleId INTEGER PRIMARY KEY,
  TipoInmId INTEGER,
  Codigo VARCHAR(255) COLLATE NOCASE,
  Padron VARCHAR(255) COLLATE NOCASE,
  Proximo VARCHAR(255) COLLATE NOCASE,
  Direccion_calle VARCHAR(255) COLLATE NOCASE,
  Direccion_numero VARCHAR(255) COLLATE NOCASE,
  Orientacion VARCHAR(255) COLLATE NOCASE,
  ZonaId INTEGER,
  Precio REAL,
  Moneda VARCHAR(50) COLLATE NOCASE,
  TipoNegId INTEGER,
  ClienteId INTEGER,
  Aspira VARCHAR(255) COLLATE NOCASE,
  PromotorId INTEGER,
  Vista_Por INTEGER,
  Vista_Fec DATETIME,
  Ing_Fec DATETIME,
  Ing_User INTEGER,
  Fec_Update DATETIME,
  Foto VARCHAR(255) COLLATE NOCASE,
  Comentario VARCHAR(2000) COLLATE NOCASE,
  MtsFrente VARCHAR(255) COLLATE NOCASE,
  Mts_total VARCHAR(255) COLLATE NOCASE,
  Frente INTEGER NOT NULL DEFAULT 0 CHECK (Frente IN (0, 1)),
  Interior INTEGER NOT NULL DEFAULT 0 CHECK (Interior IN (0, 1)),
  Esquina INTEGER NOT NULL DEFAULT 0 CHECK (Esquina IN (0, 1))
);

CREATE INDEX CASAS_TipoInmId ON CASAS (TipoInmId);
CREATE INDEX CASAS_ZonaId ON CASAS (ZonaId);
CREATE INDEX CASAS_Codigo ON CASAS (Codigo);
CREATE INDEX CASAS_ClienteId ON CASAS (ClienteId);
CREATE INDEX APTOS_TipoInmId ON APTOS (TipoInmId);
CREATE INDEX APTOS_ZonaId ON APTOS (ZonaId);
CREATE INDEX APTOS_Codigo ON APTOS (Codigo);
CREATE INDEX APTOS_ClienteId ON APTOS (ClienteId);
CREATE INDEX LOCALES_TipoInmId ON LOCALES (TipoInmId);
CREATE INDEX LOCALES_ZonaId ON LOCALES (ZonaId);
CREATE INDEX LOCALES_Codigo ON LOCALES (Codigo);
CREATE INDEX LOCALES_ClienteId ON LOCALES (ClienteId);
CREATE INDEX TERRENOS_TipoInmId ON TERRENOS (TipoInmId);
CREATE INDEX TERRENOS_ZonaId ON TERRENOS (ZonaId);
CREATE INDEX TERRENOS_Codigo ON TERRENOS (Codigo);
CREATE INDEX TERRENOS_ClienteId ON TERRENOS (ClienteId);

-- The shared id series. On insert: an id that was allocated for this table and not yet taken is
-- claimed; anything else (no id, another table's id, an id taken before by a deleted row) is replaced
-- by a fresh id. The two first statements test the same condition before the third one marks the id.
CREATE TRIGGER CASAS_Id_Insert AFTER INSERT ON CASAS
BEGIN
  INSERT INTO INMUEBLES (Tabla, Usado) SELECT 'CASAS', 1
    WHERE NOT EXISTS (SELECT 1 FROM INMUEBLES WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'CASAS' AND Usado = 0);
  UPDATE CASAS SET InmuebleId = last_insert_rowid()
    WHERE InmuebleId = NEW.InmuebleId
      AND NOT EXISTS (SELECT 1 FROM INMUEBLES WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'CASAS' AND Usado = 0);
  UPDATE INMUEBLES SET Usado = 1 WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'CASAS';
END;
CREATE TRIGGER CASAS_Id_Update BEFORE UPDATE OF InmuebleId ON CASAS
WHEN NEW.InmuebleId IS NOT OLD.InmuebleId
 AND NOT EXISTS (SELECT 1 FROM INMUEBLES WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'CASAS')
BEGIN
  SELECT RAISE(ABORT, 'InmuebleId no registrado para CASAS');
END;

CREATE TRIGGER APTOS_Id_Insert AFTER INSERT ON APTOS
BEGIN
  INSERT INTO INMUEBLES (Tabla, Usado) SELECT 'APTOS', 1
    WHERE NOT EXISTS (SELECT 1 FROM INMUEBLES WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'APTOS' AND Usado = 0);
  UPDATE APTOS SET InmuebleId = last_insert_rowid()
    WHERE InmuebleId = NEW.InmuebleId
      AND NOT EXISTS (SELECT 1 FROM INMUEBLES WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'APTOS' AND Usado = 0);
  UPDATE INMUEBLES SET Usado = 1 WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'APTOS';
END;
CREATE TRIGGER APTOS_Id_Update BEFORE UPDATE OF InmuebleId ON APTOS
WHEN NEW.InmuebleId IS NOT OLD.InmuebleId
 AND NOT EXISTS (SELECT 1 FROM INMUEBLES WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'APTOS')
BEGIN
  SELECT RAISE(ABORT, 'InmuebleId no registrado para APTOS');
END;

CREATE TRIGGER LOCALES_Id_Insert AFTER INSERT ON LOCALES
BEGIN
  INSERT INTO INMUEBLES (Tabla, Usado) SELECT 'LOCALES', 1
    WHERE NOT EXISTS (SELECT 1 FROM INMUEBLES WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'LOCALES' AND Usado = 0);
  UPDATE LOCALES SET InmuebleId = last_insert_rowid()
    WHERE InmuebleId = NEW.InmuebleId
      AND NOT EXISTS (SELECT 1 FROM INMUEBLES WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'LOCALES' AND Usado = 0);
  UPDATE INMUEBLES SET Usado = 1 WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'LOCALES';
END;
CREATE TRIGGER LOCALES_Id_Update BEFORE UPDATE OF InmuebleId ON LOCALES
WHEN NEW.InmuebleId IS NOT OLD.InmuebleId
 AND NOT EXISTS (SELECT 1 FROM INMUEBLES WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'LOCALES')
BEGIN
  SELECT RAISE(ABORT, 'InmuebleId no registrado para LOCALES');
END;

CREATE TRIGGER TERRENOS_Id_Insert AFTER INSERT ON TERRENOS
BEGIN
  INSERT INTO INMUEBLES (Tabla, Usado) SELECT 'TERRENOS', 1
    WHERE NOT EXISTS (SELECT 1 FROM INMUEBLES WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'TERRENOS' AND Usado = 0);
  UPDATE TERRENOS SET InmuebleId = last_insert_rowid()
    WHERE InmuebleId = NEW.InmuebleId
      AND NOT EXISTS (SELECT 1 FROM INMUEBLES WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'TERRENOS' AND Usado = 0);
  UPDATE INMUEBLES SET Usado = 1 WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'TERRENOS';
END;
CREATE TRIGGER TERRENOS_Id_Update BEFORE UPDATE OF InmuebleId ON TERRENOS
WHEN NEW.InmuebleId IS NOT OLD.InmuebleId
 AND NOT EXISTS (SELECT 1 FROM INMUEBLES WHERE InmuebleId = NEW.InmuebleId AND Tabla = 'TERRENOS')
BEGIN
  SELECT RAISE(ABORT, 'InmuebleId no registrado para TERRENOS');
END;

-- Bank-loan data of the listings of types 2 and 4.
CREATE TABLE BHU (
  InmuebleId INTEGER,
  NPropuesta VARCHAR(255) COLLATE NOCASE,
  Serie VARCHAR(255) COLLATE NOCASE,
  Numero VARCHAR(255) COLLATE NOCASE,
  Saldos VARCHAR(255) COLLATE NOCASE,
  -- Compared as a number by the listing search; REAL keeps typed numbers numeric.
  Cuota REAL,
  Plazo VARCHAR(255) COLLATE NOCASE,
  Categoria VARCHAR(255) COLLATE NOCASE,
  Clase VARCHAR(255) COLLATE NOCASE,
  Colgamento VARCHAR(255) COLLATE NOCASE,
  Moneda VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX BHU_InmuebleId ON BHU (InmuebleId);

-- A listing is archived while its archive table holds a row with its id.
CREATE TABLE CASASARCHIVO (
  InmuebleId INTEGER,
  CausArchId INTEGER,
  Arch_Fec DATETIME,
  EmpleadoId INTEGER,
  Usuario VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX CASASARCHIVO_InmuebleId ON CASASARCHIVO (InmuebleId);

CREATE TABLE APTOSARCHIVO (
  InmuebleId INTEGER,
  CausArchId INTEGER,
  Arch_Fec DATETIME,
  EmpleadoId INTEGER,
  Usuario VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX APTOSARCHIVO_InmuebleId ON APTOSARCHIVO (InmuebleId);

CREATE TABLE LOCALESARCHIVO (
  InmuebleId INTEGER,
  CausArchId INTEGER,
  Arch_Fec DATETIME,
  EmpleadoId INTEGER,
  Usuario VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX LOCALESARCHIVO_InmuebleId ON LOCALESARCHIVO (InmuebleId);

CREATE TABLE TERRENOSARCHIVO (
  InmuebleId INTEGER,
  CausArchId INTEGER,
  Arch_Fec DATETIME,
  EmpleadoId INTEGER,
  Usuario VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX TERRENOSARCHIVO_InmuebleId ON TERRENOSARCHIVO (InmuebleId);

-- Comforts ('C') and services ('S') of houses and apartments.
CREATE TABLE CASASCOMODIDADESSERVICIOS (
  InmuebleId INTEGER,
  ComSerId INTEGER,
  TipComSer VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX CASASCOMODIDADESSERVICIOS_InmuebleId ON CASASCOMODIDADESSERVICIOS (InmuebleId);
CREATE INDEX CASASCOMODIDADESSERVICIOS_ComSer ON CASASCOMODIDADESSERVICIOS (TipComSer, ComSerId);

CREATE TABLE APTOSCOMODIDADESSERVICIOS (
  InmuebleId INTEGER,
  ComSerId INTEGER,
  TipComSer VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX APTOSCOMODIDADESSERVICIOS_InmuebleId ON APTOSCOMODIDADESSERVICIOS (InmuebleId);
CREATE INDEX APTOSCOMODIDADESSERVICIOS_ComSer ON APTOSCOMODIDADESSERVICIOS (TipComSer, ComSerId);

-- Only ever cleared by listing id when a shop is deleted.
CREATE TABLE INMUEBLESCOMODIDADES (
  InmuebleId INTEGER
);
CREATE INDEX INMUEBLESCOMODIDADES_InmuebleId ON INMUEBLESCOMODIDADES (InmuebleId);

CREATE TABLE INMUEBLESSERVICIOS (
  InmuebleId INTEGER
);
CREATE INDEX INMUEBLESSERVICIOS_InmuebleId ON INMUEBLESSERVICIOS (InmuebleId);

-- Owner links.
CREATE TABLE PROPIETARIOS (
  ClienteId INTEGER,
  InmuebleId INTEGER
);
CREATE INDEX PROPIETARIOS_ClienteId ON PROPIETARIOS (ClienteId);
CREATE INDEX PROPIETARIOS_InmuebleId ON PROPIETARIOS (InmuebleId);

-- Visits of interested clients to listings.
CREATE TABLE VISTAS (
  VistaId INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo VARCHAR(255) COLLATE NOCASE,
  InmuebleId INTEGER,
  ClienteId INTEGER,
  Fec_Vista DATETIME,
  Opinion VARCHAR(2000) COLLATE NOCASE,
  Compra INTEGER NOT NULL DEFAULT 0 CHECK (Compra IN (0, 1)),
  EmpleadoId INTEGER
);
CREATE INDEX VISTAS_ClienteId ON VISTAS (ClienteId);
CREATE INDEX VISTAS_InmuebleId ON VISTAS (InmuebleId);

-- Stored queries -----------------------------------------------------------------------------
-- Written as UNION ALL of one join per listing table (rather than a join over a union) so that a
-- WHERE on the view reaches each table's indexes.

-- Listings owned by a client, with type, department, zone and price. A listing without type or
-- zone still shows.
CREATE VIEW CONPROPIEDADES AS
SELECT P.ClienteId AS CLIENTEID, L.Codigo AS CODIGO, T.Descripcion AS TIPO,
       D.Descripcion AS DEPARTAMENTO, Z.Descripcion AS ZONA, L.Precio AS PRECIO, L.InmuebleId AS INMUEBLEID
  FROM PROPIETARIOS P JOIN CASAS L ON L.InmuebleId = P.InmuebleId
  LEFT JOIN TIPOINM T ON T.TipoInmId = L.TipoInmId
  LEFT JOIN ZONAS Z ON Z.ZonaId = L.ZonaId
  LEFT JOIN DEPARTAMENTOS D ON D.DepartamentoId = Z.DepartamentoId
UNION ALL
SELECT P.ClienteId, L.Codigo, T.Descripcion, D.Descripcion, Z.Descripcion, L.Precio, L.InmuebleId
  FROM PROPIETARIOS P JOIN APTOS L ON L.InmuebleId = P.InmuebleId
  LEFT JOIN TIPOINM T ON T.TipoInmId = L.TipoInmId
  LEFT JOIN ZONAS Z ON Z.ZonaId = L.ZonaId
  LEFT JOIN DEPARTAMENTOS D ON D.DepartamentoId = Z.DepartamentoId
UNION ALL
SELECT P.ClienteId, L.Codigo, T.Descripcion, D.Descripcion, Z.Descripcion, L.Precio, L.InmuebleId
  FROM PROPIETARIOS P JOIN LOCALES L ON L.InmuebleId = P.InmuebleId
  LEFT JOIN TIPOINM T ON T.TipoInmId = L.TipoInmId
  LEFT JOIN ZONAS Z ON Z.ZonaId = L.ZonaId
  LEFT JOIN DEPARTAMENTOS D ON D.DepartamentoId = Z.DepartamentoId
UNION ALL
SELECT P.ClienteId, L.Codigo, T.Descripcion, D.Descripcion, Z.Descripcion, L.Precio, L.InmuebleId
  FROM PROPIETARIOS P JOIN TERRENOS L ON L.InmuebleId = P.InmuebleId
  LEFT JOIN TIPOINM T ON T.TipoInmId = L.TipoInmId
  LEFT JOIN ZONAS Z ON Z.ZonaId = L.ZonaId
  LEFT JOIN DEPARTAMENTOS D ON D.DepartamentoId = Z.DepartamentoId;

-- Every listing: its type and business type.
CREATE VIEW ESTNEGINM AS
SELECT T.Descripcion AS INMUEBLE, N.Descripcion AS NEGOCIO, L.InmuebleId AS INMUEBLEID
  FROM CASAS L LEFT JOIN TIPOINM T ON T.TipoInmId = L.TipoInmId LEFT JOIN TIPONEG N ON N.TipoNegId = L.TipoNegId
UNION ALL
SELECT T.Descripcion, N.Descripcion, L.InmuebleId
  FROM APTOS L LEFT JOIN TIPOINM T ON T.TipoInmId = L.TipoInmId LEFT JOIN TIPONEG N ON N.TipoNegId = L.TipoNegId
UNION ALL
SELECT T.Descripcion, N.Descripcion, L.InmuebleId
  FROM LOCALES L LEFT JOIN TIPOINM T ON T.TipoInmId = L.TipoInmId LEFT JOIN TIPONEG N ON N.TipoNegId = L.TipoNegId
UNION ALL
SELECT T.Descripcion, N.Descripcion, L.InmuebleId
  FROM TERRENOS L LEFT JOIN TIPOINM T ON T.TipoInmId = L.TipoInmId LEFT JOIN TIPONEG N ON N.TipoNegId = L.TipoNegId;

-- Every listing: its type and the login of the employee who entered it.
CREATE VIEW ESTVENUSU AS
SELECT T.Descripcion AS INMUEBLE, E.Usuario AS USUARIO, L.InmuebleId AS INMUEBLEID
  FROM CASAS L LEFT JOIN TIPOINM T ON T.TipoInmId = L.TipoInmId LEFT JOIN EMPLEADOS E ON E.EmpleadoId = L.Ing_User
UNION ALL
SELECT T.Descripcion, E.Usuario, L.InmuebleId
  FROM APTOS L LEFT JOIN TIPOINM T ON T.TipoInmId = L.TipoInmId LEFT JOIN EMPLEADOS E ON E.EmpleadoId = L.Ing_User
UNION ALL
SELECT T.Descripcion, E.Usuario, L.InmuebleId
  FROM LOCALES L LEFT JOIN TIPOINM T ON T.TipoInmId = L.TipoInmId LEFT JOIN EMPLEADOS E ON E.EmpleadoId = L.Ing_User
UNION ALL
SELECT T.Descripcion, E.Usuario, L.InmuebleId
  FROM TERRENOS L LEFT JOIN TIPOINM T ON T.TipoInmId = L.TipoInmId LEFT JOIN EMPLEADOS E ON E.EmpleadoId = L.Ing_User;

-- Every client: the month he was entered ("yyyy-MM") and his origin.
CREATE VIEW ESTCLIMESORIG AS
SELECT strftime('%Y-%m', C.FechaIngreso) AS MES, O.Descripcion AS ORIGEN, C.ClienteId AS CLIENTEID
  FROM CLIENTES C LEFT JOIN ORIGENES O ON O.OrigenId = C.OrigenId;

-- Every current (not archived) listing: its department and zone.
CREATE VIEW ESTDEPTOZONA AS
SELECT D.Descripcion AS DEPTO, Z.Descripcion AS ZONA, L.InmuebleId AS INMUEBLEID
  FROM CASAS L LEFT JOIN ZONAS Z ON Z.ZonaId = L.ZonaId LEFT JOIN DEPARTAMENTOS D ON D.DepartamentoId = Z.DepartamentoId
 WHERE L.InmuebleId NOT IN (SELECT InmuebleId FROM CASASARCHIVO WHERE InmuebleId IS NOT NULL)
UNION ALL
SELECT D.Descripcion, Z.Descripcion, L.InmuebleId
  FROM APTOS L LEFT JOIN ZONAS Z ON Z.ZonaId = L.ZonaId LEFT JOIN DEPARTAMENTOS D ON D.DepartamentoId = Z.DepartamentoId
 WHERE L.InmuebleId NOT IN (SELECT InmuebleId FROM APTOSARCHIVO WHERE InmuebleId IS NOT NULL)
UNION ALL
SELECT D.Descripcion, Z.Descripcion, L.InmuebleId
  FROM LOCALES L LEFT JOIN ZONAS Z ON Z.ZonaId = L.ZonaId LEFT JOIN DEPARTAMENTOS D ON D.DepartamentoId = Z.DepartamentoId
 WHERE L.InmuebleId NOT IN (SELECT InmuebleId FROM LOCALESARCHIVO WHERE InmuebleId IS NOT NULL)
UNION ALL
SELECT D.Descripcion, Z.Descripcion, L.InmuebleId
  FROM TERRENOS L LEFT JOIN ZONAS Z ON Z.ZonaId = L.ZonaId LEFT JOIN DEPARTAMENTOS D ON D.DepartamentoId = Z.DepartamentoId
 WHERE L.InmuebleId NOT IN (SELECT InmuebleId FROM TERRENOSARCHIVO WHERE InmuebleId IS NOT NULL);

-- Fixed rows ---------------------------------------------------------------------------------

INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES
  (1, 'Casa', 1),
  (2, 'Casa BHU', 2),
  (3, 'Apartamento', 3),
  (4, 'Apartamento BHU', 4),
  (5, 'Local', 5),
  (6, 'Terreno', 6);

INSERT INTO ACCESOS (AccesoId, Descripcion) VALUES
  (1, '1 - Consulta'),
  (2, '2 - Operador'),
  (3, '3 - Supervisor'),
  (4, '4 - Gerencia'),
  (5, '5 - Administrador');

-- Row 1: the first administrator, password "admin" stored encoded (each character's code plus one).
-- Row 3: "nobody" of a listing's Vista_Por; without a user name it can never log in.
INSERT INTO EMPLEADOS (EmpleadoId, Usuario, Clave, Nombre, Acceso) VALUES
  (1, 'Admin', 'benjo', 'Administrador', 5),
  (3, NULL, NULL, '(Nadie)', NULL);
