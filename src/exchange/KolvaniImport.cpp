#include "exchange/KolvaniFile.h"

#include "common/SplitPath.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/FileUtils.h"
#include "document/MapScale.h"
#include "document/TypCode.h"
#include "entries/LinesAreas.h"
#include "exchange/VelkorColor.h"
#include "mapview/Figures.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QPointF>
#include <QRegularExpression>
#include <QVector>
#include <cmath>

namespace exchange {

namespace {

const QString kImportTitle = QStringLiteral("Karteneinträge aus einer Kolvani-Datei importieren");

// A failure's message: its description, where it happened when that is a
// line of the file, and the module's note. Whether to go on (OK).
bool reportKolvFailure(const vb::VbError& error, const QString& where = {})
{
    return vb::MsgBox(error.description() + (where.isEmpty() ? QString() : QLatin1Char('\r') + where)
                          + QStringLiteral("\rCSV-Fehler in Module 15."),
                      ui::vbOKCancel + ui::vbQuestion, kImportTitle)
           == ui::vbOK;
}

// A write the disk had no room for: every later write would fail alike.
bool fullDisk(const vb::VbError& error)
{
    return error.number() == dao::err::DiskFull || error.number() == vb::err::DiskFull;
}

// The one box of a full disk: the import stops there and keeps nothing.
void reportFullDisk(const vb::VbError& error, const QString& where = {})
{
    vb::MsgBox(error.description() + (where.isEmpty() ? QString() : QLatin1Char('\r') + where)
                   + QStringLiteral("\rDer Import wurde abgebrochen; die Tabelle der Karteneinträge bleibt, wie "
                                    "sie war."),
               ui::vbOKOnly + ui::vbCritical, kImportTitle);
}

// The leading number of a text (0 without one); whether it has one.
bool leadingNumber(const QString& text, double& value)
{
    value = vb::Val(text);
    const QString t = vb::Trim(text);
    const qsizetype digit = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    return digit < t.size() && (t[digit].isDigit() || (t[digit] == u'.' && value != 0));
}

// Beyond a whole number's range is error 6, as in the database.
int wholeNumber(const QString& text)
{
    const double value = std::round(vb::Val(text));
    if (!(std::abs(value) <= 2147483647.0))
        vb::raise(vb::err::Overflow);
    return int(value);
}

// The file's lines: a line ends at CR or CR LF; a lone LF belongs to the
// line (a text's line break). A file without any CR (its lines ended by an
// editor with LF alone) ends its lines at LF, except the LF right after a
// text's "<BR>". `numbers` gives each line's number as an editor shows it,
// where that LF starts a line of its own.
QStringList fileLines(const QString& text, QVector<int>& numbers)
{
    const bool lfEnds = !text.contains(u'\r');
    QStringList lines;
    QString line;
    int number = 1;  // of the line being read
    int starts = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool lineEnd = text[i] == u'\r'
                             || (lfEnds && text[i] == u'\n'
                                 && !line.endsWith(QLatin1String("<BR>"), Qt::CaseInsensitive));
        if (lineEnd) {
            lines << line;
            numbers << starts;
            line.clear();
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            starts = ++number;
        } else {
            if (text[i] == u'\n')
                ++number;
            line += text[i];
        }
    }
    if (!line.isEmpty()) {
        lines << line;
        numbers << starts;
    }
    return lines;
}

// The vertices of a point or corner line ("12,34/56,78/"); `damaged` gets
// the first piece that is no pair of numbers, and then no vertices come back.
QVector<QPointF> vertices(const QString& line, QString& damaged)
{
    QVector<QPointF> points;
    for (const QString& pair : line.split(u'/', Qt::SkipEmptyParts)) {
        const QStringList xy = pair.split(u',');
        bool okX = false, okY = false;
        const double x = xy.size() == 2 ? vb::Trim(xy[0]).toDouble(&okX) : 0;
        const double y = xy.size() == 2 ? vb::Trim(xy[1]).toDouble(&okY) : 0;
        if (!okX || !okY) {
            damaged = pair;
            return {};
        }
        points << QPointF(x, y);
    }
    return points;
}

bool isAttributeLine(const QString& line)
{
    return line.endsWith(u'#');
}

// One entry of the file with its geometry and attribute lines.
struct Entry {
    int line = 0;  // its entry line's number in the file, from 1
    QStringList fields;
    QString geometry;  // point or corner line
    QStringList attributes;  // values of the attribute line
};

// What one import learns as it goes: whether the map has its scale bar yet,
// how many rows were added and which entries were left out, and why.
struct ImportState {
    bool hasScaleBar = false;
    int added = 0;
    QStringList skipped;
};

// The map's one scale bar (hidden or marked ones too).
bool mapHasScaleBar()
{
    doc::CurrentRowGuard keep;
    dao::Recordset& rs = doc::rsMapData;
    if (!rs || rs.RecordCount() == 0)
        return false;
    const dao::Field typ = rs.Fields("Typ");
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QVariant value = typ.Value();
        if (!value.isNull() && doc::typKind(value.toInt()) == doc::TypMassstab)
            return true;
    }
    return false;
}

