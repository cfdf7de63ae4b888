// The check log of a geographic calibration and the distance checks: equal
// degree steps along a line must give equal distances on a map drawn to
// scale. The log grows while the lines are fitted; "Testen" writes it anew
// for every line.
#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/GeoReference.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/CalibrationFileWriter.h"
#include "platform/help/Help.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace tiklon {

namespace {

// Entries in the current row of the dialog's information line.
int nInfoCount = 0;

// The constant exists for its initialiser, which registers the reset at program start. Closing the
// log also drops collected lines that were not yet committed.
const bool geoCheckLogRegistered = vb::registerSharedState([] {
    checkLog.close();
    strCheckLogFile.clear();
    nInfoCount = 0;
});

// A fraction, compared with the deviation before it is multiplied by 100 for the text;
// kCheckTolerance is compared with a value already in percent.
constexpr float kLogTolerance = 0.01f;  // 1 %
constexpr float kCheckTolerance = 5;  // percent
const QString kCheckTitle = QStringLiteral("Fehlerhafte Referenzpunkte");
constexpr int kCheckTopic = 427;

bool dialogOpen()
{
    // The order matters: Gridfrm is looked at only once the main window is known to be loaded.
    return frmMDI.loaded() && frmMDI->Gridfrm && dialog::loaded();
}

// A text followed by blanks up to the next print zone (every 14 columns).
QString zoned(const QString& text)
{
    // The empty second entry is what makes printZones fill the first zone with blanks.
    return calfile::printZones({text, QString()});
}

float quotient(float a, float b)
{
    // Plain float division would give infinity or NaN, and a NaN would pass the tolerance test in
    // compareIntervals as a good result. The error reaches the catch of the distance checks or the
    // step of Schreib_Distanz instead.
    if (b == 0)
        vb::raise(kDivisionByZero);
    return a / b;
}

// The distance checks' message box: OK -1, Cancel -2. The latitude check
// links its Help button to its topic.
std::int16_t reportCheck(const QString& text, int topic)
{
    vb::nMsgAnswer = vb::MsgBox(text, ui::vbOKCancel + ui::vbInformation + ui::vbMsgBoxHelpButton, kCheckTitle,
                                help::toolHelpFile(), topic);
    // cmdGeoTest_Click stops at -2 only, so OK means that the test goes on in spite of the
    // message.
    return vb::nMsgAnswer == ui::vbOK ? -1 : -2;
}

// A pair of points whose degrees run the wrong way: the direction text and
// the pair ("1-4" for the first, "4 - 7" for the second).
std::int16_t refuseDirection(const QString& text, int a, int b, bool second, int topic)
{
    return reportCheck(text + QString::number(a) + (second ? QStringLiteral(" - ") : QStringLiteral("-")) +
                           QString::number(b),
                       topic);
}

struct Interval {
    double d1 = 0;  // degree steps of the two intervals
    double d2 = 0;
    qint32 dist1 = 0;  // their straight pixel distances
    qint32 dist2 = 0;
};

qint32 pixelDistance(const GeoRfptRecord& a, const GeoRfptRecord& b)
{
    const double dx = double(b.xPix - a.xPix);
    const double dy = double(b.yPix - a.yPix);
    // Rounded to whole pixels: 300 across and 40 down give 302.65, stored as 303.
    return vb::CLng(std::sqrt(dx * dx + dy * dy));
}

// The pixels per degree rounded to three decimals, as the message shows them.
float shownPpd(float ppd)
{
    return float(QLocale().toDouble(vb::Format(ppd, QStringLiteral("###0.000"))));
}

// The common part of both distance checks: the degree steps are checked by
// the caller, the deviation of the two intervals here.
std::int16_t compareIntervals(const Interval& v, bool latitude, int a, int b, int c)
{
    const float ppd1 = shownPpd(quotient(float(v.dist1), float(v.d1)));
    const float ppd2 = shownPpd(quotient(float(v.dist2), float(v.d2)));
    // The deviation is relative to the first interval, so exchanging the two changes it. At one
    // degree each, 300 and 320 pixels give 6.67 percent and lead to the question; 300 and 290 give
    // 3.33 and pass.
    const float deviation = quotient(std::fabs(ppd1 - ppd2), ppd1) * 100.0f;
    // Exactly 5 percent still passes.
    if (!(deviation > kCheckTolerance))
        return 1;
    const QString tab = QStringLiteral("\t");
    const QString CR = QStringLiteral("\r");
    const auto n = [](int k) { return QString::number(k); };
    const QString degrees = QStringLiteral("#0.0000");
    QString text = (latitude ? QStringLiteral("Unterschiedliche Distanzen der Breitengrade folgender Referenzpunkte:  ")
                             : QStringLiteral("Unterschiedliche Distanzen der Längengrade folgender Referenzpunkte:  ")) +
                   n(a) + QLatin1Char('-') + n(b) + QLatin1Char('-') + n(c) + CR;
    text += CR;
    text += tab + tab + QStringLiteral("Distanz") + tab + QStringLiteral("Distanz") + CR;
    text += (latitude ? QStringLiteral("Referenzpunkte:  ") : QStringLiteral("Referenzpunkte: ")) + tab + n(a) +
            QStringLiteral(" - ") + n(b) + tab + n(b) + QStringLiteral(" - ") + n(c) + CR;
    text += (latitude ? QStringLiteral("n Breitengrade:  ") : QStringLiteral("n Längengrade:  ")) + tab +
            vb::Format(v.d1, degrees) + tab + vb::Format(v.d2, degrees) + CR;
    text += (latitude ? QStringLiteral("n Pixel:         ") : QStringLiteral("n Pixel:        ")) + tab +
            vb::CStr(double(v.dist1)) + tab + vb::CStr(double(v.dist2)) + CR;
    text += (latitude ? QStringLiteral("Pixel pro Breite:") : QStringLiteral("Pixel pro Länge:")) + tab +
            vb::CStr(ppd1) + tab + vb::CStr(ppd2) + tab + QStringLiteral("ungleich!") + CR;
    text += CR + vb::LoadResString(1698) + vb::LoadResString(1696) + vb::LoadResString(1658) + vb::LoadResString(1700);
    vb::nMsgAnswer = vb::MsgBox(text, ui::vbYesNo + ui::vbQuestion + ui::vbMsgBoxHelpButton, kCheckTitle,
                                help::toolHelpFile(), latitude ? kCheckTopic : 0);
    // Yes accepts the deviation and counts like a passed check; No gives the same -2 as Cancel in
    // the other messages and ends the test.
    return vb::nMsgAnswer == ui::vbYes ? 1 : -2;
}

}  // namespace

