// The row the full redraw is drawing, as the drawing of its kind sees it:
// its fields (as the original types: a Null number is error 94, beyond 16
// bits error 6; read where the recordset holds them, else copied once per
// row), its bookmark, and the redraw's error handling for each step of the
// drawing.
#pragma once

#include "mapview/RedrawQuestions.h"
#include "platform/dao/Recordset.h"

#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

namespace mapview {

// The standard fields of MapData as the redraw reads them.
enum class RowField : int { ID, Eintrag, Schrift, Groesse, VG, HG, RA, Xmap, Ymap, Xline, Yline, Typ, Count };

class RedrawRow {
public:
    // The field positions are looked up by name once, for the whole walk.
    RedrawRow(dao::Recordset& rs, RowErrors& errors);

    // Starts the next row: forgets what was read of the last one.
    void next();
    // The recordset was replaced (the table reopened): finds the fields again.
    void rebind();

    QString ID() { return text(RowField::ID); }
    QString Eintrag() { return text(RowField::Eintrag); }
    QString Schrift() { return text(RowField::Schrift); }
    int Groesse() { return int16(RowField::Groesse); }
    int VG() { return int16(RowField::VG); }
    int HG() { return int16(RowField::HG); }
    int RA() { return int16(RowField::RA); }
    int Xmap() { return int16(RowField::Xmap); }
    int Ymap() { return int16(RowField::Ymap); }
    int Xline() { return int16(RowField::Xline); }
    int Yline() { return int16(RowField::Yline); }
    int Typ() { return int16(RowField::Typ); }
    QString bookmark();

    // Runs one step of the row's drawing. A failure goes to the redraw's
    // error handling; returns false when the row ends there (the loop goes
    // on with the next row), true when the next step runs.
    bool step(const std::function<void()>& body);

    // What a failure of this row reports: its bookmark, ID and text as far
    // as they can be read, and the box corner.
    FailedRow failed();

    RowErrors& errors() { return errors_; }
    dao::Recordset& recordset() { return rs_; }

private:
    const QVariant& value(RowField f);
    int int16(RowField f);
    QString text(RowField f);

    dao::Recordset& rs_;
    RowErrors& errors_;
    std::array<std::optional<dao::Field>, int(RowField::Count)> fields_;
    std::array<QVariant, int(RowField::Count)> values_{};
    unsigned read_ = 0;  // bit per field read for this row
    QString bookmark_;
    bool haveBookmark_ = false;
};

}  // namespace mapview