// The scale-bar text of the export, "<nature length> - <unit> - 5": the
// length as a whole number the size field holds, the unit not empty.
bool scaleBarText(const QString& text, int& nature, QString& unit)
{
    const int a = int(text.indexOf(u'-'));
    const int b = a < 0 ? -1 : int(text.indexOf(u'-', a + 1));
    if (b < 0)
        return false;
    bool ok = false;
    nature = text.left(a).trimmed().toInt(&ok);
    unit = text.mid(a + 1, b - a - 1).trimmed();
    return ok && nature > 0 && nature <= 32767 && !unit.isEmpty();
}

// An entry line's name in the summary: its tag and text.
QString entryName(const QStringList& f)
{
    return f[0] + QStringLiteral(" \"") + QString(f[1]).remove(QChar(u'\0')) + u'"';
}

// What one entry has written so far: a failure takes it back whole, so that
// an entry is either imported or named among those left out.
struct RowInProgress {
    bool adding = false;  // the new row of the entry table not yet saved
    QString made;  // the point table made for it
    ~RowInProgress()
    {
        if (adding)
            vb::ignoreErrors([] { doc::rsMapData.CancelUpdate(); });
        if (!made.isEmpty())
            vb::ignoreErrors([this] { doc::dbMap.DeleteTableDef(made); });
    }
};

