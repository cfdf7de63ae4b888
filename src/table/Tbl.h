// The entry-table window "Tabelle der Einträge", a child window of the main
// window. So far only the window itself: the map view places itself above it.
#pragma once

#include "platform/ui/Forms.h"

#include <QWidget>

namespace forms {

class Tbl : public ui::Form<QWidget> {
    Q_OBJECT
public:
    Tbl();
    ~Tbl() override;

    // The table state: "Clean", "Dirty" or "No".
    QString Tag;
};

}  // namespace forms

inline ui::FormRef<forms::Tbl> Tbl;
