#include "mapview/RedrawRow.h"

#include "entries/FieldValues.h"
#include "mapview/RedrawState.h"

#include <new>

namespace mapview {

namespace {

const char* const kNames[] = {"ID", "Eintrag", "Schrift", "Größe", "VG", "HG",
                              "RA", "Xmap",    "Ymap",    "Xline", "Yline", "Typ"};

}  // namespace

RedrawRow::RedrawRow(dao::Recordset& rs, RowErrors& errors) : rs_(rs), errors_(errors)
{
    rebind();
}

void RedrawRow::rebind()
{
    next();
    // A field the table lacks is found missing (3265) when a step reads it.
    // (A field handle's assignment writes the field's value: make it anew.)
    for (int i = 0; i < int(RowField::Count); ++i) {
        fields_[size_t(i)].reset();
        try {
            fields_[size_t(i)].emplace(rs_.Fields(kNames[i]));
        } catch (const vb::VbError&) {
        }
    }
}

void RedrawRow::next()
{
    read_ = 0;
    haveBookmark_ = false;
}

const QVariant& RedrawRow::value(RowField f)
{
    const auto i = size_t(f);
    // The held row's own value: a copy of every value read cost a tenth of
    // a redraw. Only what the recordset does not hold is copied.
    if (fields_[i])
        if (const QVariant* held = fields_[i]->heldValue())
            return *held;
    if (!(read_ & (1u << i))) {
        if (fields_[i])
            values_[i] = fields_[i]->Value();
        else
            values_[i] = rs_.Fields(kNames[i]).Value();  // raises the missing field's error
        read_ |= 1u << i;
    }
    return values_[i];
}

int RedrawRow::int16(RowField f)
{
    return entries::int16Of(value(f));
}

QString RedrawRow::text(RowField f)
{
    return entries::textOf(value(f));
}

QString RedrawRow::bookmark()
{
    if (!haveBookmark_) {
        bookmark_ = rs_.Bookmark();
        haveBookmark_ = true;
    }
    return bookmark_;
}

bool RedrawRow::step(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const vb::VbError& e) {
        return errors_.onError(e, failed()) == RowFlow::Continue;
    } catch (const std::bad_alloc&) {
        return errors_.onError(vb::makeError(vb::err::OutOfMemory), failed()) == RowFlow::Continue;
    }
}

FailedRow RedrawRow::failed()
{
    FailedRow f;
    f.boxX = nBoxX;
    // What cannot be read stays empty; the question still names the rest.
    try {
        f.bookmark = bookmark();
    } catch (const vb::VbError&) {
    }
    try {
        f.id = ID();
    } catch (const vb::VbError&) {
    }
    try {
        f.eintrag = Eintrag();
    } catch (const vb::VbError&) {
    }
    for (int i = int(RowField::Schrift); i < int(RowField::Count); ++i) {
        f.values += u'|';
        try {
            f.values += value(RowField(i)).toString();
        } catch (const vb::VbError&) {
        }
    }
    return f;
}

}  // namespace mapview