// Adds the entry's rows; a failure leaves nothing of it behind and passes on.
void addRow(const Entry& e, ImportState& state)
{
    RowInProgress row;
    const QStringList& f = e.fields;
    QString id = f[0];
    if (id.contains(QLatin1String("Text")))
        id = QStringLiteral("Text");
    if (id.startsWith(u'~'))
        id.remove(0, 1);
    QString text = kolvText(f[1]);
    // Every reader of the table would cut the text at its NUL.
    if (text.contains(QChar(u'\0'))) {
        state.skipped << entryName(f) + QStringLiteral(": Der Text enthält ein Nullzeichen (NUL).");
        return;
    }
    QString font = f[2];
    double opacity = 0;
    leadingNumber(f[7], opacity);
    if (opacity < 0.6 && !font.contains(QLatin1String("-T"))) {
        if (font.count(u'<') <= 1) {
            font += QStringLiteral("-T");
        } else {
            const int a = font.indexOf(u'<');
            const int b = font.indexOf(u'<', a + 1);
            font = font.left(a) + QStringLiteral("-T") + font.mid(a + 1, b - a - 1);
        }
    }
    const int t = kolvEntryType(wholeNumber(f[12]));
    const int base = std::abs(t);
    double sizeValue = 0;
    int size = leadingNumber(f[3], sizeValue) ? int(std::lround(sizeValue)) : 10;
    // Halved for the kinds whose size the export doubled.
    if (t >= 0 && t <= 4)
        size = int(std::lround(size / 2.0));
    QString x = f[8], y = f[9], xline = f[10], yline = f[11];
    QString frame;
    // A map has one scale bar, whose row holds the nature length (size, and
    // as text in Schrift) and the unit: a second one would change the scale.
    if (base == 11) {
        if (state.hasScaleBar) {
            state.skipped << entryName(f) + QStringLiteral(": Die Karte hat schon eine Maßstabsleiste.");
            return;
        }
        int nature = 0;
        QString unit;
        if (!scaleBarText(f[1], nature, unit)) {
            state.skipped << entryName(f)
                    + QStringLiteral(": Länge und Einheit der Maßstabsleiste sind nicht lesbar (erwartet: "
                                     "\"200 - Meter - 5\").");
            return;
        }
        id = QStringLiteral("Maßstab");
        text = unit;
        font = QString::number(nature);
        size = nature;
        // The bar's length on the map, as the scale window writes it.
        frame = QString::number(std::abs(wholeNumber(xline) - wholeNumber(x)));
    }
    // A whole frame code (sign and five digits) is no colour number: it stays as it is.
    const int ra = frame.isEmpty() ? wholeNumber(f[6]) : 0;
    const int storedRa = ra >= 1 && ra <= 16 ? int(velkorColor(std::int16_t(ra))) : ra;
    QVector<QPointF> points;
    const bool poly = base == 4 || base == 40;
    const bool figure = base >= 20 && base <= 23;
    if (poly || figure) {
        QString damaged;
        points = vertices(e.geometry, damaged);
        // A cut or damaged geometry line leaves the entry out, as a missing one does.
        if (!damaged.isEmpty() || (figure && !points.isEmpty() && points.size() < 3)) {
            state.skipped << entryName(f) + QStringLiteral(": Die Zeile mit den Eckpunkten ist unvollständig: \"")
                    + (damaged.isEmpty() ? e.geometry : damaged) + QStringLiteral("\".");
            return;
        }
        if (points.isEmpty()) {
            state.skipped << entryName(f) + QStringLiteral(": Die Zeile mit den Eckpunkten fehlt.");
            return;
        }
    }
    if (poly) {
        const QString& a = e.attributes.value(1);
        QString kind = a == u"F" || (a.isEmpty() && id.startsWith(QLatin1String("F-"))) ? QStringLiteral("Flaeche")
                                                                                          : QStringLiteral("Linie");
        // At the limit of numbers it said so itself; the summary names the entry too.
        if (!entries::Get_PolyNummer(kind)) {
            state.skipped << entryName(f) + QStringLiteral(": Keine freie Nummer für eine weitere Linie oder Fläche.");
            return;
        }
        const QString suffix = kolvLineEndSuffix(e.attributes.value(6));
        id = suffix.isEmpty() ? kind : kind + QStringLiteral(" - ") + suffix;
        if (e.attributes.size() >= 5) {
            xline = e.attributes[3];
            yline = e.attributes[4];
            if (opacity < 0.6 && !yline.startsWith(u'-'))
                yline.prepend(u'-');
        }
        mapview::createPointTable(kind);
        row.made = kind;
        dao::Recordset table = doc::dbMap.OpenRecordset(kind, dao::dbOpenTable);
        for (const QPointF& p : points) {
            table.AddNew();
            table.Fields("xf").setValue(int(std::lround(p.x())));
            table.Fields("yf").setValue(int(std::lround(p.y())));
            table.Update();
        }
        table.Close();
    } else if (figure) {
        const QString name = mapview::Get_FigurName();
        if (name.isEmpty()) {
            state.skipped << entryName(f) + QStringLiteral(": Für die Figur fand sich kein Tabellenname.");
            return;
        }
        id = name;
        font = QStringLiteral("F") + e.attributes.value(4).left(1);
        x = QString::number(std::lround(points[0].x()));
        y = QString::number(std::lround(points[0].y()));
        xline = QString::number(std::lround(points[2].x() - points[0].x()));
        yline = QString::number(std::lround(points[2].y() - points[0].y()));
        // The file carries no hatch: it is computed from the figure's box
        // and fill, as the figure's refresh stores it; without a map window
        // the marker alone asks for it at the figure's next refresh.
        mapview::FigureTexture hatch{-1, {}};
        if (::Map.loaded() && ::Map->Bzf > 0)
            hatch = mapview::figureTexture(wholeNumber(x), wholeNumber(y), wholeNumber(xline), wholeNumber(yline), t,
                                           storedRa, int(vb::Val(font.right(1))));
        mapview::createPointTable(name);
        row.made = name;
        dao::Recordset table = doc::dbMap.OpenRecordset(name, dao::dbOpenTable);
        const auto add = [&](int px, int py) {
            table.AddNew();
            table.Fields("xf").setValue(px);
            table.Fields("yf").setValue(py);
            table.Update();
        };
        add(-16000, hatch.spacing);
        for (const QPoint& p : hatch.points)
            add(p.x(), p.y());
        table.Close();
    }
    dao::Recordset& rs = doc::rsMapData;
    rs.AddNew();
    row.adding = true;
    const auto set = [&](const char* field, const QVariant& value) { rs.Fields(field).setValue(value); };
    set("ID", id);
    set("Eintrag", text);
    set("Schrift", font);
    set("Größe", size);
    set("VG", velkorColor(std::int16_t(wholeNumber(f[4]))));
    set("HG", velkorColor(std::int16_t(wholeNumber(f[5]))));
    set("RA", !frame.isEmpty() ? QVariant(frame) : QVariant(storedRa));
    set("Xmap", x);
    set("Ymap", y);
    set("Xline", xline);
    set("Yline", yline);
    set("Typ", t);
    rs.Update();
    row.adding = false;
    row.made.clear();
    ++state.added;
    if (base == 11)
        state.hasScaleBar = true;
}

}  // namespace

