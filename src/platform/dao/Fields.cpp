/*
 * Describes table fields by DAO type and brings values to the form those fields hold. A
 * description comes from a caller's type and size or from a column's declared text, and both
 * routes take byte sizes and attributes from the same helpers. toStored then checks a value
 * against the description's type and size, raising an error instead of cutting a text or wrapping
 * a number. Nothing here keeps state between calls.
 */
#include "platform/dao/Fields.h"

#include "platform/dao/DaoError.h"

#include <QLocale>
#include <cfloat>
#include <cmath>

namespace dao {

FieldDef FieldDef::make(const QString& name, int type, int size)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    // A text size outside 1 to 255 becomes 255, so 0 and 300 both give TEXT(255). A memo gets 0,
    // and toStored checks no length for it.
    f.size = types::isText(type) ? (type == dbMemo ? 0 : (size > 0 ? std::min(size, 255) : 255))
                                 : types::fixedSize(type);
    f.attributes = types::attributesOf(type, true);
    f.allowZeroLength = types::isText(type);
    f.declaredType = types::declaredTypeOf(type, f.size);
    return f;
}

int TableDef::indexOf(const QString& fieldName) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace types {

bool isText(int type)
{
    return type == dbText || type == dbMemo;
}

bool isWhole(int type)
{
    return type == dbInteger || type == dbLong;
}

int fixedSize(int type)
{
    switch (type) {
    case dbInteger: return 2;
    case dbLong: return 4;
    case dbSingle: return 4;
    case dbDouble: return 8;
    default: return 0;
    }
}

int attributesOf(int type, bool updatable)
{
    return (isText(type) ? dbVariableField : dbFixedField) | (updatable ? dbUpdatableField : 0);
}

// fromDeclared must read each of these names back as the same type, so a name changed here needs a
// matching test there.
QString declaredTypeOf(int type, int size)
{
    switch (type) {
    case dbInteger: return QStringLiteral("SMALLINT");
    case dbLong: return QStringLiteral("INTEGER");
    case dbSingle: return QStringLiteral("REAL");
    case dbDouble: return QStringLiteral("DOUBLE");
    case dbMemo: return QStringLiteral("LONGTEXT");
    default: return QStringLiteral("TEXT(%1)").arg(size > 0 ? size : 255);
    }
}

FieldDef fromDeclared(const QString& name, const QString& declared, int position, bool updatable)
{
    FieldDef f;
    f.name = name;
    f.ordinalPosition = position;
    f.declaredType = declared;
    const QString upper = declared.trimmed().toUpper();
    int size = 0;
    const int open = int(upper.indexOf(u'('));
    const QString base = (open >= 0 ? upper.left(open) : upper).trimmed();
    if (open >= 0) {
        bool ok = false;
        size = upper.mid(open + 1, upper.indexOf(u')') - open - 1).section(u',', 0, 0).trimmed().toInt(&ok);
        if (!ok)
            size = 0;
    }
    // The order of the tests decides, because many look for a word anywhere in the name: LONGTEXT
    // also contains TEXT and LONG, and SMALLINT contains INT. The narrower names must stay ahead
    // of the wider ones. A column declared without a type counts as a memo.
    auto has = [&base](const char* word) { return base.contains(QLatin1String(word)); };
    if (base == QLatin1String("MEMO") || has("LONGTEXT") || has("CLOB") || base == QLatin1String("NOTE")
        || has("LONGCHAR") || base.isEmpty() || has("BLOB")) {
        f.type = dbMemo;
    } else if (has("CHAR") || has("TEXT") || has("STRING")) {
        // VARCHAR(500) is over the 255 characters of a text field and becomes a memo of size 0.
        f.type = size > 255 ? dbMemo : dbText;
    } else if (has("SMALLINT") || base == QLatin1String("SHORT") || has("INT2") || has("TINYINT")
               || base == QLatin1String("BYTE") || base == QLatin1String("BIT") || has("BOOL")
               || has("YESNO") || has("LOGICAL")) {
        f.type = dbInteger;
    } else if (has("INT") || has("LONG") || has("COUNTER")) {
        f.type = dbLong;
    } else if (base == QLatin1String("REAL") || has("SINGLE") || has("FLOAT4")) {
        f.type = dbSingle;
    } else {
        f.type = dbDouble;  // DOUBLE, FLOAT, NUMERIC, DECIMAL, CURRENCY ...
    }
    f.size = f.type == dbText ? (size > 0 ? size : 255) : fixedSize(f.type);
    f.attributes = attributesOf(f.type, updatable);
    f.allowZeroLength = isText(f.type);
    return f;
}

bool isNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

namespace {

QLocale germanNumbers()
{
    // Rejecting the group separator matters for reading: "1.500" fails here instead of becoming
    // 1500, and parseNumber then reads it in the plain form as 1.5.
    QLocale l(QLocale::German, QLocale::Germany);
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}

// Used for storing, for error texts and as input to parseNumber. Seven digits for a float hide the
// noise of widening: 0.1 gives "0,1".
QString valueText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case QMetaType::Double: return germanNumbers().toString(value.toDouble(), 'g', 15);
    case QMetaType::Float: return germanNumbers().toString(double(value.toFloat()), 'g', 7);
    case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
    default: return value.toString();
    }
}

