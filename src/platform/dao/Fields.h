// Table, field and query definitions of the entry database, with the DAO
// type codes and attribute bits that the callers test.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace dao {

// DAO field type codes.
enum FieldType : int {
    dbInteger = 3,  // 16-bit whole number
    dbLong = 4,  // 32-bit whole number
    dbSingle = 6,
    dbDouble = 7,
    dbText = 10,  // text with a declared size
    dbMemo = 12,  // text without a size
};

// DAO field attribute bits.
enum FieldAttribute : int { dbFixedField = 1, dbVariableField = 2, dbUpdatableField = 32 };

// DAO table attribute of the engine's own tables.
inline constexpr int dbSystemObject = int(0x80000002u);

struct FieldDef {
    QString name;
    int type = dbText;
    int size = 0;  // text: the most characters it takes; numbers: their byte size
    int attributes = 0;  // dbFixedField for numbers, dbVariableField for texts, + dbUpdatableField
    bool allowZeroLength = false;  // true for texts: "" is kept apart from Null
    int ordinalPosition = 0;
    QString declaredType;  // as the table declares it ("TEXT(255)")

    // A field to create: text with its size, or a number type (the size is the type's own).
    static FieldDef make(const QString& name, int type, int size = 0);
};

struct TableDef {
    QString name;
    int attributes = 0;  // dbSystemObject for the engine's and the layer's own tables
    QVector<FieldDef> fields;

    bool isSystem() const { return (attributes & dbSystemObject) == dbSystemObject; }
    // The field's position (names compare without regard to case), or -1.
    int indexOf(const QString& fieldName) const;
};

struct QueryDef {
    QString name;
    QString sql;
};

namespace types {

// The field that a declared column type stands for.
FieldDef fromDeclared(const QString& name, const QString& declared, int position, bool updatable = true);
// How a new column of the type is declared.
QString declaredTypeOf(int type, int size);
// The byte size DAO reports for a number type (0 for texts).
int fixedSize(int type);
// dbFixedField or dbVariableField, plus dbUpdatableField.
int attributesOf(int type, bool updatable);
bool isText(int type);
bool isWhole(int type);

// A value as the field stores it; raises 3421 for a value of the wrong type or out of
// range, 3163 for a text over the field's size. Null stays Null, "" stays "".
QVariant toStored(const FieldDef& field, const QVariant& value);

// Whether the variant holds no value (Null).
bool isNull(const QVariant& value);

}  // namespace types

}  // namespace dao
