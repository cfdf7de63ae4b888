/*
 * Takes the map's settings from a single pass over the entry rows of the table form: drawing
 * width, scale and unit, grid value, and whether marked entries exist. Default values are set
 * first, and the rows then override them. The work runs in guarded steps: a failure clears
 * bEintraegeOk and is reported with the current row, and the user's answer decides between going
 * on and unloading the map. After the pass the mark buttons and grid menus are brought into line
 * with what was found.
 */
#include "document/MapScale.h"
#include "document/TypCode.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "document/MapOpening.h"
#include "entries/FieldValues.h"
#include "gridsquares/RasterMenus.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/dao/Fields.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "table/Tbl.h"

#include <cmath>
#include <functional>
#include <optional>

namespace doc {

namespace {

QVariant field(const dao::Recordset& rs, const char* name)
{
    return rs.Fields(name).Value();
}

// Compares the trimmed word with the string table's unit texts; Null, empty or unmatched words
// fall through to mm. The leading space belongs to the result.
QString unitOf(const QVariant& word)
{
    const QString w = dao::types::isNull(word) ? QString() : word.toString().trimmed();
    if (w == vb::LoadResString(199))
        return QStringLiteral(" cm");
    if (w == vb::LoadResString(200))
        return QStringLiteral(" m");
    if (w == vb::LoadResString(201))
        return QStringLiteral(" km");
    return QStringLiteral(" mm");
}

// A scale bar that cannot give a scale is harmless: it is passed over with
// a hint in the status bar instead of failing the loading of the entries.
void hintUnusableBar(const QString& reason)
{
    // A failure in the status bar is swallowed here, so a mere hint cannot count as a failed read.
    vb::ignoreErrors([&] {
        ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
        bar->setPanelText(1, QStringLiteral("Maßstabsleiste ohne Maßstab übergangen:"));
        bar->setPanelText(2, reason);
        bar->setPanelText(3, QString());
        bar->Tag = QStringLiteral("Ms");
    });
}

// The scale-bar row the recordset stands on.
void readScaleBar(const dao::Recordset& rs, forms::Map& map)
{
    const QVariant size = field(rs, "Größe");
    if (dao::types::isNull(size) || size.toString().trimmed().isEmpty()) {
        hintUnusableBar(QStringLiteral("Die Größe der Maßstabsleiste ist leer."));
        return;
    }
    const int xmap = entries::int16Of(field(rs, "Xmap"));
    const int xline = entries::int16Of(field(rs, "Xline"));
    // Equal ends would make the divisor below zero. Both early returns come before the map is
    // touched, so an earlier scale stays in force.
    if (xmap == xline) {
        hintUnusableBar(QStringLiteral("Beide Enden der Maßstabsleiste liegen bei x =") + vb::Str(xmap) + QLatin1Char('.'));
        return;
    }
    map.MASSEINHT = unitOf(field(rs, "Eintrag"));
    // Units per pixel, whichever end lies further left: size 5 with ends at 350 and 100 gives 5 /
    // 250 = 0.02. With several usable bars the last one read wins.
    map.MASS = float(size.toDouble() / std::abs(xline - xmap));
    map.Masstab = true;
}

}  // namespace

// Runs while another error is being reported, so its own errors are dropped. The row line is added
// only after both fields were read; otherwise the table path stands alone.
QString failedRowText(const dao::Recordset& rs)
{
    QString text = QStringLiteral("\nTabelle: ") + strMdbPath;
    vb::ignoreErrors([&] {
        if (!rs || rs.Eof() || rs.Bof())
            return;
        const QString id = rs.Fields("ID").Value().toString();
        const QString eintrag = rs.Fields("Eintrag").Value().toString();
        text += QStringLiteral("\nID: ") + id + QStringLiteral(", Eintrag: ") + eintrag;
    });
    return text;
}

void Read_Massstab()
{
    doc::CurrentRowGuard keepCurrentRow;
    forms::Map& map = *::Map;
    forms::frmMDI& mdi = *::frmMDI;

    dao::Recordset rs;
    vb::Steps report(0, ui::vbYesNo + ui::vbDefaultButton2 + ui::vbQuestion);
    // The failure names the table and the row it stopped at, so the user can find it.
    report.withText([&rs](const vb::VbError& e) { return e.description() + failedRowText(rs) + vb::LoadResString(419); })
        .withTitle(vb::LoadResString(192))
        .leaveOn(ui::vbYes);
    // Every failure first marks the entries as not read well.
    auto step = [&](const std::function<void()>& body) {
        // False means the map has been unloaded, so the caller must return without touching it
        // again. True can also follow a failure the user chose to pass over.
        const bool goesOn = report([&] {
            try {
                body();
            } catch (...) {
                bEintraegeOk = false;
                throw;
            }
        });
        if (!goesOn)
            ::Map.unload();
        return goesOn;
    };

    if (!step([&] {
            map.MASSEINHT = QStringLiteral(" mm");
            // Default scale: the millimetres one screen pixel covers, kept unless a usable scale
            // bar follows.
            map.MASS = float(map.surface().ScaleX(1, gdi::ScaleMode::Pixels, gdi::ScaleMode::Millimetres));
        }))
        return;
    if (!step([&] { rs = ::Tbl->Data1->recordset(); }))
        return;
    if (!step([&] { rs.MoveFirst(); }))
        return;
    if (!step([&] {
            const int width = entries::int16Of(field(rs, "Xmap"));
            // The first row's Xmap holds the drawing width. Only 1 to 10 is accepted: 10 stays 10,
            // while 0 or 11 becomes 2.
            map.DrawBreite = width < 1 || width > 10 ? 2 : width;
        }))
        return;
    if (!step([&] {
            map.Planqadr = 0;
            mdi.mnuRasterAktiv->Tag = QStringLiteral("0");
        }))
        return;

    int marked = 0;
    bool gridSquareSeen = false;
    while (rs && !rs.Eof()) {
        const bool ok = step([&] {
            const int raw = entries::int16Of(field(rs, "Typ"));
            const int t = std::abs(raw);
            if (t == EntryType::TypMassstab)
                readScaleBar(rs, map);
            else if (doc::typMarked(raw))
                ++marked;
            // A marked square counts as the grid's first row too (a marked
            // header row, 117, does not); it still counts as marked.
            const bool gridRow = t == EntryType::TypPlanquadrat || t == EntryType::TypPlanquadratRaster ||
                                 t == 116 || t == 216;
            if (gridRow && !gridSquareSeen) {
                gridSquareSeen = true;
                const int ymap = entries::int16Of(field(rs, "Ymap"));
                // The sign carries visibility: Ymap 40 is stored as 40, or as -40 when the row is
                // hidden.
                map.Planqadr = doc::typHidden(raw) ? -ymap : ymap;
                mdi.mnuRasterAktiv->Tag = QStringLiteral("1");
            }
        });
        if (!ok)
            return;
        bool moved = false;
        if (!step([&] {
                rs.MoveNext();
                moved = true;
            }))
            return;
        // A failed move that the user passed over leaves the same row current; without this exit
        // the loop could read it endlessly.
        if (!moved)
            break;
    }

    if (marked > 0 && !step([] { mainwindow::Set_MarkButtons(true); }))
        return;
    step([] { gridsquares::Set_RasterMenus(); });
}

// Clears the scale flag before reading, because the reading only ever sets it; otherwise a removed
// scale bar would still count.
void Reread_Massstab()
{
    if (!::Map.loaded() || !::Tbl.loaded())
        return;
    ::Map->Masstab = false;
    Read_Massstab();
}

}  // namespace doc
