// The map window: the MDI child that shows the open map. So far only the
// public variables that the entry database reads and writes.
#pragma once

#include "platform/ui/Forms.h"

#include <QString>
#include <QWidget>

namespace forms {

class Map : public ui::Form<QWidget> {
    Q_OBJECT
public:
    Map();

    // True after the entry table opened normally or a faulty table was
    // restored from the working copy.
    bool DF = false;
    // Bookmark of the active entry in rsMapData.
    QString Lesezeichen;
    // Kind of the loaded coordinate grid: 0 none, 18 geographic, 20 UTM, 22 Gauss-Krüger.
    int Grid = 0;
};

}  // namespace forms

inline ui::FormRef<forms::Map> Map;
