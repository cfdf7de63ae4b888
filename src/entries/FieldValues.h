// A field value read into a variable of the original's types: a Null into a
// number or text is error 94, a number beyond 16 bits error 6, a text that
// is no number error 13.
#pragma once

#include <QString>
#include <QVariant>

namespace entries {

short int16Of(const QVariant& value);
QString textOf(const QVariant& value);

// Marks the entry table "Dirty" after a write, when its window is loaded:
// closing the map then asks whether to keep the changes.
void setTableDirty();

}  // namespace entries
