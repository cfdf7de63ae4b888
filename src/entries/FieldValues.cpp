/*
 * Converts database field values to 16-bit numbers and text, raising an error where a value does
 * not fit instead of returning a default, and flags the entry table's window as changed.
 */
#include "entries/FieldValues.h"

#include "table/Tbl.h"

#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"

namespace entries {

short int16Of(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        vb::raise(vb::err::InvalidUseOfNull);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qlonglong v = value.toLongLong();
        // Tested at full width before the cast: 32767 passes, while 32768 raises the overflow
        // error instead of wrapping round.
        if (v < -32768 || v > 32767)
            vb::raise(vb::err::Overflow);
        return static_cast<short>(v);
    }
    case QMetaType::Bool:
        // True becomes -1, the Visual Basic value for it, not 1.
        return value.toBool() ? -1 : 0;
    case QMetaType::QString:
        return vb::CInt(value.toString());
    default:
        return vb::CInt(value.toDouble());
    }
}

QString textOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        vb::raise(vb::err::InvalidUseOfNull);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return vb::CStr(value.toDouble());
    return value.toString();
}

void setTableDirty()
{
    if (::Tbl.loaded())
        ::Tbl->Tag = QStringLiteral("Dirty");
}

}  // namespace entries