int kolvEntryType(int code)
{
    const int a = std::abs(code);
    int t = a;
    switch (a) {
    case 10:
        t = 0;
        break;
    case 11:
        t = 1;
        break;
    case 12:
        t = 3;
        break;
    case 13:
        t = 2;
        break;
    case 20:
        t = 21;
        break;
    case 21:
        t = 20;
        break;
    case 22:
        t = 23;
        break;
    case 23:
        t = 22;
        break;
    case 50:
        t = 5;
        break;
    case 60:
        t = 11;
        break;
    default:
        break;
    }
    if (code >= 0)
        return t;
    // A hidden kind 0 has a Typ of its own: -0 would read as shown.
    return t == 0 ? doc::kHiddenZeroTyp : -t;
}

QString kolvText(const QString& text)
{
    static const QRegularExpression kBreak(QStringLiteral("<BR>\n?"), QRegularExpression::CaseInsensitiveOption);
    if (text.size() < 13 || !text.startsWith(QLatin1String("<HTML>"), Qt::CaseInsensitive)
        || !text.endsWith(QLatin1String("</HTML>"), Qt::CaseInsensitive))
        return text;
    QString inner = text.mid(6, text.size() - 13);
    inner.replace(kBreak, QStringLiteral("\r\n"));
    return inner;
}

QStringList kolvFields(const QString& line)
{
    const QStringList parts = line.split(u';');
    if (parts.size() < 13)
        return {};
    if (parts.size() <= 14)
        return parts.mid(0, 13);
    // A ";" in the text: fields 3 to 13 counted back from the final ";".
    const qsizetype n = parts.size();
    QStringList fields{parts[0], parts.mid(1, n - 13).join(u';')};
    fields += parts.mid(n - 12, 11);
    return fields;
}

QString kolvLineEndSuffix(const QString& code)
{
    const int gt = code.indexOf(u'>');
    if (code.isEmpty() || code == u"-" || gt < 1)
        return {};
    const QString head = code.left(gt);
    QChar shape = head[0];
    if (shape == u'O')
        shape = u'C';
    const QString flags = head.mid(1);
    const auto digit = [&](QChar c) { return flags.contains(c) ? u'1' : u'0'; };
    const auto value = [&](QChar letter, int factor) {
        const int i = code.indexOf(letter, gt);
        if (i < 0)
            return QStringLiteral("000");
        QString digits;
        for (int k = i + 1; k < code.size() && code[k].isDigit(); ++k)
            digits += code[k];
        return QString::number(digits.toInt() / factor).rightJustified(3, u'0');
    };
    return QString(shape) + digit(u's') + digit(u'A') + digit(u'E') + digit(u'T') + u'L' + value(u'L', 10) + u'B' +
           value(u'B', 5);
}

QString Get_Kolv_ImportName()
{
    return detail::askKolvFile(false);
}

