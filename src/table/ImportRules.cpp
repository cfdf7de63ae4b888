#include "table/ImportRules.h"

#include "coordinates/GridValues.h"
#include "coordinates/MetricGrid.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "mapview/Map.h"
#include "platform/dao/DaoError.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace table {

namespace {

bool untouched(const QString& item)
{
    return item.right(3) == QLatin1String("= *");
}

// The runtime's Trim: blanks only.
QString trimBlanks(const QString& text)
{
    return vb::Trim(text);
}

}  // namespace

// --- filter -------------------------------------------------------------------

void buildFilter(const QStringList& items, const QVector<dao::FieldDef>& fields, FilterQuery& out)
{
    out = FilterQuery();
    out.stepText = QStringLiteral("SELECT * FROM MapData WHERE ");
    out.sql = QStringLiteral("SELECT * FROM [MapData] WHERE ");
    for (const QString& item : items) {
        if (untouched(item))
            continue;
        const qsizetype p = item.indexOf(QLatin1Char('='));
        if (p < 0)
            vb::raise(vb::err::InvalidCall);
        const QString name = trimBlanks(item.left(p));
        const QString value = trimBlanks(item.mid(p + 1));
        if (out.count > 0) {
            out.stepText += QStringLiteral(" AND ");
            out.sql += QStringLiteral(" AND ");
        }
        const dao::FieldDef* field = nullptr;
        for (const dao::FieldDef& f : fields)
            if (!field && f.name.compare(name, Qt::CaseInsensitive) == 0)
                field = &f;
        const bool number = field && (field->attributes & dao::dbFixedField);
        out.stepText += name + (number ? QStringLiteral(" = ") + value
                                       : QStringLiteral(" LIKE '") + value + QLatin1Char('\''));
        // The name is only ever one of the source's fields, never typed text in the statement.
        if (!field || field->name.contains(QLatin1Char(']')))
            throw vb::VbError(dao::err::ItemNotFound,
                              QStringLiteral("Die Quelldatei hat kein Feld \"%1\".").arg(name));
        const QString column = QLatin1Char('[') + field->name + QLatin1Char(']');
        if (number) {
            out.sql += column + QStringLiteral(" = ?");
            out.parameters << vb::CDbl(value);
        } else {
            out.sql += column + QStringLiteral(" LIKE ?");
            out.parameters << value;
        }
        ++out.count;
    }
}

// --- change rules -------------------------------------------------------------

QVariant applyChangeRule(const QString& rule, const QVariant& value, bool numberField)
{
    if (untouched(rule))
        return value;
    const qsizetype p = rule.indexOf(QLatin1Char('='));
    const QString v = trimBlanks(p < 0 ? rule : rule.mid(p + 1));
    QVariant result = v;
    const bool isNull = dao::types::isNull(value);
    if (v.endsWith(QLatin1Char('*'))) {
        const QString head = v.chopped(1);
        if (isNull)
            return QVariant();
        if (numberField)
            result = vb::CDbl(head) + value.toDouble();
        else
            result = head + value.toString();
    }
    if (result.typeId() == QMetaType::QString && result.toString().startsWith(QLatin1Char('*'))) {
        if (isNull)
            return QVariant();
        const double factor = vb::CDbl(result.toString().mid(1));
        const double base = numberField ? value.toDouble() : vb::CDbl(value.toString());
        result = factor * base;
    }
    return result;
}

// --- new names ----------------------------------------------------------------

namespace {

QStringList idPieces(const QString& id)
{
    QString rest = id;
    if (rest.startsWith(QLatin1Char('-')))
        rest = rest.mid(1);
    return rest.split(QLatin1Char('-'));
}

}  // namespace

QString importBase(const QString& id)
{
    return trimBlanks(idPieces(id).value(0));
}

QString importSuffix(const QString& id)
{
    const QStringList pieces = idPieces(id);
    return pieces.size() > 1 ? trimBlanks(pieces.at(1)) : QString();
}

QString importId(const QString& base, int number, const QString& suffix)
{
    QString id = base + QLatin1Char('i') + QString::number(number);
    if (!suffix.isEmpty())
        id += QStringLiteral(" - ") + suffix;
    return id;
}

bool hasPointTable(int typ)
{
    const int k = doc::typKind(typ);
    return doc::isPolyKind(k) || doc::isFigureKind(k);
}

// --- duplicates ---------------------------------------------------------------