// --- the log file ------------------------------------------------------------------------

GeoCheckLog::GeoCheckLog() = default;
// Writes nothing: lines collected but not committed are lost, while a log opened with create
// already has its lines on disk because writeLine flushes each one.
GeoCheckLog::~GeoCheckLog() = default;

bool GeoCheckLog::isOpen() const
{
    // The log is open in one of two ways, collecting in memory or writing straight to a file.
    // collect and create both close first, so the two never hold together.
    return pending_.has_value() || (file_ && file_->isOpen());
}

// Touches no file: the path is only remembered, and an existing log stays as it is until commit.
void GeoCheckLog::collect(const QString& path)
{
    close();
    pending_ = QStringList();
    pendingPath_ = path;
}

void GeoCheckLog::commit()
{
    // Without collected lines there is nothing left to write, as a log opened with create is
    // already in its file.
    if (!pending_) {
        close();
        return;
    }
    // Lines and path are copied first because close clears both. Closing before the write also
    // means that a failed write leaves a closed log behind.
    const QStringList lines = *pending_;
    const QString path = pendingPath_;
    close();
    vb::writeTextLines(path, lines);
}

void GeoCheckLog::create(const QString& path)
{
    close();
    // Opened through a local pointer, so a failed opening leaves file_ empty and the log closed.
    // Unlike collect, this empties an existing file at once.
    auto file = std::make_unique<QFile>(path);
    vb::openFile(*file, QIODevice::WriteOnly | QIODevice::Truncate);
    file_ = std::move(file);
    filePath_ = path;
}

void GeoCheckLog::writeLine(const QString& line)
{
    if (!isOpen())
        vb::raise(vb::err::BadFileName);
    if (pending_) {
        pending_->append(line);
        return;
    }
    const QByteArray bytes = vb::cp1252::encode(line) + QByteArrayLiteral("\r\n");
    // The flush brings a full disk to light with the line that caused it, not at some later close.
    if (file_->write(bytes) != bytes.size() || !file_->flush()) {
        // A log cut short (or still empty) is no log: it goes, rather than stay as if complete.
        file_->close();
        // The file is closed and released before it is removed, since an open file cannot be
        // removed on every platform. isOpen is false from here on, so later lines are skipped by
        // the test in Schreib_Distanz.
        file_.reset();
        QFile::remove(filePath_);
        vb::raise(vb::err::DiskFull);
    }
}

