/*
 * Carries one set of area attributes between a map row, the settings file and the shared drawing
 * variables. Saving goes from the current row of rsMapData through an AreaTemplate into an "FL:"
 * line. Applying runs the other way in two stages: Get_FlTemplate parses the line into the shared
 * variables, then Set_FlTemplate writes those variables into the row, so the order of the two
 * matters. Both menu commands first check that the current row is an area.
 */
#include "mainwindow/AreaTemplate.h"

#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/LinesAreas.h"
#include "mainwindow/Settings.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "table/Tbl.h"

namespace mainwindow {

namespace {

// The blank holds the place of the sign: 3 becomes " 3" and -3 stays "-3".
QString number(int v)
{
    return v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v);
}

// The fields of a line as a comma-separated read gives them: a field ends at
// a comma, a quoted one at its closing mark; each trimmed.
QStringList fieldsOf(const QString& line)
{
    // Quotation marks only toggle the state and are dropped, so a comma between them belongs to
    // the field: a,"b,c" gives the two fields a and b,c. The last field has no comma behind it and
    // is added after the loop, so an empty line gives one empty field.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (c == u',' && !quoted) {
            fields << field.trimmed();
            field.clear();
            continue;
        }
        field += c;
    }
    fields << field.trimmed();
    return fields;
}

// The value after a sub-key up to the next "|"; the default when either is
// missing.
void take(const QString& field, const QString& key, int& value)
{
    const qsizetype at = field.indexOf(key);
    if (at < 0)
        return;
    const qsizetype start = at + key.size();
    const qsizetype end = field.indexOf(u'|', start);
    if (end < 0)
        return;
    // The conversion runs before the assignment, so a value that fails to convert leaves the
    // default in place.
    vb::ignoreErrors([&] { value = vb::CInt(vb::Val(field.mid(start, end - start))); });
}

bool isAreaRow()
{
    // Reading may fail, for example without a current row; the caller catches that and treats the
    // row as no area.
    dao::Recordset& rs = doc::rsMapData;
    const QVariant typ = rs.Fields("Typ").Value();
    const QVariant id = rs.Fields("ID").Value();
    if (typ.isNull() || id.isNull())
        return false;
    const double t = typ.toDouble();
    return (t == 4 || t == 40) && id.toString().contains(QLatin1String("Flaeche"));
}

}  // namespace

QString areaTemplateLine(const AreaTemplate& t)
{
    return QStringLiteral("FL: |VG=") + number(t.vg) + QStringLiteral("|HG=") + number(t.hg) +
           QStringLiteral("|RA=") + number(t.ra) + QStringLiteral("|TX=") + number(t.tx) +
           QStringLiteral("|SB=") + number(t.sb) + QLatin1Char('|');
}

AreaTemplate parseAreaTemplate(const QStringList& lines)
{
    AreaTemplate t;
    for (const QString& line : lines) {
        // The field's position in the line does not matter, and the search ends with the first
        // match; later "FL:" fields are ignored.
        for (const QString& field : fieldsOf(line)) {
            if (!field.startsWith(QLatin1String("FL:")))
                continue;
            take(field, QStringLiteral("VG="), t.vg);
            take(field, QStringLiteral("HG="), t.hg);
            take(field, QStringLiteral("RA="), t.ra);
            take(field, QStringLiteral("TX="), t.tx);
            take(field, QStringLiteral("SB="), t.sb);
            return t;
        }
    }
    return t;
}

bool Check_FlaecheAktiv()
{
    bool area = false;
    vb::ignoreErrors([&] { area = isAreaRow(); });
    if (!area)
        vb::MsgBox(vb::LoadResString(612) + vb::LoadResString(1430), ui::vbOKOnly + ui::vbInformation,
                   vb::LoadResString(10));
    return area;
}

void Get_FlTemplate()
{
    if (!Check_FlaecheAktiv())
        return;
    // If the file cannot be read, t keeps its defaults and these are still handed on: 0, 15, 13,
    // -3 and 2.
    AreaTemplate t;
    vb::ignoreErrors([&] { t = parseAreaTemplate(vb::readTextLines(iniPath())); });
    entries::nVG = short(t.vg);
    entries::nHG = short(t.hg);
    entries::nRA = short(t.ra);
    entries::nLinienStil = t.tx;
    if (::Map.loaded())
        ::Map->DrawBreite = t.sb;
}

void Set_FlTemplate()
{
    doc::WriteWithoutUndo noUndo;
    dao::Recordset& rs = doc::rsMapData;
    // A failure in one of these steps ends the block, so the row takes either all the values or
    // none.
    const bool written = vb::ignoreErrors([&] {
        rs.Edit();
        rs.Fields("Eintrag").setValue(rs.Fields("ID").Value());
        rs.Fields("VG").setValue(entries::nVG);
        rs.Fields("HG").setValue(entries::nHG);
        rs.Fields("RA").setValue(entries::nRA);
        // Without a loaded map window the width is 2, the same as the template's default.
        rs.Fields("Xline").setValue(::Map.loaded() ? ::Map->DrawBreite : 2);
        rs.Fields("Yline").setValue(entries::nLinienStil);
        rs.Update();
    });
    if (!written) {
        // Drops the edit that may still be open, and returns before the table is marked as
        // changed.
        vb::ignoreErrors([&] { rs.CancelUpdate(); });
        return;
    }
    // Saving must see the change even when no redraw rewrites the texture.
    vb::ignoreErrors([] { ::Tbl->Tag = QStringLiteral("Dirty"); });
}

void mnuFlTemplateSave_Click()
{
    if (!Check_FlaecheAktiv())
        return;
    AreaTemplate t;
    const bool read = vb::ignoreErrors([&] {
        // The pattern comes from Yline and the width from Xline, mirroring Set_FlTemplate. A Null
        // column reads as 0, not as the template's default.
        dao::Recordset& rs = doc::rsMapData;
        t.vg = rs.Fields("VG").Value().toInt();
        t.hg = rs.Fields("HG").Value().toInt();
        t.ra = rs.Fields("RA").Value().toInt();
        t.tx = rs.Fields("Yline").Value().toInt();
        t.sb = rs.Fields("Xline").Value().toInt();
    });
    // The command for applying is enabled only once a line has been stored.
    if (!read || !Set_Ini(areaTemplateLine(t)))
        return;
    vb::ignoreErrors([] { ::frmMDI->mnuFlTemplateGet->setEnabled(true); });
}

void mnuFlTemplateGet_Click()
{
    if (!Check_FlaecheAktiv())
        return;
    // Each step has its own error scope, so a failure in one does not keep the next from running.
    vb::ignoreErrors([] { Get_FlTemplate(); });
    vb::ignoreErrors([] { Set_FlTemplate(); });
    vb::ignoreErrors([] { entries::Draw_Poly(true, 3); });
}

}  // namespace mainwindow