// Must not return: toStored has no return or break after its calls, so it would go on with the bad
// value.
[[noreturn]] void wrongType(const FieldDef& field, const QVariant& value)
{
    raise(err::TypeConversion, field.name, valueText(value));
}

// A number from a text: the German form first ("1,5"), then the plain one ("1.5").
bool parseNumber(const QString& text, double& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    out = germanNumbers().toDouble(t, &ok);
    if (!ok)
        out = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(out);
}

}  // namespace

QVariant toStored(const FieldDef& field, const QVariant& value)
{
    if (isNull(value))
        return QVariant();
    const int id = value.typeId();
    // The common cases without Qt's general conversion.
    if (id == QMetaType::QString && isText(field.type)) {
        const QString& text = *static_cast<const QString*>(value.constData());
        if (field.type == dbText && field.size > 0 && text.size() > field.size)
            raise(err::FieldTooSmall, field.name, QString::number(field.size));
        return value;
    }
    if (id == QMetaType::Int && isWhole(field.type)) {
        const int v = *static_cast<const int*>(value.constData());
        if (field.type == dbInteger && (v < -32768 || v > 32767))
            raise(err::TypeConversion, field.name, QString::number(v));
        return value;
    }
    if (isText(field.type)) {
        // The size limit applies to the converted text: True becomes "Wahr" and needs a size of 4.
        const QString text = valueText(value);
        if (field.type == dbText && field.size > 0 && text.size() > field.size)
            raise(err::FieldTooSmall, field.name, QString::number(field.size));
        return text;
    }
    // Whole inputs stay exact in wholeValue, because a double would round some of them above 2^53.
    double number = 0;
    bool whole = false;
    qint64 wholeValue = 0;
    switch (id) {
    case QMetaType::Bool:
        whole = true;
        wholeValue = value.toBool() ? -1 : 0;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
        whole = true;
        wholeValue = value.toLongLong();
        break;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Tested before the cast: 2^64 - 1 would wrap to -1 and pass the range check below.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            wrongType(field, value);
        whole = true;
        wholeValue = qint64(value.toULongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble();
        if (!std::isfinite(number))
            wrongType(field, value);
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        if (!parseNumber(valueText(value), number))
            wrongType(field, value);
        break;
    default:
        wrongType(field, value);
    }
    if (isWhole(field.type)) {
        if (!whole) {
            // Jet rounds to the nearest whole number, halves to the even one.
            if (std::fabs(number) > 9.2e18)
                wrongType(field, value);
            // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The test above keeps the
            // cast inside qint64, which ends near 9.22e18.
            wholeValue = qint64(std::nearbyint(number));
        }
        // The range applies after rounding: for a dbInteger 32767.4 becomes 32767 and fits, while
        // 32767.5 becomes 32768 and is refused.
        const qint64 lo = field.type == dbInteger ? -32768 : std::numeric_limits<qint32>::min();
        const qint64 hi = field.type == dbInteger ? 32767 : std::numeric_limits<qint32>::max();
        if (wholeValue < lo || wholeValue > hi)
            wrongType(field, value);
        return QVariant(int(wholeValue));
    }
    if (whole)
        number = double(wholeValue);
    if (field.type == dbSingle) {
        if (std::fabs(number) > double(FLT_MAX))
            wrongType(field, value);
        // The detour through float leaves the precision of a four-byte field: 0.1 comes back as
        // about 0.10000000149. The range test comes first because casting a larger double is
        // undefined.
        return QVariant(double(float(number)));
    }
    return QVariant(number);
}

}  // namespace types

}  // namespace dao