void GeoCheckLog::close()
{
    if (file_)
        file_->close();
    file_.reset();
    pending_.reset();
    pendingPath_.clear();
    // A new opening starts with a clean slate: a failure is reported again even if the previous
    // log was given up.
    givenUp_ = false;
}

void Open_CheckLog(bool collect)
{
    checkLog.close();
    // Named as the calibration file is: up to the first "." of the file name.
    const QString base = calfile::baseName(strMapPath);
    // An empty base would leave the bare name "log" as the path.
    if (base.isEmpty())
        vb::raise(vb::err::BadFileName);
    const QString path = base + QStringLiteral("log");
    // The main program's recent-maps log is never overwritten.
    if (vb::SameFile(path, vb::inProgramFolder(QStringLiteral("Map.log"))))
        vb::raise(vb::err::PermissionDenied);
    // Set only after both refusals, so a refused opening keeps the previous name; set before the
    // file is created, so it is known even if that fails.
    strCheckLogFile = path;
    if (collect)
        checkLog.collect(path);
    else
        checkLog.create(path);
    checkLog.writeLine(QStringLiteral("Karte: ") + strMapPath);
    checkLog.writeLine(QStringLiteral("Prüfung der Geo-Referenz"));
    checkLog.writeLine(QString());
}

// Writes the entry for one line: it takes the line's three points as two neighbouring pairs, works
// out pixels per degree for each and compares the two. The result goes to the log and, with the
// dialog open, to its information line. An open log is continued, whether collecting or not;
// otherwise the function opens one that writes directly.
void Schreib_Distanz(std::int16_t k, std::int16_t nKind)
{
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(QStringLiteral("Fehler: Schreib_Distanz"));
    // Lines are written only while the log is open: after a log that could
    // not be opened or written the entry still reaches the dialog. A log
    // that fails is reported once and given up for this opening.
    const auto giveUp = [](const QString& text) {
        checkLog.giveUp();
        vb::MsgBox(text, ui::vbOKOnly + ui::vbInformation, QStringLiteral("Fehler: Schreib_Distanz"));
    };
    const auto write = [&giveUp](const QString& line) {
        if (!checkLog.isOpen())
            return;
        if (auto e = vb::attempt([&] { checkLog.writeLine(line); }))
            giveUp(e->description() + QStringLiteral("\r") + strCheckLogFile
                   + QStringLiteral("\rLog-Datei für Koordinatenprüfung kann nicht geschrieben werden."));
    };
    if (checkLog.isOpen()) {
        if (!step([&] { write(QString()); }))
            return;
    } else if (!checkLog.givenUp()) {
        // Open_CheckLog clears the given-up mark when it closes the old log, so the mark is set
        // after the failure. It keeps the next entries from trying again and showing the same
        // message each time.
        if (auto e = vb::attempt([] { Open_CheckLog(); }))
            giveUp(e->description() + QStringLiteral("\rLog-Datei für Koordinatenprüfung kann nicht geöffnet werden."));
    }

    const bool latitude = nKind == kLatitude;
    QString names[3];
    std::int16_t numbers[3] = {};
    if (!step([&] { Get_RfptName(k, nKind, names[0], names[1], names[2], numbers[0], numbers[1], numbers[2]); }))
        return;
    float d[2] = {};
    qint32 p[2] = {};
    QString texts[3];
    if (!step([&] {
            for (int j = 0; j < 3; ++j) {
                const GeoRfptRecord& point = element(arrGeoRfPkt, numbers[j]);
                // Along a latitude line the longitude changes, so the texts, degree steps and
                // pixels of a latitude entry come from Lon and x, those of a longitude entry from
                // Lat and y.
                texts[j] = latitude ? point.LonText.text() : point.LatText.text();
            }
            for (int j = 0; j < 2; ++j) {
                const GeoRfptRecord& a = element(arrGeoRfPkt, numbers[j]);
                const GeoRfptRecord& b = element(arrGeoRfPkt, numbers[j + 1]);
                // The steps keep their sign: latitude falls while y grows down the map, which
                // gives negative pixels per degree. The comparison below takes absolute values.
                d[j] = vb::CSng(latitude ? b.Lon - a.Lon : b.Lat - a.Lat);
                p[j] = latitude ? b.xPix - a.xPix : b.yPix - a.yPix;
            }
        }))
        return;

    const QString label = latitude ? QStringLiteral(" Länge: ") : QStringLiteral(" Breite: ");
    const QString steps = latitude ? QStringLiteral(" Längengrade:") : QStringLiteral(" Breitengrade:");
    bool asymmetric = false;
    QString percent;
    float ppd[2] = {};
    for (int j = 0; j < 2; ++j) {
        const QString& A = names[j];
        const QString& B = names[j + 1];
        // Without a degree step there is nothing to compare: the pair's
        // first line holds only its name.
        if (d[0] == 0 || d[1] == 0) {
            if (!step([&] { write(zoned(A)); }))
                return;
            continue;
        }
        if (!step([&] {
                // The divisors are not zero after the test above, but ppd[1] is zero if two points
                // share a pixel position, hence quotient below. With 300 and 306 pixels over 0.5
                // degrees each, 600 / 612 is 0.980, the deviation 0.020 and the entry asymmetric
                // at 2.0 percent.
                ppd[0] = float(p[0]) / d[0];
                ppd[1] = float(p[1]) / d[1];
                const float deviation = std::fabs(1 - std::fabs(quotient(ppd[0], ppd[1])));
                asymmetric = deviation >= kLogTolerance;
                percent = vb::Format(deviation * 100, QStringLiteral("####0.0"));
            }))
            return;
        if (!step([&] {
                write(latitude ? calfile::printZones({A, label + texts[j] + B + label + texts[j + 1]})
                               : calfile::printZones({A, label + texts[j] + B, label + texts[j + 1]}));
            }))
            return;
        if (!step([&] {
                write(calfile::printZones({QStringLiteral("Distanz ") + A + QStringLiteral(" - ") + B,
                                           QStringLiteral(": ") + vb::Format(ppd[j] / 3, QStringLiteral("###0.000")) +
                                               QStringLiteral(" mm/Grad")}));
            }))
            return;
        if (!step([&] {
                write(calfile::printZones({vb::Format(d[j], QStringLiteral("###.######")) + steps,
                                           vb::Format(double(p[j]) / 3, QStringLiteral("####0.00")) +
                                               QStringLiteral(" Millimeter")}));
            }))
            return;
    }

    // The log's verdict lines are written in this block too, so without the open dialog an entry
    // holds only the distances.
    if (dialogOpen()) {
        const QString joined = names[0] + QLatin1Char('-') + names[1] + QLatin1Char('-') + names[2];
        if (!step([] { dialog::setGeoTestHighlight(true); }))
            return;
        QString separator = QStringLiteral("    ");
        // The count outlives the call. Three entries are followed by blanks, the fourth by a line
        // break, and counting starts again at 0.
        if (++nInfoCount > 3) {
            separator = QStringLiteral("\r");
            nInfoCount = 0;
        }
        if (asymmetric) {
            if (!step([&] {
                    // As long as the information line lacks "asym", the two resource texts replace
                    // it whole, earlier entries included; after that entries are only appended.
                    if (!dialog::infoText().contains(QStringLiteral("asym")))
                        dialog::setInfoText(vb::LoadResString(1702) + vb::LoadResString(1704));
                    dialog::setInfoText(dialog::infoText() + joined + QStringLiteral(" ?      ") + separator);
                }))
                return;
            if (!step([&] {
                    write(QStringLiteral("Distanzfehler > 1%: ") + joined + QStringLiteral(" ?      ") + percent +
                          QStringLiteral(" Prozent"));
                    write(vb::LoadResString(1702));
                    write(vb::LoadResString(1704));
                }))
                return;
        } else {
            if (!step([&] { dialog::setInfoText(dialog::infoText() + joined + QStringLiteral(" Ok      ") + separator); }))
                return;
            if (!step([&] {
                    write(QStringLiteral("Distanzfehler < 1%: ") + joined + QStringLiteral(" Ok      ") + percent +
                          QStringLiteral(" Prozent"));
                }))
                return;
        }
    }
    if (!step([&] { write(QString(25, QLatin1Char('-'))); }))
        return;
    // The result is not needed, as nothing follows this step.
    step([&] { write(QString()); });
}

