-- Lists follow Spanish order: accents and letter case do not count ("Álvarez" among the A's) and "ñ"
-- comes after "n". Each text that a list is sorted by gets a sort key beside it (Apellido_Orden beside
-- Apellido...), kept by the triggers below in plain SQL, so that the file stays readable and writable by
-- any SQLite tool. The key is the text with the accented letters below made plain, "ñ" written "n~" ("~"
-- sorts after every letter) and the capitals made small; keys compare byte by byte. The program folds
-- typed text by the same letters (platform/spanishorder.cpp): change one, change both.
--
-- The key is written in three passes (a and e; i and o; u, ç and ñ with the capitals), each shallow
-- enough for SQLite's parser. Inserting a row sets its text once more, which runs the update trigger.

ALTER TABLE ORIGENES ADD COLUMN Descripcion_Orden VARCHAR(255);
ALTER TABLE COMODIDADES ADD COLUMN Descripcion_Orden VARCHAR(255);
ALTER TABLE TIPOINM ADD COLUMN Descripcion_Orden VARCHAR(255);
ALTER TABLE CAUSARCH ADD COLUMN Descripcion_Orden VARCHAR(255);
ALTER TABLE DEPARTAMENTOS ADD COLUMN Descripcion_Orden VARCHAR(255);
ALTER TABLE MONEDAS ADD COLUMN Descripcion_Orden VARCHAR(255);
ALTER TABLE COMPETENCIAS ADD COLUMN Descripcion_Orden VARCHAR(255);
ALTER TABLE ZONAS ADD COLUMN Descripcion_Orden VARCHAR(255);
ALTER TABLE SERVICIOS ADD COLUMN Descripcion_Orden VARCHAR(255);
ALTER TABLE TIPONEG ADD COLUMN Descripcion_Orden VARCHAR(255);
ALTER TABLE PROMOTORES ADD COLUMN Descripcion_Orden VARCHAR(255);
ALTER TABLE EMPLEADOS ADD COLUMN Usuario_Orden VARCHAR(255);
ALTER TABLE EMPLEADOS ADD COLUMN Nombre_Orden VARCHAR(255);
ALTER TABLE CLIENTES ADD COLUMN Apellido_Orden VARCHAR(255);
ALTER TABLE CLIENTES ADD COLUMN Nombre_Orden VARCHAR(255);

CREATE TRIGGER ORIGENES_Orden_Update AFTER UPDATE OF Descripcion ON ORIGENES
BEGIN
  UPDATE ORIGENES SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Descripcion,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e')
  WHERE OrigenId = NEW.OrigenId;
  UPDATE ORIGENES SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o')
  WHERE OrigenId = NEW.OrigenId;
  UPDATE ORIGENES SET
    Descripcion_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~'))
  WHERE OrigenId = NEW.OrigenId;
END;
CREATE TRIGGER ORIGENES_Orden_Insert AFTER INSERT ON ORIGENES
BEGIN
  UPDATE ORIGENES SET Descripcion = NEW.Descripcion WHERE OrigenId = NEW.OrigenId;
END;
UPDATE ORIGENES SET Descripcion = Descripcion;

CREATE TRIGGER COMODIDADES_Orden_Update AFTER UPDATE OF Descripcion ON COMODIDADES
BEGIN
  UPDATE COMODIDADES SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Descripcion,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e')
  WHERE ComodidadId = NEW.ComodidadId;
  UPDATE COMODIDADES SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o')
  WHERE ComodidadId = NEW.ComodidadId;
  UPDATE COMODIDADES SET
    Descripcion_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~'))
  WHERE ComodidadId = NEW.ComodidadId;
END;
CREATE TRIGGER COMODIDADES_Orden_Insert AFTER INSERT ON COMODIDADES
BEGIN
  UPDATE COMODIDADES SET Descripcion = NEW.Descripcion WHERE ComodidadId = NEW.ComodidadId;
END;
UPDATE COMODIDADES SET Descripcion = Descripcion;

CREATE TRIGGER TIPOINM_Orden_Update AFTER UPDATE OF Descripcion ON TIPOINM
BEGIN
  UPDATE TIPOINM SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Descripcion,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e')
  WHERE TipoInmId = NEW.TipoInmId;
  UPDATE TIPOINM SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o')
  WHERE TipoInmId = NEW.TipoInmId;
  UPDATE TIPOINM SET
    Descripcion_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~'))
  WHERE TipoInmId = NEW.TipoInmId;
END;
CREATE TRIGGER TIPOINM_Orden_Insert AFTER INSERT ON TIPOINM
BEGIN
  UPDATE TIPOINM SET Descripcion = NEW.Descripcion WHERE TipoInmId = NEW.TipoInmId;
END;
UPDATE TIPOINM SET Descripcion = Descripcion;

CREATE TRIGGER CAUSARCH_Orden_Update AFTER UPDATE OF Descripcion ON CAUSARCH
BEGIN
  UPDATE CAUSARCH SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Descripcion,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e')
  WHERE CausArchId = NEW.CausArchId;
  UPDATE CAUSARCH SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o')
  WHERE CausArchId = NEW.CausArchId;
  UPDATE CAUSARCH SET
    Descripcion_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~'))
  WHERE CausArchId = NEW.CausArchId;
END;
CREATE TRIGGER CAUSARCH_Orden_Insert AFTER INSERT ON CAUSARCH
BEGIN
  UPDATE CAUSARCH SET Descripcion = NEW.Descripcion WHERE CausArchId = NEW.CausArchId;
END;
UPDATE CAUSARCH SET Descripcion = Descripcion;

CREATE TRIGGER DEPARTAMENTOS_Orden_Update AFTER UPDATE OF Descripcion ON DEPARTAMENTOS
BEGIN
  UPDATE DEPARTAMENTOS SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Descripcion,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e')
  WHERE DepartamentoId = NEW.DepartamentoId;
  UPDATE DEPARTAMENTOS SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o')
  WHERE DepartamentoId = NEW.DepartamentoId;
  UPDATE DEPARTAMENTOS SET
    Descripcion_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~'))
  WHERE DepartamentoId = NEW.DepartamentoId;
END;
CREATE TRIGGER DEPARTAMENTOS_Orden_Insert AFTER INSERT ON DEPARTAMENTOS
BEGIN
  UPDATE DEPARTAMENTOS SET Descripcion = NEW.Descripcion WHERE DepartamentoId = NEW.DepartamentoId;
END;
UPDATE DEPARTAMENTOS SET Descripcion = Descripcion;

CREATE TRIGGER MONEDAS_Orden_Update AFTER UPDATE OF Descripcion ON MONEDAS
BEGIN
  UPDATE MONEDAS SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Descripcion,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e')
  WHERE MonId = NEW.MonId;
  UPDATE MONEDAS SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o')
  WHERE MonId = NEW.MonId;
  UPDATE MONEDAS SET
    Descripcion_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~'))
  WHERE MonId = NEW.MonId;
END;
CREATE TRIGGER MONEDAS_Orden_Insert AFTER INSERT ON MONEDAS
BEGIN
  UPDATE MONEDAS SET Descripcion = NEW.Descripcion WHERE MonId = NEW.MonId;
END;
UPDATE MONEDAS SET Descripcion = Descripcion;

CREATE TRIGGER COMPETENCIAS_Orden_Update AFTER UPDATE OF Descripcion ON COMPETENCIAS
BEGIN
  UPDATE COMPETENCIAS SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Descripcion,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e')
  WHERE CompetenciaId = NEW.CompetenciaId;
  UPDATE COMPETENCIAS SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o')
  WHERE CompetenciaId = NEW.CompetenciaId;
  UPDATE COMPETENCIAS SET
    Descripcion_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~'))
  WHERE CompetenciaId = NEW.CompetenciaId;
END;
CREATE TRIGGER COMPETENCIAS_Orden_Insert AFTER INSERT ON COMPETENCIAS
BEGIN
  UPDATE COMPETENCIAS SET Descripcion = NEW.Descripcion WHERE CompetenciaId = NEW.CompetenciaId;
END;
UPDATE COMPETENCIAS SET Descripcion = Descripcion;

CREATE TRIGGER ZONAS_Orden_Update AFTER UPDATE OF Descripcion ON ZONAS
BEGIN
  UPDATE ZONAS SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Descripcion,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e')
  WHERE ZonaId = NEW.ZonaId;
  UPDATE ZONAS SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o')
  WHERE ZonaId = NEW.ZonaId;
  UPDATE ZONAS SET
    Descripcion_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~'))
  WHERE ZonaId = NEW.ZonaId;
END;
CREATE TRIGGER ZONAS_Orden_Insert AFTER INSERT ON ZONAS
BEGIN
  UPDATE ZONAS SET Descripcion = NEW.Descripcion WHERE ZonaId = NEW.ZonaId;
END;
UPDATE ZONAS SET Descripcion = Descripcion;

CREATE TRIGGER SERVICIOS_Orden_Update AFTER UPDATE OF Descripcion ON SERVICIOS
BEGIN
  UPDATE SERVICIOS SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Descripcion,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e')
  WHERE ServicioId = NEW.ServicioId;
  UPDATE SERVICIOS SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o')
  WHERE ServicioId = NEW.ServicioId;
  UPDATE SERVICIOS SET
    Descripcion_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~'))
  WHERE ServicioId = NEW.ServicioId;
END;
CREATE TRIGGER SERVICIOS_Orden_Insert AFTER INSERT ON SERVICIOS
BEGIN
  UPDATE SERVICIOS SET Descripcion = NEW.Descripcion WHERE ServicioId = NEW.ServicioId;
END;
UPDATE SERVICIOS SET Descripcion = Descripcion;

CREATE TRIGGER TIPONEG_Orden_Update AFTER UPDATE OF Descripcion ON TIPONEG
BEGIN
  UPDATE TIPONEG SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Descripcion,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e')
  WHERE TipoNegId = NEW.TipoNegId;
  UPDATE TIPONEG SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o')
  WHERE TipoNegId = NEW.TipoNegId;
  UPDATE TIPONEG SET
    Descripcion_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~'))
  WHERE TipoNegId = NEW.TipoNegId;
END;
CREATE TRIGGER TIPONEG_Orden_Insert AFTER INSERT ON TIPONEG
BEGIN
  UPDATE TIPONEG SET Descripcion = NEW.Descripcion WHERE TipoNegId = NEW.TipoNegId;
END;
UPDATE TIPONEG SET Descripcion = Descripcion;

CREATE TRIGGER PROMOTORES_Orden_Update AFTER UPDATE OF Descripcion ON PROMOTORES
BEGIN
  UPDATE PROMOTORES SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Descripcion,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e')
  WHERE PromotorId = NEW.PromotorId;
  UPDATE PROMOTORES SET
    Descripcion_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o')
  WHERE PromotorId = NEW.PromotorId;
  UPDATE PROMOTORES SET
    Descripcion_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Descripcion_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~'))
  WHERE PromotorId = NEW.PromotorId;
END;
CREATE TRIGGER PROMOTORES_Orden_Insert AFTER INSERT ON PROMOTORES
BEGIN
  UPDATE PROMOTORES SET Descripcion = NEW.Descripcion WHERE PromotorId = NEW.PromotorId;
END;
UPDATE PROMOTORES SET Descripcion = Descripcion;

CREATE TRIGGER EMPLEADOS_Orden_Update AFTER UPDATE OF Usuario, Nombre ON EMPLEADOS
BEGIN
  UPDATE EMPLEADOS SET
    Usuario_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Usuario,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e'),
    Nombre_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Nombre,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e')
  WHERE EmpleadoId = NEW.EmpleadoId;
  UPDATE EMPLEADOS SET
    Usuario_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Usuario_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o'),
    Nombre_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Nombre_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o')
  WHERE EmpleadoId = NEW.EmpleadoId;
  UPDATE EMPLEADOS SET
    Usuario_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Usuario_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~')),
    Nombre_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Nombre_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~'))
  WHERE EmpleadoId = NEW.EmpleadoId;
END;
CREATE TRIGGER EMPLEADOS_Orden_Insert AFTER INSERT ON EMPLEADOS
BEGIN
  UPDATE EMPLEADOS SET Usuario = NEW.Usuario WHERE EmpleadoId = NEW.EmpleadoId;
END;
UPDATE EMPLEADOS SET Usuario = Usuario;

CREATE TRIGGER CLIENTES_Orden_Update AFTER UPDATE OF Apellido, Nombre ON CLIENTES
BEGIN
  UPDATE CLIENTES SET
    Apellido_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Apellido,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e'),
    Nombre_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(NEW.Nombre,
        'á','a'),'Á','a'),'à','a'),'À','a'),'â','a'),'Â','a'),'ä','a'),'Ä','a'),'ã','a'),'Ã','a'),
        'é','e'),'É','e'),'è','e'),'È','e'),'ê','e'),'Ê','e'),'ë','e'),'Ë','e')
  WHERE ClienteId = NEW.ClienteId;
  UPDATE CLIENTES SET
    Apellido_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Apellido_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o'),
    Nombre_Orden =
      replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Nombre_Orden,
        'í','i'),'Í','i'),'ì','i'),'Ì','i'),'î','i'),'Î','i'),'ï','i'),'Ï','i'),'ó','o'),'Ó','o'),
        'ò','o'),'Ò','o'),'ô','o'),'Ô','o'),'ö','o'),'Ö','o'),'õ','o'),'Õ','o')
  WHERE ClienteId = NEW.ClienteId;
  UPDATE CLIENTES SET
    Apellido_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Apellido_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~')),
    Nombre_Orden =
      lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(Nombre_Orden,
        'ú','u'),'Ú','u'),'ù','u'),'Ù','u'),'û','u'),'Û','u'),'ü','u'),'Ü','u'),'ç','c'),'Ç','c'),
        'ñ','n~'),'Ñ','n~'))
  WHERE ClienteId = NEW.ClienteId;
END;
CREATE TRIGGER CLIENTES_Orden_Insert AFTER INSERT ON CLIENTES
BEGIN
  UPDATE CLIENTES SET Apellido = NEW.Apellido WHERE ClienteId = NEW.ClienteId;
END;
UPDATE CLIENTES SET Apellido = Apellido;

-- The client list is read in this order; the index on the texts themselves served the order it replaces.
DROP INDEX IF EXISTS CLIENTES_Apellido_Nombre;
CREATE INDEX CLIENTES_Orden ON CLIENTES (Apellido_Orden, Nombre_Orden);
