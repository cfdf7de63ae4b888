#include "entries/LinesAreas.h"

#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "platform/runtime/SharedState.h"

#include <QRegularExpression>

namespace entries {

bool bAreaRedraw = false;

namespace {
const bool registered = vb::registerSharedState([] {
    bAreaRedraw = false;
    strPunkttabelle.clear();
    rsPunkte = dao::Recordset();
});
}  // namespace

QString polyTableName(const QString& id)
{
    QString name = id.trimmed();
    if (name.startsWith(u'-'))
        name.remove(0, 1);
    const qsizetype cut = name.indexOf(u'-', 1);
    if (cut > 0)
        name = name.left(cut).trimmed();
    return name;
}

QString Get_PolyTabelle()
{
    return polyTableName(textOf(doc::rsMapData.Fields("ID").Value()));
}

bool isPointTableName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^(Linie|Flaeche|Figur)[0-9]+$"));
    return pattern.match(name).hasMatch();
}

void Draw_Poly(bool bAktiv, int nModus)
{
    (void)bAktiv;
    (void)nModus;
}

void Draw_HandleRahmen()
{
}

void Poly_Punkt_Loeschen()
{
}

void Polykorr_Region()
{
}

}  // namespace entries
