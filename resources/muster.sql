-- The template of every entry database (MUSTER.MDB), built by the sqlite3
-- shell at build time. A new entry database is a copy of it, so the field
-- order, the declared types and sizes and the defaults of new rows all come
-- from here.
--
-- Types are written as Jet's SQL names them: TEXT(n) a text of at most n
-- characters, SMALLINT a 16-bit integer.

-- The entry table: one row per entry, in drawing order; the first row
-- describes the map. A new row is a plain text entry (Typ 0) with a positive
-- size and a frame code, so a text stored into it is complete.
CREATE TABLE "MapData" (
    "ID"      TEXT(100),
    "Eintrag" TEXT(255),
    "Schrift" TEXT(100),
    "Größe"   SMALLINT DEFAULT 10,
    "VG"      SMALLINT DEFAULT 0,
    "HG"      SMALLINT DEFAULT 15,
    "RA"      SMALLINT DEFAULT 0,
    "Xmap"    SMALLINT DEFAULT 0,
    "Ymap"    SMALLINT DEFAULT 0,
    "Xline"   SMALLINT DEFAULT 0,
    "Yline"   SMALLINT DEFAULT 0,
    "Typ"     SMALLINT DEFAULT 0
);

-- The observation table of the field-data exchange; its first row also keeps
-- the print font factor ("FSZ" and the factor, written as Str writes it).
CREATE TABLE "Qdata" (
    "Nr"   TEXT(5),
    "Typ"  TEXT(5),
    "Spzf" TEXT(5),
    "Ort"  TEXT(60)
);
INSERT INTO "Qdata" ("Nr", "Typ", "Spzf", "Ort") VALUES ('FSZ', '', '', ' 1');