// Takes three points that lie three numbers apart, for k 2 the points 2, 5 and 8, and expects
// their latitude to fall from one to the next. Returns 1 if the distances pass or are accepted, -1
// after a message closed with OK and -2 to stop the test.
std::int16_t Check_BreitenDistanz(std::int16_t k)
{
    try {
        const int a = k, b = k + 3, c = k + 6;
        const GeoRfptRecord& pa = element(arrGeoRfPkt, a);
        const GeoRfptRecord& pb = element(arrGeoRfPkt, b);
        const GeoRfptRecord& pc = element(arrGeoRfPkt, c);
        Interval v;
        v.d1 = pa.Lat - pb.Lat;
        const QString direction = vb::LoadResString(1674) + QStringLiteral("Breitengrad der Referenzpunkte: ");
        if (v.d1 <= 0)
            return refuseDirection(direction, a, b, false, kCheckTopic);
        v.dist1 = pixelDistance(pa, pb);
        v.d2 = pb.Lat - pc.Lat;
        // Two equal latitudes pass this test but not the comparison: quotient raises on the zero
        // step and the catch below shows the error.
        if (v.d2 < 0)
            return refuseDirection(direction, b, c, true, kCheckTopic);
        v.dist2 = pixelDistance(pb, pc);
        return compareIntervals(v, true, a, b, c);
    } catch (const vb::VbError& e) {
        // An error ends here as a message, so the caller's step does not count it as a failure.
        return reportCheck(e.description(), kCheckTopic);
    }
}

