// The rules of an import from another map's entry table, apart from the
// window: the filter statement, the change rules, the new names of lines,
// areas and figures, the duplicate key, and the conversion of positions and
// sizes through the two maps' metric grids.
#pragma once

#include "platform/dao/Fields.h"
#include "platform/dao/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstdint>

namespace table {

// --- filter -------------------------------------------------------------------

// The filter's statement: the text shown in a failure message (as the user
// would read it) and the statement that runs, with its values bound.
struct FilterQuery {
    QString stepText;  // "SELECT * FROM MapData WHERE ID LIKE 'Text*'"
    QString sql;  // "SELECT * FROM [MapData] WHERE [ID] LIKE ?"
    QVariantList parameters;
    int count = 0;  // conditions
};

// Builds the filter from its items ("Name = value"; "... = *" is no
// condition). A name must be a field of the source (any letter case); a text
// field is compared with LIKE (Jet's "*"), a number field with "=". Raises
// on an item without "=", a name that is no field or a number field's value
// that is no number; stepText then holds the statement as far as it was built.
void buildFilter(const QStringList& items, const QVector<dao::FieldDef>& fields, FilterQuery& out);

// --- change rules -------------------------------------------------------------

// The value a column takes under its change rule (the item of the change
// table, "Name = rule"). "... = *" keeps the value; "text*" puts the text in
// front of a text value or adds the number to a number value; "*2" multiplies
// a number value; any other rule is the new value. A null value stays null
// where the rule combines with it. A rule that is no number meets a number
// value with error 13.
QVariant applyChangeRule(const QString& rule, const QVariant& value, bool numberField);

// --- new names ----------------------------------------------------------------

// The base of an ID: without a leading "-", up to the first "-", trimmed
// ("-Linie7 - 3" gives "Linie7").
QString importBase(const QString& id);
// The line-end text after the first "-" of the ID (without a leading "-"),
// trimmed; "" when there is none.
QString importSuffix(const QString& id);
// The new ID of an imported line, area or figure: base, "i", number, and
// " - " with the suffix when there is one.
QString importId(const QString& base, int number, const QString& suffix);
// Whether an entry of this Typ owns a point table: a line, area or figure,
// marked and hidden ones too.
bool hasPointTable(int typ);

// --- duplicates ---------------------------------------------------------------

// The positions of the nine fields the duplicate question compares.
inline constexpr int kDuplicateFields[9] = {0, 1, 2, 3, 7, 8, 9, 10, 11};
// The key of a row's nine fields; "" when one is null (null is never equal).
QString duplicateKey(const QVariant* const values[9]);

// --- conversion ---------------------------------------------------------------

struct ImportConversion {
    int kind = 0;  // 20 UTM, 22 Gauss-Krüger
    std::int32_t R = 0, H = 0;  // easting, northing of the source grid's reference pixel
    double t = 0;  // rotation tangent of the source grid
    std::int32_t gx = 0, gy = 0;  // the reference pixel
    double s = 0;  // metres per source pixel
    float f = 0;  // metres per pixel of the open map / s
};

enum class GridCheck { NoConversion, Convert, Stop };

// The error of a faulty grid row of the source.
inline constexpr int kFaultyGrid = 5100;

// The grid kind of a grid row's Eintrag: 22 with "GK", else 20 with "UTM", else 0.
int gridKind(const QString& eintrag);
// Reads the easting after the first "R" and the northing after the first "H"
// (both at position 2 or later, else error 5100), each over the length
// between the two letters.
void readGridReference(const QString& eintrag, std::int32_t& R, std::int32_t& H);

// Decides once per run whether positions are converted. Source and target
// stand at their first rows; the source is moved. Asks the Part's questions
// when the grids do not match (No: Stop).
GridCheck Check_ImportGrid(dao::Recordset& source, dao::Recordset& target, ImportConversion& conv);

// A source pixel to a pixel of the open map; 1 when it is inside.
std::int16_t Convert_ImportPos(const ImportConversion& conv, std::int32_t x, std::int32_t y, std::int16_t& px,
                               std::int16_t& py);

// The frame code with its end-mark and width digits scaled (on the absolute
// value, the sign put back; a digit never above 9).
std::int16_t convertRA(std::int16_t ra, float f);

// Adjusts a new row (its twelve standard values, copied from the source row)
// to the open map. True when the row has a point table to copy.
bool Convert_ImportRow(const ImportConversion& conv, const QVector<QVariant>& source, QVector<QVariant>& row);

}  // namespace table
