-- The visits report counts the visits of every listing by visitors on file before it shows its last
-- page. With the visitor in the listing's index the count reads the index alone instead of the row of
-- every visit.
DROP INDEX IF EXISTS VISTAS_InmuebleId;
CREATE INDEX VISTAS_InmuebleId ON VISTAS (InmuebleId, ClienteId);