QString duplicateKey(const QVariant* const values[9])
{
    QString key;
    key.reserve(96);
    for (int i = 0; i < 9; ++i) {
        const QVariant* v = values[i];
        if (!v || dao::types::isNull(*v))
            return QString();
        if (v->typeId() == QMetaType::QString) {
            key += QLatin1Char('s');
            key += *static_cast<const QString*>(v->constData());
        } else {
            key += QLatin1Char('n');
            // Whole numbers (nearly all) without the slow shortest-double form.
            const double d = v->toDouble();
            const double whole = std::trunc(d);
            if (whole == d && std::abs(d) < 1e15)
                key += QString::number(qint64(whole));
            else
                key += QString::number(d, 'g', 17);
        }
        key += QChar(0x1F);
    }
    return key;
}

// --- conversion ---------------------------------------------------------------

int gridKind(const QString& eintrag)
{
    if (eintrag.contains(QLatin1String("GK")))
        return 22;
    if (eintrag.contains(QLatin1String("UTM")))
        return 20;
    return 0;
}

void readGridReference(const QString& eintrag, std::int32_t& R, std::int32_t& H)
{
    const int posR = vb::InStr(eintrag, QStringLiteral("R"));
    const int posH = vb::InStr(eintrag, QStringLiteral("H"));
    const int length = posH - posR - 1;
    if (posR < 2)
        throw vb::VbError(kFaultyGrid, vb::LoadResString(1060));
    R = vb::CLng(vb::Val(vb::Mid(eintrag, posR + 1, length)));
    if (posH < 2)
        throw vb::VbError(kFaultyGrid, vb::LoadResString(1060));
    H = vb::CLng(vb::Val(vb::Mid(eintrag, posH + 1, length)));
}

namespace {

QString textOf(const dao::Recordset& rs, const char* field, bool& isNull)
{
    const QVariant v = rs.Fields(field).Value();
    isNull = dao::types::isNull(v);
    return v.toString();
}

bool askUnchanged(const QString& e, int message)
{
    const QString cr(QChar(13));
    const int answer = vb::MsgBox(e + cr + cr + vb::LoadResString(message) + cr + vb::LoadResString(741),
                                  ui::vbYesNo + ui::vbInformation, vb::LoadResString(742));
    vb::nMsgAnswer = answer;
    return answer == ui::vbYes;
}

}  // namespace

GridCheck Check_ImportGrid(dao::Recordset& source, dao::Recordset& target, ImportConversion& conv)
{
    bool sourceNull = false;
    bool targetNull = false;
    const QString sourceMap = textOf(source, "Schrift", sourceNull);
    const QString targetMap = textOf(target, "Schrift", targetNull);
    if (!sourceNull && !targetNull && sourceMap == targetMap)
        return GridCheck::NoConversion;
    const QVariant width = source.Fields("Xmap").Value();
    const QVariant height = source.Fields("Ymap").Value();
    if (!dao::types::isNull(width) && !dao::types::isNull(height) && width.toDouble() == doc::nMapWidth
        && height.toDouble() == doc::nMapHeight)
        return GridCheck::NoConversion;
    const int mapGrid = ::Map.loaded() ? ::Map->Grid : 0;
    if (mapGrid == 0)
        return GridCheck::NoConversion;
    bool found = false;
    for (; !source.Eof(); source.MoveNext()) {
        const QVariant typ = source.Fields("Typ").Value();
        if (!dao::types::isNull(typ) && std::abs(typ.toInt()) == 15) {
            found = true;
            break;
        }
    }
    if (!found)
        return GridCheck::NoConversion;
    bool eNull = false;
    const QString e = textOf(source, "Eintrag", eNull);
    const int kind = gridKind(e);
    if (kind == 0)
        return askUnchanged(e, 1054) ? GridCheck::NoConversion : GridCheck::Stop;
    if (kind != mapGrid)
        return askUnchanged(e, 1052) ? GridCheck::NoConversion : GridCheck::Stop;
    ImportConversion c;
    c.kind = kind;
    readGridReference(e, c.R, c.H);
    bool schriftNull = false;
    c.t = vb::Val(textOf(source, "Schrift", schriftNull));
    c.gx = vb::CLng(source.Fields("Xmap").Value().toDouble());
    c.gy = vb::CLng(source.Fields("Ymap").Value().toDouble());
    const double spacing = source.Fields("Größe").Value().toDouble();
    const double pixels = source.Fields("Xline").Value().toDouble();
    // A grid without pixel spacing, or an open map without metres per pixel,
    // gives no factor: every size division would fail.
    if (pixels == 0 || spacing == 0 || coordinates::dMeterPerPix == 0)
        vb::raise(11);
    c.s = spacing / pixels;
    c.f = float(coordinates::dMeterPerPix / c.s);
    conv = c;
    return GridCheck::Convert;
}