void Import_Kolv()
{
    const QString path = Get_Kolv_ImportName();
    if (path.isEmpty())
        return;
    QStringList kept;
    QVector<int> keptLine;  // each kept line's number in the file
    try {
        // A file that cannot be opened ends the import at the first failure.
        QVector<int> numbers;
        const QStringList lines = fileLines(vb::cp1252::decode(vb::readFileBytes(path)), numbers);
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QString t = vb::Trim(lines[n]);
            if (t.size() >= 5 && !t.contains(QLatin1String("Map ="))) {
                kept << t;
                keptLine << numbers[n];
            }
        }
    } catch (const vb::VbError& error) {
        reportKolvFailure(error);
        return;
    }
    // The import takes no undo copy: the record of the command before would
    // take the imported rows back with it.
    doc::WriteWithoutUndo noUndo;
    ImportState state;
    bool open = false;
    bool stopped = false;  // by a full disk: said once, nothing kept
    try {
        state.hasScaleBar = mapHasScaleBar();
        doc::dbMap.BeginTrans();
        open = true;
        for (qsizetype i = 0; i < kept.size(); ++i) {
            Entry e;
            e.line = keptLine[i];
            e.fields = kolvFields(kept[i]);
            if (e.fields.isEmpty())
                continue;
            // Its geometry line and attribute line follow, neither an entry line.
            qsizetype k = i + 1;
            if (k < kept.size() && kolvFields(kept[k]).isEmpty() && !isAttributeLine(kept[k]))
                e.geometry = kept[k++];
            if (k < kept.size() && kolvFields(kept[k]).isEmpty() && isAttributeLine(kept[k]))
                e.attributes = kept[k++].split(u'#');
            i = k - 1;
            // A line the entry table cannot take is left out with its file
            // and line named; OK goes on with the next entry, Cancel ends.
            try {
                addRow(e, state);
            } catch (const vb::VbError& error) {
                const QString where = QStringLiteral("Zeile ") + QString::number(e.line);
                if (fullDisk(error)) {
                    reportFullDisk(error, QStringLiteral("Datei ") + path + QStringLiteral(", ") + where);
                    stopped = true;
                    break;
                }
                state.skipped << entryName(e.fields) + QStringLiteral(": ") + where + QStringLiteral(": ")
                        + error.description();
                if (!reportKolvFailure(error, QStringLiteral("Datei ") + path + QStringLiteral(", ") + where))
                    break;
            }
        }
    } catch (const vb::VbError& error) {
        stopped = fullDisk(error);
        if (stopped)
            reportFullDisk(error);
        else
            reportKolvFailure(error);
    }
    if (stopped) {
        // The engine may have taken the transaction back itself already.
        if (open)
            vb::ignoreErrors([] { doc::dbMap.Rollback(); });
        return;
    }
    // The rows already saved stay, whatever happened.
    if (open) {
        try {
            doc::dbMap.CommitTrans();
        } catch (const vb::VbError& error) {
            if (fullDisk(error)) {
                reportFullDisk(error);
                vb::ignoreErrors([] { doc::dbMap.Rollback(); });
                return;
            }
            reportKolvFailure(error);
            // Nothing of the transaction reached the file.
            vb::ignoreErrors([] { doc::dbMap.Rollback(); });
            state.added = 0;
        }
    }
    // The count is what reached the file.
    if (state.added > 0 && doc::Commit_Written() == doc::CommitOutcome::Lost)
        state.added = 0;
    // The added rows may hold the scale bar: the map's scale follows at once.
    if (state.added > 0)
        vb::ignoreErrors([] { doc::Reread_Massstab(); });
    // The new entries show at once, and the count says what came in, as
    // after every other import.
    if (state.added > 0)
        vb::ignoreErrors([] {
            if (::Map.loaded())
                mapview::Redraw_Map();
        });
    // Entries left out are never left out silently.
    QString report = vb::Str(state.added) + QStringLiteral(" Einträge wurden importiert.");
    if (!state.skipped.isEmpty())
        report += QStringLiteral("\r\rNicht importiert:\r") + state.skipped.join(u'\r');
    vb::MsgBox(report, ui::vbOKOnly + ui::vbInformation, kImportTitle);
}

}  // namespace exchange
