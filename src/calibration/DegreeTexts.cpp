/*
 * Turns degree values into texts, labels the graticule's lines from their reference points and
 * converts a mouse position into longitude and latitude. A label is built in stages: the number is
 * written without its sign, shortened and given its kind letter, and the sign goes in front last.
 * The position read-out interpolates twice, first between the longitude lines and then between the
 * latitude lines, and writes each text as soon as it is known. It relies on the line and course
 * arrays of the model, so the lines must be fitted before a position can be read.
 */
#include "calibration/DegreeTexts.h"

#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"

#include <cmath>

namespace tiklon {

namespace {



// Two lines of a pair at the same place divide by zero: the runtime's 11.
double quotient(double a, double b)
{
    if (b == 0)
        vb::raise(11);
    return a / b;
}

bool decimalForm()
{
    return dialog::loaded() ? dialog::decimalFormatChosen() : nGeoFormat;
}

// One family of lines for the read-out: its line 1's sample rule and its
// courses. r(i) is the pixel along the family's sampling axis of index i.
struct Family {
    const std::vector<GeoLineParam>& lines;
    const CourseArray& course;
    double S = 0;
    double start = 0;
    int upper = 0;

    // Rounded to a whole pixel: with S 10.4 and start 1, index 2 lies at 21.8 and gives 22. The
    // course sample that belongs to r(i) is number i + 1, so sample 1 lies at start.
    qint32 r(int i) const { return vb::CLng(i * S + start); }
};

// How the read-out shows a longitude or a latitude.
struct ReadOutText {
    QString kind;  // of Grad_DecToGMS
    // Tested in the GMS form only; a decimal text is written whatever the value.
    double limit;
    QString decMask;
    QString gmsMask;
    int panel;
    QString positive;
    QString negative;
};

// The negative texts bring their own minus, because the number behind them is formatted from the
// absolute value.
const ReadOutText kLongitudeText{QStringLiteral("x"),          180, QStringLiteral("##0.00000000"),
                                 QStringLiteral("##0.0######"), 2,   QStringLiteral("Länge Ost: "),
                                 QStringLiteral("Länge West:  -")};
const ReadOutText kLatitudeText{QStringLiteral("y"),         90, QStringLiteral("#0.00000000"),
                                QStringLiteral("#0.0######"), 3,  QStringLiteral("Breite Nord: "),
                                QStringLiteral("Breite Süd:  -")};

}  // namespace

QString Format_BreiteDec(double value)
{
    return degrees::latitudeText(value, nGeoFormat);
}

QString Format_LaengeDec(double value)
{
    return degrees::longitudeText(value, nGeoFormat);
}

QString Format_GradText(double value)
{
    // The masks below print no digit for a zero, so 0 needs its own text.
    if (value == 0)
        return QStringLiteral("0°");
    QString text;
    // A failure is swallowed and the text is returned as far as it got, perhaps empty.
    vb::ignoreErrors([&] {
        if (nGeoFormat) {
            text = vb::Format(value, QStringLiteral("###.######"));
            // A whole value keeps no separator: "47," becomes "47".
            if (text.endsWith(QLatin1Char(',')) || text.endsWith(QLatin1Char('.')))
                text.chop(1);
            text += QStringLiteral("°");
        } else {
            text = Grad_DecToGMS(QStringLiteral("x") + vb::Format(value, QStringLiteral("###.########")), 0);
        }
    });
    return text;
}

QString Format_LineLabel(const QString& text, const QString& kind)
{
    QString label = text;
    vb::ignoreErrors([&] {
        // Leaves only the lambda: a decimal text stays as it is and still gets its kind letter
        // below.
        if (decimalForm())
            return;
        // A text with one of these marks is taken for GMS already and is only shortened.
        const bool marked = label.contains(QStringLiteral("°")) || label.contains(QLatin1Char('\'')) ||
                            label.contains(degrees::kSecondsMark);
        if (!marked) {
            qsizetype first = 0;
            while (first < label.size() && label[first] == QLatin1Char(' '))
                ++first;
            const QString number = label.mid(first);
            if (kind == QLatin1String("B"))
                label = Grad_DecToGMS(QStringLiteral("y") + number, 0);
            else if (kind == QLatin1String("L"))
                label = Grad_DecToGMS(QStringLiteral("x") + number, 0);
        }
        label = Complete_GMSText(label);
    });
    return kind + label;
}

void Set_GeoLineLabel(int k, std::int16_t nKind)
{
    GeoLineParam* line = nullptr;
    QString letter;
    // An nKind that is neither latitude nor longitude raises nothing but leaves line null, so both
    // results are tested before the line is used.
    const bool found = vb::ignoreErrors([&] {
        if (nKind == kLatitude) {
            line = &element(arrBParm, k);
            line->Grad = element(arrGeoRfPkt, 3 * k).Lat;
            letter = QStringLiteral("B");
        } else if (nKind == kLongitude) {
            line = &element(arrLParm, k);
            line->Grad = element(arrGeoRfPkt, k).Lon;
            letter = QStringLiteral("L");
        }
    });
    if (!found || line == nullptr)
        return;
    // Format_GradText expects a value that is not negative, so the sign is kept apart. It ends up
    // before the letter: latitude -47.5 in the decimal form gives "-B47,5°".
    const QString sign = line->Grad < 0 ? QStringLiteral("-") : QString();
    line->Label = sign + Format_LineLabel(Format_GradText(std::fabs(line->Grad)), letter);
}

std::int16_t Format_GeoPosition(int x, int y, double& lon, double& lat)
{
    // A failed step that is not cancelled lets the run go on with what the variables already held,
    // so their start values below matter.
    vb::Steps step(0);
    step.withTitle(QStringLiteral("Fehler: Pix->Grad")).withText([](const vb::VbError& e) { return e.description(); });
    constexpr std::int16_t kLeft = -1;

    // The first i from 2 on whose r(i) reaches `pos`; 0 when none does.
    const auto search = [](const Family& f, int pos) {
        // Starts at 2 and stops one short of the end because the callers read r(i - 1) and course
        // sample i + 1.
        for (int i = 2; i <= f.upper - 1; ++i) {
            if (f.r(i) >= pos)
                return i;
        }
        return 0;
    };
    const auto setUp = [](Family& f, bool latitude) {
        const GeoLineParam& first = element(f.lines, 1);
        f.S = first.S;
        f.start = first.T == 1 ? (latitude ? first.x : first.y) : 1;
        f.upper = f.course.upperBound();
    };
    const auto degreesOf = [](const Family& f, int k) {
        return element(f.lines, k).Grad;
    };
    // The value's text in its panel: 1 written, 0 no text for it (GMS beyond
    // the limit), -1 left.
    const auto show = [&step](double value, const ReadOutText& r) {
        QString text;
        bool shown = true;
        if (!step([&] {
                const double a = std::fabs(value);
                if (nGeoFormat)
                    text = vb::Format(a, r.decMask) + QStringLiteral("°");
                else if (a > r.limit)
                    shown = false;
                else
                    text = Grad_DecToGMS(r.kind + vb::Format(a, r.gmsMask), 0);
            }))
            return -1;
        if (!shown)
            return 0;
        if (!step([&] {
                frmMDI->InfoBar->setPanelText(r.panel, (value < 0 ? r.negative : r.positive) + text + QLatin1Char(' '));
            }))
            return -1;
        return 1;
    };

    // Longitude: the lines run north to south, sampled along y.
    Family lf{arrLParm, arrLCourse};
    int i = 0;
    if (!step([&] { setUp(lf, false); }) || !step([&] { i = search(lf, y); }))
        return kLeft;
    if (i == 0)
        return 0;
    double y1 = 0, y2 = 0;
    if (!step([&] {
            y1 = lf.r(i - 1);
            y2 = lf.r(i);
        }))
        return kLeft;
    const auto xOn = [&](int k) {
        const double c = lf.course.at(k, i);
        // Sample i lies at y1 and sample i + 1 at y2. Both are whole pixels, so the added 0.0001
        // keeps the divisor from being zero even when they coincide.
        return c + (y - y1) * (lf.course.at(k, i + 1) - c) / (y2 - y1 + 0.0001);
    };
    int k = 3;
    double xa = 0, xb = 0, t = 0;
    if (!step([&] { k = lf.course.at(2, i) > x ? 2 : 3; }) || !step([&] { xa = xOn(k - 1); }) ||
        !step([&] { xb = xOn(k); }) || !step([&] { t = quotient(x - xa, xb - xa); }) ||
        !step([&] { lon = degreesOf(lf, k - 1) + t * (degreesOf(lf, k) - degreesOf(lf, k - 1)); }))
        return kLeft;
    // A return here leaves lat untouched.
    if (const int shown = show(lon, kLongitudeText); shown != 1)
        return std::int16_t(shown);

    // Latitude: the lines run west to east, sampled along x.
    Family bf{arrBParm, arrBCourse};
    i = 0;
    if (!step([&] { setUp(bf, true); }) || !step([&] { i = search(bf, x); }))
        return kLeft;
    if (i == 0)
        return 0;
    k = 3;
    bool covered = true;
    if (!step([&] { k = bf.course.at(2, i) > y ? 2 : 3; }) || !step([&] {
            // A 0 in the course of the pair's first line counts as no course at this place.
            covered = bf.course.at(k - 1, i) != 0 && bf.course.at(k - 1, i + 1) != 0;
        }))
        return kLeft;
    if (!covered)
        return 0;
    double x1 = 0, x2 = 0;
    if (!step([&] {
            x1 = bf.r(i - 1);
            x2 = bf.r(i);
        }))
        return kLeft;
    const auto yOn = [&](int line) {
        const double next = bf.course.at(line, i + 1);
        // Measured back from the far sample: with x1 100, x2 110 and x 105 the factor is -5 /
        // -9.9999, about half way from next towards sample i.
        return next + (x - x2) * (bf.course.at(line, i) - next) / (x1 - x2 + 0.0001);
    };
    double ya = 0, yb = 0;
    t = 0;
    if (!step([&] { ya = yOn(k - 1); }) || !step([&] { yb = yOn(k); }) ||
        !step([&] { t = quotient(y - ya, yb - ya); }) ||
        !step([&] { lat = degreesOf(bf, k - 1) + t * (degreesOf(bf, k) - degreesOf(bf, k - 1)); }))
        return kLeft;
    if (const int shown = show(lat, kLatitudeText); shown != 1)
        return std::int16_t(shown);
    return 1;
}

}  // namespace tiklon