std::int16_t Convert_ImportPos(const ImportConversion& conv, std::int32_t x, std::int32_t y, std::int16_t& px,
                               std::int16_t& py)
{
    const double dx = double(x) - conv.gx;
    const double dy = double(y) - conv.gy;
    const std::int32_t E = vb::CLng((dy * conv.t + dx) * conv.s + conv.R);
    const std::int32_t N = vb::CLng((dx * conv.t - dy) * conv.s + conv.H);
    return coordinates::Koord_To_Pixel(E, N, px, py);
}

namespace {

int scaled(double value, float f)
{
    if (f == 0)
        vb::raise(11);
    return vb::CInt(value / double(f));
}

}  // namespace

std::int16_t convertRA(std::int16_t ra, float f)
{
    const int sign = ra < 0 ? -1 : 1;
    QString digits = QString::number(std::abs(int(ra))).rightJustified(5, QLatin1Char('0'));
    const int endMark = digits.at(1).digitValue();
    if (endMark > 1)
        digits[1] = QChar(u'0' + std::min(9, std::max(1, scaled(endMark, f))));
    const int width = digits.at(2).digitValue();
    digits[2] = QChar(u'0' + std::min(9, std::max(1, scaled(width, f))));
    return vb::CInt(double(sign * digits.toInt()));
}

namespace {

enum Field { ID, Eintrag, Schrift, Groesse, VG, HG, RA, Xmap, Ymap, Xline, Yline, Typ };

bool positive(const QVariant& v)
{
    return !dao::types::isNull(v) && v.toDouble() > 0;
}

}  // namespace

bool Convert_ImportRow(const ImportConversion& conv, const QVector<QVariant>& source, QVector<QVariant>& row)
{
    std::int16_t px = 0, py = 0;
    const QVariant& x = source.at(Xmap);
    const QVariant& y = source.at(Ymap);
    if (!dao::types::isNull(x) && !dao::types::isNull(y)
        && Convert_ImportPos(conv, vb::CLng(x.toDouble()), vb::CLng(y.toDouble()), px, py) == 1) {
        row[Xmap] = int(px);
        row[Ymap] = int(py);
    }
    if (!dao::types::isNull(source.at(RA)))
        row[RA] = int(convertRA(vb::CInt(source.at(RA).toDouble()), conv.f));
    const int typ = dao::types::isNull(source.at(Typ)) ? 0 : vb::CInt(source.at(Typ).toDouble());
    const int k = std::abs(typ);  // the text kinds below are listed as stored, without sign
    const int base = doc::typKind(typ);
    // Lines, areas and figures keep their geometry in a point table, marked or
    // not, so they always go on to the renumbering.
    if (base >= 20 && base <= 23) {
        if (positive(source.at(Xline)) && positive(source.at(Yline))) {
            row[Xline] = source.at(Xline).toDouble() / double(conv.f);
            row[Yline] = source.at(Yline).toDouble() / double(conv.f);
        }
        return true;
    }
    if (base == 4 || base == 40) {
        if (positive(source.at(Xline)))
            row[Xline] = std::max(1, scaled(source.at(Xline).toDouble(), conv.f));
        return true;
    }
    static constexpr int kTextKinds[] = {0, 1, 2, 3, 5, 100, 200, 300, 500};
    if (std::find(std::begin(kTextKinds), std::end(kTextKinds), k) != std::end(kTextKinds)) {
        if (!dao::types::isNull(source.at(Groesse))) {
            int g = vb::CInt(source.at(Groesse).toDouble());
            if (g > 1)
                g = scaled(g, conv.f);
            if (g < 3)
                g = 3;
            row[Groesse] = g;
        }
        if (positive(source.at(Xline)) && positive(source.at(Yline))
            && Convert_ImportPos(conv, vb::CLng(source.at(Xline).toDouble()), vb::CLng(source.at(Yline).toDouble()),
                                 px, py)
                == 1) {
            row[Xline] = int(px);
            row[Yline] = int(py);
        }
    }
    return false;
}

}  // namespace table
