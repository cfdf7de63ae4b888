// The overlay import: every object of a Top50 ASCII overlay becomes an entry
// of the open map. Texts and figures are composed in memory and written when
// their object ends; lines and areas are started by the line editor and get
// their vertices as they are read. The GPS window lists texts and figures.
#include "exchange/OverlayFiles.h"

#include "coordinates/GeoPosition.h"
#include "coordinates/GridValues.h"
#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/LinesAreas.h"
#include "exchange/GpsList.h"
#include "exchange/GpsReading.h"
#include "exchange/OverlayFile.h"
#include "exchange/frmGPS.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Figures.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>

#include <cmath>
#include <map>

namespace exchange {

int overlayColour(int col)
{
    switch (col) {
    case 1:
        return 12;
    case 2:
        return 10;
    case 3:
        return 9;
    case 4:
        return 14;
    case 6:
        return 15;
    default:
        return 0;
    }
}

QString overlayFill(int area)
{
    static const char* const codes[] = {"F-1", "F 8", "F-3", "F-4", "F-5", "F-6", "F-7", "F-2"};
    if (area < 1 || area > 8)
        return {};
    return QLatin1String(codes[area - 1]);
}

QString overlayFont(int font)
{
    switch (font) {
    case 1:
        return QStringLiteral("Arial");
    case 2:
        return QStringLiteral("Symbol");
    case 3:
        return QStringLiteral("Courier");
    default:
        return {};
    }
}

QString overlayListLine(const QString& id, const QString& eintrag, double lon, double lat, int px, int py)
{
    QString line(60, QLatin1Char(' '));
    auto put = [&line](int column, const QString& field) {
        const int at = column - 1;
        const int n = std::min<int>(int(field.size()), 60 - at);
        if (n > 0)
            line.replace(at, n, field.left(n));
    };
    put(1, id);
    put(10, eintrag);
    put(21, vb::Format(lon, QStringLiteral("  0.000000")));
    put(32, vb::Format(lat, QStringLiteral("  0.000000")));
    put(44, vb::Format((long long)px, QStringLiteral("    0")));
    put(52, vb::Format((long long)py, QStringLiteral("    0")));
    return line;
}

bool overlayGridReady(bool tell)
{
    const int grid = ::Map.loaded() ? int(::Map->Grid) : 0;
    if (grid == 18)
        return true;
    if (tell)
        vb::MsgBox(vb::LoadResString(1102), ui::vbOKOnly + ui::vbExclamation,
                   vb::LoadResString(10) + QStringLiteral("OVL-Datei importieren"));
    return false;
}

}  // namespace exchange

namespace forms {

namespace {

using vb::CR;
const QString kUndoHint = QStringLiteral("Importierte Einträge löschen: Menü Einträge-Rückgängig");

// The import ends at once (Cancel in the failure box, or the dialog's cancel).
struct ImportEnded {};

enum class Kind { Text, Poly, Rectangle, Ellipse, None };

// The row of a text or figure, written when its object ends.
struct PendingRow {
    bool open = false;
    std::map<QString, QVariant> fields;
    void set(const char* name, const QVariant& v) { fields[QString::fromUtf8(name)] = v; }
    QString text(const char* name) const
    {
        const auto it = fields.find(QString::fromUtf8(name));
        return it == fields.end() ? QString() : it->second.toString();
    }
};

class OverlayImport {
public:
    explicit OverlayImport(frmGPS& gps) : gps_(gps) {}

    void run();
    int linesWritten() const { return lines_; }
    bool written() const { return written_; }
    // The objects left out, each with its file line and the reason.
    const QStringList& refused() const { return refused_; }

private:
    // Runs one step; a failure asks OK (skip the step) or Cancel (end).
    template <class Fn>
    void step(Fn&& fn)
    {
        try {
            fn();
        } catch (const vb::VbError& e) {
            if (e.number() == 3020)
                return;
            if (e.number() == 32755)
                throw ImportEnded{};
            vb::nMsgAnswer = vb::MsgBox(vb::LoadResString(10) + CR + e.description() + CR + where() + CR,
                                        ui::vbOKCancel + ui::vbExclamation,
                                        vb::LoadResString(10) + QStringLiteral("OVL-Datei importieren"));
            if (vb::nMsgAnswer == ui::vbCancel)
                throw ImportEnded{};
        }
    }

