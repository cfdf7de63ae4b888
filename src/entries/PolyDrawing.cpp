// Starting a line, area or north arrow, entering the vertices of a line or
// area and finishing it. The point table of the entry being drawn is named
// by strNeueTabelle; its MapData row carries "Entwurf" in Eintrag until the
// drawing is finished.
#include "entries/LinesAreas.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "entries/Activation.h"
#include "entries/DeleteEntry.h"
#include "entries/EntryAttributes.h"
#include "entries/FontCode.h"
#include "entries/FrameCode.h"
#include "entries/LineAreaWindows.h"
#include "entries/Palette.h"
#include "entries/PropertyWindows.h"
#include "mainwindow/AreaTemplate.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/EntryRegions.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mapview/Redraw.h"
#include "mapview/Zoom.h"
#include "platform/dao/Database.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MousePointer.h"
#include "table/Tbl.h"

#include <QRegularExpression>
#include <QSet>

#include <array>
#include <cmath>
#include <cstdlib>

namespace entries {

namespace {

const QString kDraft = QStringLiteral("Entwurf");

// The window point of the last vertex received; a repeated click there adds
// nothing.
int lastX = 0;
int lastY = 0;

// "Linie" or "Flaeche" followed by digits only: the tables the numbering
// looks at. Anything else (a user's "Linienarten") is left alone.
bool numberedTable(const QString& name, QString& digits)
{
    static const QRegularExpression pattern(QStringLiteral("^(?:Linie|Flaeche)([0-9]+)$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return false;
    digits = m.captured(1);
    return true;
}

QString bracketed(const QString& table)
{
    return QLatin1Char('[') + table + QLatin1Char(']');
}

// The number of rows of a point table (3078 when it is missing).
int rowCount(const QString& table)
{
    dao::Recordset rs =
        doc::dbMap.OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM ") + bracketed(table), dao::dbOpenSnapshot);
    return rs.Fields(0).Value().toInt();
}

// The point tables that some MapData row names (inactive rows, line-end
// suffixes and a figure's parts included), by the rule of pointTableNamed,
// and the names entries are assigned to: a new line or area under such a
// name would take over the entries assigned to one deleted before.
QSet<QString> namedTables()
{
    QSet<QString> names;
    dao::Recordset rs = doc::dbMap.OpenRecordset(QStringLiteral("SELECT ID FROM MapData"), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant id = rs.Fields(0).Value();
        if (id.isNull())
            continue;
        const QString text = id.toString();
        names.insert(namedPointTable(text));
        if (const QString target = assignmentTarget(text); !target.isEmpty())
            names.insert(target);
    }
    return names;
}

// A table that no row names and that holds fewer than two rows is left
// over from an abandoned drawing; only such a table may be dropped for a
// new entry.
bool reclaimable(const QString& table, const QSet<QString>& named)
{
    return !named.contains(table) && rowCount(table) < 2;
}

bool pointTableInUse(const QString& table)
{
    return doc::dbMap.TableExists(table) && !reclaimable(table, namedTables());
}

void setDirty()
{
    ::Tbl->Tag = QStringLiteral("Dirty");
}

// The error box of the drawing procedures: "Fehler:    " + description,
// titled "Programmfehler  nnnn beim Lesen der Tabelle.".
vb::Steps drawingSteps(int procedure, int extraStyle = 0)
{
    vb::Steps steps(procedure, ui::vbOKCancel + ui::vbExclamation + extraStyle);
    steps.withText([](const vb::VbError& e) { return vb::LoadResString(10) + e.description(); });
    steps.withTitle(vb::errorReportTitle(procedure) + vb::LoadResString(3));
    return steps;
}

// The window point (x, y) in map pixels, or false.
bool toMap(int x, int y, int& mx, int& my)
{
    if (!mapview::Get_MapKoord(x, y))
        return false;
    mx = mapview::nMapX;
    my = mapview::nMapY;
    return true;
}

// The colours a new line, area or north arrow starts with: the colour
// window's choice while it is loaded, else the active entry's.
void takeChosenColours(bool fromColourWindow)
{
    const bool farb = fromColourWindow && ::frmFarb.loaded();
    if (farb)
        nFarbeVG = ::frmFarb->VG;
    if (nFarbeVG == 15) {
        // White lines would vanish on most maps.
        nFarbeVG = 8;
        if (::frmFarb.loaded())
            ::frmFarb->btnVG->setBackColor(arrPalette(8));
    }
    ::Map->surface().setForeColor(arrPalette(nFarbeVG));
    if (farb)
        nFarbeHG = ::frmFarb->HG;
    if (nFarbeHG == nFarbeVG)
        nFarbeHG = short(15 - nFarbeVG);
}

void startLineOrArea(vb::Steps& step, const QString& kind, int mx, int my)
{
    doc::WriteWithoutUndo noUndo;
    forms::Map& m = *::Map;
    forms::frmMDI& mdi = *::frmMDI;
    dao::Recordset& rs = doc::rsMapData;
    QString name = kind;
    if (!Get_PolyNummer(name))
        return;
    strNeueTabelle = name;
    step([&] { mdi.mnuSavePic->setEnabled(true); });
    step([&] { takeChosenColours(true); });
    if (m.DrawBreite < 1)
        m.DrawBreite = 1;
    if (!step([&] {
            rs.AddNew();
            rs.Fields("ID").setValue(strNeueTabelle);
            rs.Fields("Eintrag").setValue(kDraft);
            rs.Fields("VG").setValue(nFarbeVG);
            rs.Fields("HG").setValue(nFarbeHG);
            rs.Fields("RA").setValue(::frmFarb.loaded() ? ::frmFarb->RA : nFarbeRA);
            rs.Fields("Schrift").setValue(QStringLiteral("Arial"));
            rs.Fields("Größe").setValue(-8);
            rs.Fields("Xmap").setValue(mx);
            rs.Fields("Ymap").setValue(my);
            rs.Fields("Xline").setValue(m.DrawBreite);
            rs.Fields("Yline").setValue(1);
            rs.Fields("Typ").setValue(4);
            rs.Update();
        })) {
        vb::ignoreErrors([&] { rs.CancelUpdate(); });
        return;
    }
    step([&] {
        rs.MoveLast();
        m.Lesezeichen = rs.Bookmark();
    });
    setDirty();
    m.Neu = false;
    bool draft = false;
    step([&] { draft = rs.Fields("ID").Value().toString() == strNeueTabelle &&
                       rs.Fields("Eintrag").Value().toString() == kDraft; });
    if (!draft)
        return;
    // The numbering handed out a name whose table is absent or left over;
    // a table that holds vertices or that an entry names is never replaced.
    bool created = false;
    step([&] {
        if (doc::dbMap.TableExists(strNeueTabelle)) {
            if (pointTableInUse(strNeueTabelle))
                throw vb::VbError(3010, QStringLiteral("Die Tabelle '") + strNeueTabelle +
                                            QStringLiteral("' ist bereits vorhanden."));
            doc::dbMap.DeleteTableDef(strNeueTabelle);
        }
        dao::TableDef def;
        def.name = strNeueTabelle;
        def.fields = {dao::FieldDef::make(QStringLiteral("xf"), dao::dbInteger),
                      dao::FieldDef::make(QStringLiteral("yf"), dao::dbInteger)};
        doc::dbMap.CreateTableDef(def);
        created = true;
    });
    if (!created) {
        // Without its table the row could take no vertex: it goes again.
        vb::ignoreErrors([&] {
            rs.setBookmark(m.Lesezeichen);
            rs.Delete();
            rs.MoveLast();
        });
        return;
    }
    mdi.PolyNew = true;
    strPunkttabelle = strNeueTabelle;
}

void placeNorthArrow(vb::Steps& step, int mx, int my)
{
    doc::WriteWithoutUndo noUndo;
    doc::CurrentRowGuard keepCurrentRow;
    forms::Map& m = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    bool found = false;
    if (!step([&] {
            // Only a shown, unmarked arrow is found again.
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                const QVariant typ = rs.Fields("Typ").Value();
                if (!typ.isNull() && typ.toDouble() == 12) {
                    found = true;
                    break;
                }
            }
            if (found) {
                rs.Edit();
            } else {
                rs.MoveLast();
                rs.AddNew();
            }
        }))
        return;
    const int width = m.DrawBreite;
    if (!step([&] {
            rs.Fields("ID").setValue(QStringLiteral("Np"));
            rs.Fields("Eintrag").setValue(QStringLiteral("Nordpfeil"));
            takeChosenColours(false);
            rs.Fields("VG").setValue(0);
            rs.Fields("HG").setValue(nFarbeHG);
            rs.Fields("RA").setValue(composeFrameCode(0, width, nFarbeVG, false));
            rs.Fields("Schrift").setValue(QStringLiteral("Arial"));
            rs.Fields("Größe").setValue(-8);
            rs.Fields("Xmap").setValue(mx);
            rs.Fields("Ymap").setValue(my);
            if (m.DrawBreite < 1)
                m.DrawBreite = 1;
            rs.Fields("Xline").setValue(0);
            rs.Fields("Yline").setValue(0);
            rs.Fields("Typ").setValue(-12);
            rs.Update();
        })) {
        vb::ignoreErrors([&] { rs.CancelUpdate(); });
        return;
    }
    step([&] {
        rs.setBookmark(rs.LastModified());
        m.Lesezeichen = rs.Bookmark();
    });
    setDirty();
    m.Neu = false;
    ::frmMDI->PolyNew = true;
}

// The MapData row of the entry being drawn: its ID is strNeueTabelle and its
// Eintrag still "Entwurf". Normally the last row. Empty when there is none.
QString draftRowBookmark()
{
    dao::Recordset& rs = doc::rsMapData;
    for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious()) {
        if (rs.Fields("ID").Value().toString().trimmed() != strNeueTabelle)
            continue;
        if (rs.Fields("Eintrag").Value().toString() != kDraft)
            return {};
        return rs.Bookmark();
    }
    return {};
}

void addVertex(int x, int y)
{
    doc::WriteWithoutUndo noUndo;
    forms::Map& m = *::Map;
    const QString table = strNeueTabelle;
    if (!isPointTableName(table))
        throw vb::VbError(3078, QStringLiteral("Die Tabelle '") + table + QStringLiteral("' wurde nicht gefunden."));
    nFigDrawState = rowCount(table);
    gdi::Surface& s = m.surface();
    s.setForeColor(arrPalette(nFarbeVG));
    const bool first = nFigDrawState < 1;
    if (first) {
        s.PSet(x, y);
        s.Circle(x, y, 3);
        m.update();
    }
    if (first || x != lastX || y != lastY) {
        int mx = 0, my = 0;
        // A point outside the stored range is not stored.
        if (toMap(x, y, mx, my)) {
            doc::dbMap.Execute(QStringLiteral("INSERT INTO %1 (xf, yf) VALUES (%2, %3)")
                                   .arg(bracketed(table))
                                   .arg(mx)
                                   .arg(my));
            setDirty();
        }
    }
    lastX = x;
    lastY = y;
    if (arrBezier.size() < 2)
        arrBezier.resize(11);
    arrBezier[1] = QPoint(x, y);
    nFigDrawState = rowCount(table);
}

QPoint computeLabelPosition()
{
    dao::Recordset pts = doc::dbMap.OpenRecordset(strNeueTabelle, dao::dbOpenTable);
    nPunkte = 0;
    qint64 sumX = 0, sumY = 0;
    for (; !pts.Eof(); pts.MoveNext()) {
        const int xf = pts.Fields("xf").Value().toInt();
        if (xf < -15000)
            break;
        ++nPunkte;
        sumX += xf;
        sumY += pts.Fields("yf").Value().toInt();
    }
    pts.Close();
    gdi::Surface& s = ::Map->surface();
    s.setFontSize(12);
    if (nPunkte == 0)
        return {};
    const double x = double(sumX) / nPunkte - s.TextWidth(strNeueTabelle) / 2;
    const double y = double(sumY) / nPunkte - s.TextHeight(strNeueTabelle) / 2;
    return {vb::CLng(x), vb::CLng(y)};
}

// The look of the finished entry: the colour window's while it is shown,
// else that of the nearest earlier line, area or figure.
void takeStyle(const QString& kindMark, const QString& rowBookmark)
{
    strSchrift = QStringLiteral("Arial");
    nSchriftGroesse = 12;
    nVG = 0;
    nHG = 15;
    nRA = 214;
    if (::frmMDI->Farbfrm() && ::frmFarb.loaded() && ::frmFarb->isVisible()) {
        forms::frmFarb& f = *::frmFarb;
        for (int i = 0; i < 16; ++i) {
            const gdi::VbColor c = f.fieldColour(i);
            if (f.btnVG->BackColor() == c)
                nVG = short(i);
            if (f.btnHG->BackColor() == c)
                nHG = short(i);
            if (f.btnRA->BackColor() == c)
                nRA = short(i);
        }
        if (nVG == nHG) {
            nHG = short(15 - nHG);
            f.btnHG->setBackColor(arrPalette(nHG));
        }
        return;
    }
    dao::Recordset& rs = doc::rsMapData;
    rs.setBookmark(rowBookmark);
    for (rs.MovePrevious(); !rs.Bof(); rs.MovePrevious()) {
        const QVariant typValue = rs.Fields("Typ").Value();
        if (typValue.isNull())
            continue;
        const double typ = typValue.toDouble();
        if (typ == 4 || typ == 40) {
            strSchrift = rs.Fields("Schrift").Value().toString();
            nSchriftGroesse = short(rs.Fields("Größe").Value().toInt());
            ::Map->DrawBreite = rs.Fields("Xline").Value().toInt();
            nVG = short(rs.Fields("VG").Value().toInt());
            nHG = short(rs.Fields("HG").Value().toInt());
            nRA = short(rs.Fields("RA").Value().toInt());
            if (rs.Fields("ID").Value().toString().contains(kindMark))
                nLinienStil = rs.Fields("Yline").Value().toInt();
            break;
        }
        const int t = int(typ);
        if (typ == t && ((t >= 20 && t <= 23) || (t >= 120 && t <= 123))) {
            nVG = short(rs.Fields("VG").Value().toInt());
            nHG = short(rs.Fields("HG").Value().toInt());
            Decode_RA(short(rs.Fields("RA").Value().toInt()));
            nLinienStil = int(vb::Val(rs.Fields("Schrift").Value().toString().mid(1)));
            break;
        }
    }
}

void finishEntry(vb::Steps& step, int x, int y)
{
    doc::WriteWithoutUndo noUndo;
    forms::frmMDI& mdi = *::frmMDI;
    forms::Map& m = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    const int kind = mdi.PolyDraw;
    // Only the row of the line or area being drawn is finished; while the
    // north arrow is placed, or after the row was finished, nothing changes.
    if (kind != 1 && kind != 2)
        return;
    QString bookmark;
    step([&] { bookmark = draftRowBookmark(); });
    if (bookmark.isEmpty())
        return;
    int count = 0;
    if (!vb::ignoreErrors([&] { count = rowCount(strNeueTabelle); }))
        return;
    nFigDrawState = count;
    const bool line = kind == 1;
    const int least = line ? 2 : 3;
    if (count < least && x > 0) {
        if (!step([&] { addVertex(x, y); }))
            return;
        count = nFigDrawState;
    }
    if (count < least) {
        vb::MsgBox(vb::LoadResString(line ? 374 : 376), ui::vbOKOnly + ui::vbExclamation,
                   vb::LoadResString(line ? 375 : 377));
        m.Lesezeichen = bookmark;
        vb::ignoreErrors([&] { rs.setBookmark(bookmark); });
        Delete_Eintrag();
        return;
    }
    step([&] {
        if (line)
            mainwindow::Set_LinieMenus(true);
        else
            mainwindow::Set_FlaecheMenus(true);
    });
    QPoint label;
    if (!step([&] { label = computeLabelPosition(); }))
        return;
    if (!step([&] { rs.setBookmark(bookmark); }))
        return;
    if (!line)
        vb::ignoreErrors([] { mainwindow::Get_FlTemplate(); });
    if (!step([&] { takeStyle(line ? QStringLiteral("Lin") : QStringLiteral("Fl"), bookmark); }))
        return;
    if (!step([&] {
            rs.setBookmark(bookmark);
            rs.Edit();
            rs.Fields("ID").setValue(strNeueTabelle);
            rs.Fields("Eintrag").setValue(strNeueTabelle);
            rs.Fields("Schrift").setValue(strSchrift);
            rs.Fields("Größe").setValue(-std::abs(int(nSchriftGroesse)));
            rs.Fields("Xmap").setValue(label.x());
            rs.Fields("Ymap").setValue(label.y());
            rs.Fields("VG").setValue(nVG);
            rs.Fields("HG").setValue(nHG);
            rs.Fields("RA").setValue(nRA);
            rs.Fields("Xline").setValue(m.DrawBreite);
            rs.Fields("Yline").setValue(nLinienStil);
            rs.Update();
            rs.setBookmark(bookmark);
            m.Lesezeichen = bookmark;
        })) {
        vb::ignoreErrors([&] { rs.CancelUpdate(); });
        return;
    }
    setDirty();
    ui::setMousePointer(&m, ui::vbDefault);
    mdi.PolyNew = false;
    if (line) {
        step([] { mapview::Redraw_Map(); });
        step([&] {
            rs.setBookmark(bookmark);
            Activate_Rect();
        });
    } else {
        step([] { mainwindow::Set_Toolbar(true, 2); });
        step([&] {
            rs.setBookmark(bookmark);
            Draw_Poly(true, 3);
        });
    }
    End_PolyDrawing();
}

}  // namespace

bool Get_PolyNummer(QString& kind)
{
    QString current;
    try {
        const QSet<QString> named = namedTables();
        // Numbers 0 to 1000; 1000 is never flagged, so a free one is found.
        std::array<bool, 1001> inUse{};
        struct Left {
            QString name;
            int number;
        };
        std::vector<Left> leftOver;
        for (const dao::TableDef& def : doc::dbMap.TableDefs()) {
            current = def.name;
            QString digits;
            if (!numberedTable(def.name, digits))
                continue;
            bool ok = false;
            const qlonglong n = digits.toLongLong(&ok);
            if (!ok || n > 32767)
                throw vb::makeError(vb::err::Overflow);
            if (reclaimable(def.name, named))
                leftOver.push_back({def.name, int(n)});
            else if (n < 1000)
                inUse[size_t(n)] = true;
        }
        current.clear();
        // A number a row or an assignment still names is taken, with its
        // table or without it.
        for (const QString& name : named) {
            QString digits;
            if (!numberedTable(name, digits))
                continue;
            bool ok = false;
            const qlonglong n = digits.toLongLong(&ok);
            if (ok && n < 1000)
                inUse[size_t(n)] = true;
        }
        int result = -1;
        // A left-over table gives its number back, unless the table of the
        // other kind with that number still holds an entry.
        for (const Left& t : leftOver) {
            if (t.number < 1 || (t.number < 1000 && inUse[size_t(t.number)]))
                continue;
            current = t.name;
            doc::dbMap.DeleteTableDef(t.name);
            result = t.number;
            break;
        }
        if (result < 0)
            for (result = 1; inUse[size_t(result)]; ++result) {
            }
        if (result >= 1000) {
            vb::MsgBox(QStringLiteral("maximale Zahl der Polygone = 1000!"),
                       ui::vbOKCancel + ui::vbExclamation + ui::vbDefaultButton2, vb::LoadResString(10));
            return false;
        }
        kind += QString::number(result);
        return true;
    } catch (const vb::VbError& e) {
        const QChar cr(13);
        vb::MsgBox(e.description() + cr + QStringLiteral("Falscher Id-Tabellen-Name") + cr + current + cr + kind,
                   ui::vbOKCancel + ui::vbExclamation + ui::vbDefaultButton2, vb::LoadResString(10));
        return false;
    }
}

void Poly_Neu()
{
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    vb::ignoreErrors([] { mapview::Delete_Regions(); });
    vb::Steps step = drawingSteps(2094, ui::vbDefaultButton2);
    step([] {
        if (::frmFlKord.loaded())
            ::frmFlKord->Repos = false;
    });
    m.Neu = false;
    step([] { doc::strMdbPath = doc::Get_MdbName(); });
    const int kind = ::frmMDI->PolyDraw;
    if (kind != 1 && kind != 2 && kind != 12)
        return;
    // One conversion for every stored point; a click it refuses starts
    // nothing.
    int mx = 0, my = 0;
    if (!toMap(m.XCross, m.YCross, mx, my))
        return;
    // The new entry becomes the active one.
    mapview::leaveActiveEntry(m);
    if (kind == 12)
        placeNorthArrow(step, mx, my);
    else
        startLineOrArea(step, kind == 1 ? QStringLiteral("Linie") : QStringLiteral("Flaeche"), mx, my);
}

void Poly_Eingabe(int nShift, int& x, int& y)
{
    if (strNeueTabelle.isEmpty() || !::Map.loaded())
        return;
    if (End_DrawingWithoutTable())
        return;
    vb::ignoreErrors([] { rsPunkte.Close(); });
    rsPunkte = {};
    forms::frmMDI& mdi = *::frmMDI;
    vb::Steps step = drawingSteps(2096);
    ::Map->Neu = false;
    if (nShift == 2) {
        QPoint label;
        if (step([&] { label = computeLabelPosition(); })) {
            x = label.x();
            y = label.y();
        }
        return;
    }
    if (mdi.PolyDraw < 0) {
        if (strNeueTabelle.contains(QLatin1String("Linie")))
            mdi.PolyDraw = 1;
        else if (strNeueTabelle.contains(QLatin1String("Flaeche")))
            mdi.PolyDraw = 2;
        if (mdi.PolyDraw < 0) {
            vb::MsgBox(vb::LoadResString(10), ui::vbOKCancel + ui::vbExclamation,
                       vb::errorReportTitle(2095) + vb::LoadResString(3));
            return;
        }
    }
    if (nShift == 0 || nShift == 3) {
        if (mdi.PolyDraw == 1 || mdi.PolyDraw == 2)
            step([&] { addVertex(x, y); });
        return;
    }
    if (nShift != 1)
        return;
    vb::ignoreErrors([] {
        if (::frmFlKord.loaded())
            ::frmFlKord.unload();
    });
    finishEntry(step, x, y);
}

bool End_DrawingWithoutTable()
{
    // Only a line or area past its first press has an entry of its own:
    // before, and for the north arrow, the name is an earlier entry's.
    const forms::frmMDI& mdi = *::frmMDI;
    if ((mdi.PolyDraw != 1 && mdi.PolyDraw != 2) || !mdi.PolyNew || !isPointTableName(strNeueTabelle))
        return false;
    bool gone = false;
    vb::ignoreErrors([&] { gone = !doc::dbMap.TableExists(strNeueTabelle); });
    if (!gone)
        return false;
    End_PolyDrawing();
    strNeueTabelle.clear();
    return true;
}

void End_PolyDrawing()
{
    if (::frmFigurDraw.loaded()) {
        ::frmFigurDraw->Tag = QStringLiteral("-1");
        ::frmFigurDraw->closeWindow();
    }
    forms::frmFigurDraw::endDrawingState();
    vb::ignoreErrors([] { rsPunkte.Close(); });
    rsPunkte = {};
}

}  // namespace entries
