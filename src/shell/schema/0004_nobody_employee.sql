-- Employee 3 stands for nobody (no one inspected a listing): it has that name and no login. A file whose
-- row 3 was missing gets it; one whose row 3 was given a login loses it, unless that row is the only
-- administrator who can log in, which would lock the office out of its own setup.
INSERT OR IGNORE INTO EMPLEADOS (EmpleadoId, Usuario, Clave, Nombre, Acceso) VALUES (3, NULL, NULL, '(Nadie)', NULL);
UPDATE EMPLEADOS SET Usuario = NULL, Clave = NULL, Nombre = '(Nadie)', Acceso = NULL
 WHERE EmpleadoId = 3
   AND EXISTS (SELECT 1 FROM EMPLEADOS WHERE EmpleadoId <> 3 AND Acceso = 5 AND Usuario IS NOT NULL);