    // The file and the line being read, for the failure box.
    QString where() const
    {
        return QStringLiteral("Datei ") + exchange::strImportFile + QStringLiteral(", Zeile ")
               + QString::number(fileLine_);
    }
    // Leaves the object being read out: nothing of it is written or listed.
    void refuse(const QString& reason);
    bool readPosition(const exchange::OverlayLine& x, const exchange::OverlayLine& y, double& lon, double& lat);

    void typ(int value);
    void startFigure(Kind kind);
    void col(int value);
    void area(int value);
    void size(int value);
    void position(float lon, float lat);
    void listObject();
    void endObject();
    void commitRow();
    void finishPoly();
    void placeBox();
    // The line's or area's own row takes a field (written when it is finished).
    void setField(const char* name, const QVariant& v)
    {
        if (kind_ == Kind::Poly && !polyBookmark_.isEmpty())
            poly_.set(name, v);
        else if (row_.open)
            row_.set(name, v);
        else
            throw vb::VbError(3020, QStringLiteral("Update oder CancelUpdate ohne AddNew oder Edit."));
    }

    frmGPS& gps_;
    Kind kind_ = Kind::Text;
    int colour_ = 0;
    int sizeResult_ = 0;
    QString fill_;
    QString font_;
    QString lineId_;
    QString polyBookmark_;
    PendingRow row_;
    PendingRow poly_;
    std::int16_t px_ = 0, py_ = 0;
    float width_ = 0, height_ = 0;
    // The last position of the figure being built, for its box at its end.
    bool figurePlaced_ = false;
    float figLon_ = 0, figLat_ = 0;
    // The position a text or figure is listed with once its row is written.
    bool listed_ = false;
    double listLon_ = 0, listLat_ = 0;
    std::int16_t listX_ = 0, listY_ = 0;
    int fileLine_ = 0;
    QString section_;  // the object's "[Symbol …" line
    bool polyRefused_ = false;
    QStringList refused_;
    int lines_ = 0;
    bool written_ = false;
};

void OverlayImport::refuse(const QString& reason)
{
    const QString object = section_.isEmpty() ? QString() : QStringLiteral(" (") + section_ + QLatin1Char(')');
    refused_ << QStringLiteral("Zeile ") + QString::number(fileLine_) + object + QStringLiteral(": ") + reason;
    row_ = {};
    figurePlaced_ = false;
    listed_ = false;
    if (kind_ == Kind::Poly)
        polyRefused_ = true;
    else
        kind_ = Kind::None;
}

bool OverlayImport::readPosition(const exchange::OverlayLine& x, const exchange::OverlayLine& y, double& lon,
                                 double& lat)
{
    for (const exchange::OverlayLine* l : {&x, &y}) {
        double& value = l == &x ? lon : lat;
        if (!exchange::overlayCoordinate(l->value, value)) {
            fileLine_ = l->fileLine;
            refuse(QStringLiteral("Die Koordinate \"") + l->value.trimmed() + QStringLiteral("\" ist keine Zahl."));
            return false;
        }
    }
    return true;
}

void OverlayImport::commitRow()
{
    if (!row_.open)
        return;
    placeBox();
    PendingRow row = std::move(row_);
    row_ = {};
    // A figure's row names its point table, which holds its hatch: made
    // first, with the end mark alone, which asks the figure's next refresh
    // to lay the hatch.
    const int typ = row.text("Typ").toInt();
    const QString figure = (typ == 20 || typ == 22) ? row.text("ID") : QString();
    // A failure on the way leaves neither the table nor the row.
    const auto dropTable = [&figure] {
        if (!figure.isEmpty())
            vb::ignoreErrors([&] { doc::dbMap.DeleteTableDef(figure); });
    };
    dao::Recordset& rs = doc::rsMapData;
    try {
        if (!figure.isEmpty()) {
            mapview::createPointTable(figure);
            dao::Recordset points = doc::dbMap.OpenRecordset(figure, dao::dbOpenTable);
            points.AddNew();
            points.Fields("xf").setValue(-16000);
            points.Fields("yf").setValue(-1);
            points.Update();
            points.Close();
        }
        rs.MoveLast();
        rs.AddNew();
        for (const auto& [name, value] : row.fields)
            rs.Fields(name).setValue(value);
        rs.Update();
    } catch (const vb::VbError&) {
        vb::ignoreErrors([&] { rs.CancelUpdate(); });
        dropTable();
        listed_ = false;
        throw;
    }
    written_ = true;
    // Listed and counted as written: one line per entry, at its last position.
    if (listed_) {
        listed_ = false;
        row_ = std::move(row);
        listObject();
        row_ = {};
    }
}

// A figure's box comes from the Width and Height read by its end: gpsbabel
// writes them after the position, which the box must still use.
void OverlayImport::placeBox()
{
    if (!figurePlaced_)
        return;
    figurePlaced_ = false;
    float lon = figLon_, lat = figLat_, fx = 0, fy = 0;
    coordinates::Grad_To_Pixel(lon, lat, fx, fy);
    float lon2 = figLon_ + width_ / 20000.0f, lat2 = figLat_ + height_ / 20000.0f, rx = 0, ry = 0;
    coordinates::Grad_To_Pixel(lon2, lat2, rx, ry);
    const std::int16_t px = vb::CInt(double(fx)), py = vb::CInt(double(fy));
    const long w = vb::CLng(std::fabs(double(vb::CInt(double(rx))) - px));
    const long h = vb::CLng(std::fabs(double(vb::CInt(double(ry))) - py));
    row_.set("Xmap", vb::CInt(double(px) - double(w) / 2));
    row_.set("Ymap", vb::CInt(double(py) - double(h) / 2));
    row_.set("Xline", vb::CInt(double(w)));
    row_.set("Yline", vb::CInt(double(h)));
}

void OverlayImport::finishPoly()
{
    if (kind_ != Kind::Poly)
        return;
    kind_ = Kind::Text;
    if (polyBookmark_.isEmpty())
        return;
    const QString bookmark = polyBookmark_;
    polyBookmark_.clear();
    PendingRow fields = std::move(poly_);
    poly_ = {};
    if (polyRefused_) {
        // The line editor has written its row and point table: both go again.
        polyRefused_ = false;
        ::frmMDI->PolyDraw = -1;
        ::frmMDI->PolyNew = false;
        vb::ignoreErrors([] { entries::rsPunkte.Close(); });
        vb::ignoreErrors([&] {
            dao::Recordset& rs = doc::rsMapData;
            rs.setBookmark(bookmark);
            rs.Delete();
        });
        vb::ignoreErrors([this] { doc::dbMap.DeleteTableDef(lineId_); });
        return;
    }
    int x = px_, y = py_;
    vb::ignoreErrors([&] { entries::Poly_Eingabe(2, x, y); });
    ::frmMDI->PolyDraw = -1;
    ::frmMDI->PolyNew = false;  // the line editor has nothing under way any more
    vb::ignoreErrors([&] {
        dao::Recordset& rs = doc::rsMapData;
        rs.setBookmark(bookmark);
        rs.Edit();
        for (const auto& [name, value] : fields.fields)
            rs.Fields(name).setValue(value);
        rs.Fields("Eintrag").setValue(lineId_);
        rs.Fields("Xmap").setValue(x);
        rs.Fields("Ymap").setValue(y);
        rs.Update();
    });
    ++lines_;
    written_ = true;
}

void OverlayImport::endObject()
{
    step([&] { commitRow(); });
    finishPoly();
}

void OverlayImport::typ(int value)
{
    switch (value) {
    case 2:
        endObject();
        kind_ = Kind::Text;
        row_ = {};
        row_.open = true;
        row_.set("ID", QStringLiteral("Text"));
        row_.set("Typ", 0);
        break;
    case 3:
    case 4: {
        endObject();
        kind_ = Kind::None;
        forms::frmMDI& mdi = *::frmMDI;
        mdi.PolyDraw = value == 3 ? 1 : 2;
        mdi.PolyNew = false;
        const QString before = entries::strNeueTabelle;
        step([] { entries::Poly_Neu(); });
        // A line the editor did not start leaves no trace.
        if (!mdi.PolyNew || entries::strNeueTabelle == before) {
            mdi.PolyDraw = -1;
            return;
        }
        kind_ = Kind::Poly;
        lineId_ = entries::strNeueTabelle;
        polyBookmark_ = ::Map->Lesezeichen;
        poly_ = {};
        poly_.set("Typ", 4);
        step([&] { entries::rsPunkte = doc::dbMap.OpenRecordset(lineId_, dao::dbOpenTable); });
        break;
    }
    case 5:
        startFigure(Kind::Rectangle);
        break;
    case 6:
        startFigure(Kind::Ellipse);
        break;
    default:
        // Objects of other kinds leave no trace: their values and positions are passed over.
        endObject();
        kind_ = Kind::None;
        break;
    }
}

void OverlayImport::startFigure(Kind kind)
{
    endObject();
    kind_ = Kind::None;
    QString name;
    step([&] { name = mapview::Get_FigurName(); });
    if (name.isEmpty())
        return;
    kind_ = kind;
    row_ = {};
    row_.open = true;
    row_.set("ID", name);
    row_.set("Eintrag", kind == Kind::Rectangle ? QStringLiteral("Rechteck") : QStringLiteral("Ellipse"));
    row_.set("Schrift", QStringLiteral("F 1"));
    row_.set("VG", entries::nVG);
    row_.set("HG", entries::nHG);
    row_.set("RA", entries::nRA);
    row_.set("Typ", kind == Kind::Rectangle ? 20 : 22);
}

void OverlayImport::col(int value)
{
    if (kind_ == Kind::None)
        return;
    colour_ = exchange::overlayColour(value);
    step([&] { setField("VG", colour_); });
    step([&] { setField("HG", 15); });
    step([&] { setField("RA", kind_ == Kind::Text ? -colour_ : colour_); });
}

void OverlayImport::area(int value)
{
    // An open line never takes a fill.
    if (kind_ == Kind::Text || kind_ == Kind::None || ::frmMDI->PolyDraw == 1)
        return;
    const QString code = exchange::overlayFill(value);
    if (!code.isEmpty())
        fill_ = code;
    if (kind_ == Kind::Poly) {
        step([&] { setField("Yline", int(vb::Val(fill_.right(2)))); });
        return;
    }
    step([&] { setField("Schrift", fill_); });
    if (fill_ == u"F-1")
        step([&] { setField("RA", sizeResult_); });
}

void OverlayImport::size(int s)
{
    const int c = colour_;
    switch (kind_) {
    case Kind::None:
        return;
    case Kind::Text: {
        static const int sizes[] = {8, 12, 15, 30};
        sizeResult_ = s >= 1 && s <= 4 ? sizes[s - 1] : 10;
        step([&] { setField("Größe", sizeResult_); });
        return;
    }
    case Kind::Poly:
        if (s == 0) {
            sizeResult_ = -(c + 100);
            step([&] { setField("RA", sizeResult_); });
            step([&] { setField("Xline", 1); });
        } else {
            static const int widths[] = {1, 2, 4, 5};
            sizeResult_ = s >= 1 && s <= 4 ? widths[s - 1] : 2;
            step([&] { setField("Xline", sizeResult_); });
            step([&] { setField("RA", c + 100); });
        }
        return;
    case Kind::Rectangle:
    case Kind::Ellipse:
        if (s == 1)
            sizeResult_ = -(c + 100);
        else
            sizeResult_ = c + (s >= 2 && s <= 5 ? 100 * (s - 1) : 200);
        step([&] { setField("RA", sizeResult_); });
        return;
    }
}

void OverlayImport::listObject()
{
    const QString line =
        exchange::overlayListLine(row_.text("ID"), row_.text("Eintrag"), listLon_, listLat_, listX_, listY_);
    gps_.Check_Pix(listX_, listY_, line);
}

void OverlayImport::position(float lon, float lat)
{
    if (kind_ == Kind::None || (kind_ == Kind::Poly && polyRefused_))
        return;
    float x = lon, y = lat, fx = 0, fy = 0;
    // A position outside the map is written all the same; the list marks it.
    coordinates::Grad_To_Pixel(x, y, fx, fy);
    // One the table's whole numbers cannot hold is no position on the map.
    if (!(std::fabs(fx) <= 32767.0f && std::fabs(fy) <= 32767.0f)) {
        refuse(QStringLiteral("Die Position liegt zu weit außerhalb der Karte."));
        return;
    }
    px_ = vb::CInt(double(fx));
    py_ = vb::CInt(double(fy));
    const auto listAt = [&] {
        listed_ = true;
        listLon_ = lon;
        listLat_ = lat;
        listX_ = px_;
        listY_ = py_;
    };
    switch (kind_) {
    case Kind::Text:
        if (!row_.open)
            return;
        row_.set("Xmap", px_);
        row_.set("Ymap", py_);
        listAt();
        return;
    case Kind::Poly: {
        dao::Recordset& pts = entries::rsPunkte;
        pts.AddNew();
        pts.Fields("xf").setValue(px_);
        pts.Fields("yf").setValue(py_);
        pts.Update();
        return;
    }
    case Kind::Rectangle:
    case Kind::Ellipse:
        if (!row_.open)
            return;
        figurePlaced_ = true;
        figLon_ = lon;
        figLat_ = lat;
        listAt();
        return;
    case Kind::None:
        return;
    }
}

void OverlayImport::run()
{
    QByteArray bytes;
    step([&] { bytes = vb::readFileBytes(exchange::strImportFile); });
    const std::vector<exchange::OverlayLine> lines = exchange::overlayLines(bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        const exchange::OverlayLine& l = lines[i];
        fileLine_ = l.fileLine;
        switch (l.key) {
        case exchange::OverlayKey::Overlay:
            endObject();
            return;
        case exchange::OverlayKey::Symbol:
            endObject();
            section_ = l.text.trimmed();
            break;
        case exchange::OverlayKey::Typ:
            if (l.hasValue)
                step([&] { typ(vb::CInt(exchange::overlayNumber(l.value))); });
            break;
        case exchange::OverlayKey::Col:
            if (l.hasValue)
                step([&] { col(vb::CInt(exchange::overlayNumber(l.value))); });
            break;
        case exchange::OverlayKey::Area:
            if (l.hasValue)
                step([&] { area(vb::CInt(exchange::overlayNumber(l.value))); });
            break;
        case exchange::OverlayKey::Size:
            if (l.hasValue)
                step([&] { size(vb::CInt(exchange::overlayNumber(l.value))); });
            break;
        case exchange::OverlayKey::Font:
            if (l.hasValue)
                step([&] {
                    const QString name = exchange::overlayFont(vb::CInt(exchange::overlayNumber(l.value)));
                    if (!name.isEmpty())
                        font_ = name;
                });
            if (kind_ != Kind::None)
                step([&] { setField("Schrift", font_); });
            break;
        case exchange::OverlayKey::Text:
            if (kind_ != Kind::None)
                step([&] { setField("Eintrag", l.hasValue ? l.value : QStringLiteral("Text")); });
            break;
        case exchange::OverlayKey::Width:
            if (l.hasValue)
                width_ = float(exchange::overlayNumber(l.value));
            break;
        case exchange::OverlayKey::Height:
            if (l.hasValue)
                height_ = float(exchange::overlayNumber(l.value));
            break;
        case exchange::OverlayKey::XKoord: {
            // The point needs its YKoord on the very next line; otherwise
            // it is dropped and that line is passed over.
            if (i + 1 >= lines.size())
                break;
            const exchange::OverlayLine& next = lines[++i];
            if (next.key != exchange::OverlayKey::YKoord)
                break;
            if (kind_ == Kind::None || (kind_ == Kind::Poly && polyRefused_))
                break;
            double lon = 0, lat = 0;
            if (!readPosition(l, next, lon, lat))
                break;
            step([&] { position(float(lon), float(lat)); });
            break;
        }
        case exchange::OverlayKey::YKoord:
        case exchange::OverlayKey::None:
            break;
        }
    }
    endObject();
}

}  // namespace

void frmGPS::Import_OVL()
{
    if (!exchange::overlayGridReady(true))
        return;
    // --- window set-up ---
    resetCounters();
    strSymbol = 0;
    strListKey.clear();
    HelpContextID = 350;
    vb::ignoreErrors([] { ::frmMDI->HelpContextID = 350; });
    show();
    vb::ignoreErrors([&] { ui::setFormHeight(this, 8490); });
    setWindowTitle(QStringLiteral("Import: ") + exchange::strImportFile);
    for (QAction* a : {mnuGPS, mnuWaypoints->menuAction(), mnuTracks->menuAction(), mnuRouten})
        a->setVisible(false);
    QString header = QString(CR) + QStringLiteral("Top50-Overlay-Objekte importieren.") + CR + CR
                     + QStringLiteral("Kartendatum der Top-Importdatei(unabänderlich): WGS-84");
    if (coordinates::strKartendatum != u"WGS-84")
        header += CR + QStringLiteral("Warnung: Kartendatum der Karte und der Importdatei stimmmen nicht überein!");
    lblHeader->setText(exchange::shownLines(header));
    // Columns of the list line: ID 1, Eintrag 10, degrees 21 and 32, pixels 44 and 52.
    clearColumns();
    nColID1 = 10;
    nColID2 = 20;
    nColX1 = 21;
    nColX2 = 31;
    nColY1 = 32;
    nColY2 = 43;
    nColPixX = 44;
    nColPixY = 52;
    lblEintrag->show();
    lblZone->hide();
    lblRechtswert->setText(QStringLiteral("Längengrad"));
    lblHochwert->setText(QStringLiteral("Breitengrad"));
    lblRechtswert->show();
    lblHochwert->show();
    lblKommentar->hide();
    lbl_xPix->show();
    lbl_yPix->show();
    list->clear();
    Text1->setFont(exchange::listFont(8));
    Text1->show();
    heads->show();
    placeHeads();
    lblInfo->setText(QStringLiteral("Limit: Kartenbreite = ") + vb::Str(doc::nMapWidth)
                     + QStringLiteral(" X_Pix;      Kartenhöhe = ") + vb::Str(doc::nMapHeight)
                     + QStringLiteral(" Y_Pix;    Pixel"));

    // --- reading ---
    OverlayImport run(*this);
    try {
        run.run();
    } catch (const ImportEnded&) {
        vb::ignoreErrors([] { entries::rsPunkte.Close(); });
        return;
    }
    vb::ignoreErrors([] { entries::rsPunkte.Close(); });
    // The undo restore and the save pass over a table that is not "Dirty".
    if (run.written())
        vb::ignoreErrors([] { ::Tbl->Tag = QStringLiteral("Dirty"); });
    // The counts below are what reached the file.
    const bool committed = !run.written() || doc::Commit_Written() != doc::CommitOutcome::Lost;

    // --- end ---
    Zusammenfassung();
    // Lines and areas are written without a list line and are not counted:
    // the numbers match the list. They are undone with the rest all the same.
    const long long imported = committed ? nWpListed : 0;
    lblInfo2->setText(vb::Str(imported + nProblem) + vb::LoadResString(1120) + vb::Str(outsideCount()));
    lblInfo2->show();
    lblObjOk->setText(vb::Str(imported) + QStringLiteral(" Einträge wurden importiert"));
    lblObjOk->setEnabled(imported >= 1);
    if (imported + run.linesWritten() > 0)
        lblHeader->setText(lblHeader->text() + QLatin1Char('\n') + kUndoHint);
    cmdWeiter->setText(QStringLiteral("Schließen"));
    cmdWeiter->setStyleSheet(QString());
    cmdWeiter->setEnabled(true);
    vb::ignoreErrors([] {
        ::frmMDI->InfoBar->setPanelText(4, kUndoHint);
        ::frmMDI->InfoBar->setPanelVisible(4, true);
    });
    // Objects left out are never left out silently.
    if (!run.refused().isEmpty())
        vb::MsgBox(vb::Str(imported) + QStringLiteral(" Einträge wurden importiert.") + CR + CR
                       + QStringLiteral("Nicht importiert (Datei ") + exchange::strImportFile + QStringLiteral("):")
                       + CR + run.refused().join(CR),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("OVL-Datei importieren"));
}

}  // namespace forms