std::int16_t Check_LaengenDistanz(std::int16_t k)
{
    try {
        if (k < 1 || k > 3)
            return reportCheck(vb::LoadResString(1672), 0);
        // Three consecutive points, for k 2 the points 4, 5 and 6, whose longitude must not fall
        // from one to the next.
        const int a = 3 * k - 2, b = 3 * k - 1, c = 3 * k;
        const GeoRfptRecord& pa = element(arrGeoRfPkt, a);
        const GeoRfptRecord& pb = element(arrGeoRfPkt, b);
        const GeoRfptRecord& pc = element(arrGeoRfPkt, c);
        Interval v;
        v.d1 = pb.Lon - pa.Lon;
        const QString direction = vb::LoadResString(1694) + vb::LoadResString(1672) + QStringLiteral("Länge: ");
        if (v.d1 < 0)
            return refuseDirection(direction, a, b, false, 0);
        v.dist1 = pixelDistance(pa, pb);
        v.d2 = pc.Lon - pb.Lon;
        if (v.d2 < 0)
            return refuseDirection(direction, b, c, true, 0);
        v.dist2 = pixelDistance(pb, pc);
        return compareIntervals(v, false, a, b, c);
    } catch (const vb::VbError& e) {
        return reportCheck(e.description(), 0);
    }
}

}  // namespace tiklon

namespace tiklon::forms {

// Runs both distance checks and writes both log entries for each of the three line numbers, then
// saves the log and offers to show it. Check_BreitenDistanz compares latitude steps, while the
// latitude entry of Schreib_Distanz holds longitude steps, so a check and the entry after it
// measure different things.
void frmGrid::cmdGeoTest_Click()
{
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(QStringLiteral("Fehler: geografische Koordinaten prüfen"));
    const auto leave = [] { checkLog.close(); };
    // Every way out has to close the log, or the next Schreib_Distanz would add to the lines
    // collected here. A step that failed but was not cancelled still returns true.
    const auto run = [&](const std::function<void()>& fn) {
        if (step(fn))
            return true;
        leave();
        return false;
    };
    // The lines are collected and written at the end: a check cancelled or
    // failed leaves the previous log as it was.
    if (!run([this] { lblInfo->setText(QString()); }) || !run([] { Open_CheckLog(true); }))
        return;
    for (std::int16_t i = 1; i <= 3; ++i) {
        std::int16_t answer = 1;
        if (!run([&] { answer = Check_BreitenDistanz(i); }))
            return;
        // The answers 1 and -1 both go on; only -2 ends the test.
        if (answer == -2) {
            leave();
            return;
        }
        if (!run([&] { Schreib_Distanz(i, kLatitude); }) || !run([&] { answer = Check_LaengenDistanz(i); }))
            return;
        if (answer == -2) {
            leave();
            return;
        }
        if (!run([&] { Schreib_Distanz(i, 'L'); }))
            return;
    }
    // Only a check that ran through replaces the old log.
    if (step.failures() > 0 || !run([] { checkLog.commit(); }) || step.failures() > 0) {
        leave();
        return;
    }
    if (!run([this] {
            lblInfo->setText(lblInfo->text() + QStringLiteral("\rLog-Datei: ") + strCheckLogFile);
            lblInfo->Tag.clear();
            cmdGeoTest->setBackColor(normalButtonColour());
        }))
        return;
    vb::nMsgAnswer = vb::MsgBox(QStringLiteral("Möchten Sie die Prüfergebnisse ansehen?"), ui::vbYesNo + ui::vbInformation,
                                QStringLiteral("geografische Koordinaten prüfen"));
    // The file is complete by now, since commit writes all lines at once and closes the log.
    if (vb::nMsgAnswer == ui::vbYes)
        run([] { ui::host().openDocument(strCheckLogFile); });
    leave();
}

}  // namespace tiklon::forms
