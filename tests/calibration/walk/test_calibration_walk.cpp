// A walk through the calibration tool at random, from a seed, as the tool
// runs on its own: started as its real start does on a copy of the example
// map (uncalibrated, or with a UTM, Gauss-Krüger or geographic calibration
// beside it, the seed choosing), then menu commands, the calibration
// dialog's tabs, buttons, options and lists, values typed key by key into
// its boxes (corners, zones, pixels, degrees: valid, out of range, too many
// digits, blanks, degrees-minutes-seconds), clicks and drags on the map,
// keys, the toolbar, the tool windows (colour, font, line width and style)
// and the program's end through "Referenzierung beenden" followed by a new
// start on the same map. The scripted host answers every box at random; a
// timer answers the tool's own windows a step waits in. After each step: no
// crash, no hang (watchdog), no Qt warning, no escaped error, every shown
// window on the screen, every calibration file written in the step read back
// by both programs' readings (the metric corners and zone as the dialog
// shows them, the nine geographic points on the map),
// and after a new start the map comes up with the calibration saved last.
//
// VK_WALK_SEED replays a walk, VK_WALK_STEPS sets its length,
// VK_WALK_STEP_SECONDS the watchdog's limit per step, VK_WALK_VERBOSE=1
// prints every step and answer, VK_WALK_CALIBRATION=none|utm|gk|geo sets the
// map's calibration, VK_WALK_SKIP=placement,saved,starts leaves checks out.

#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/CalibrationFile.h"
#include "common/frmDialog.h"
#include "platform/runtime/App.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/TestUiHost.h"
#include "support/ExampleCalibration.h"
#include "support/ExampleFiles.h"
#include "support/TestEnv.h"
#include "support/WalkGuards.h"
#include "support/WalkWindows.h"
#include "support/WrittenCalibration.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using namespace walkguard;
using walkwin::buttonsIn;
using walkwin::closePopups;
using walkwin::pressAndRelease;

QWidget* mainWindow()
{
    return tiklon::frmMDI.loaded() ? tiklon::frmMDI.get() : nullptr;
}

QList<QWidget*> walkableWindows()
{
    return walkwin::walkableWindows(mainWindow());
}

bool checking(const char* name)
{
    static const QStringList skipped = qEnvironmentVariable("VK_WALK_SKIP").split(u',', Qt::SkipEmptyParts);
    return !skipped.contains(QLatin1String(name));
}

enum class Ground { None, Utm, GaussKrueger, Geographic };

QString groundName(Ground g)
{
    switch (g) {
    case Ground::Utm:
        return QStringLiteral("a UTM calibration");
    case Ground::GaussKrueger:
        return QStringLiteral("a Gauss-Krüger calibration");
    case Ground::Geographic:
        return QStringLiteral("a geographic calibration");
    case Ground::None:
        break;
    }
    return QStringLiteral("no calibration");
}

// The calibration beside the map, written by the tool's own writer.
bool writeGround(const QString& map, Ground g)
{
    switch (g) {
    case Ground::None:
        return true;
    case Ground::Utm:
        return !testenv::writeCalibrationLines(map, testenv::exampleUtmCalibration()).isEmpty();
    case Ground::GaussKrueger:
        return !testenv::writeCalibration(map, testenv::metricCalibration(testenv::CalSystem::GaussKrueger,
                                                                          QStringLiteral("Karte.bmp")))
                    .isEmpty();
    case Ground::Geographic:
        return !testenv::writeWholeMapGeoCalibration(map).isEmpty();
    }
    return false;
}

// The calibration files of a folder and their bytes.
QMap<QString, QByteArray> calibrationFiles(const QString& folder)
{
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (!name.endsWith(QLatin1String("cal"), Qt::CaseInsensitive))
            continue;
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out.insert(dir.filePath(name), f.readAll());
    }
    return out;
}

// The grid kind a file names, read as the tool reads it.
calfile::System systemOf(const QString& path)
{
    const QStringList lines = calfile::readLines(path);
    return calfile::parse(lines, calfile::kCalibrationTool).system;
}

// A calibration file written in the step, read back by both programs'
// readings: the kind the map now shows, no field that fails, the metric
// corners and zone the dialog shows, nine geographic points on the map.
// Empty when all agree.
QString savedFault(const QString& path)
{
    QStringList lines;
    const std::optional<vb::VbError> unread = vb::attempt([&] { lines = calfile::readLines(path); });
    if (unread)
        return QStringLiteral("the calibration written to %1 cannot be read: %2").arg(path, unread->description());
    const struct {
        const char* name;
        const calfile::ReadOptions& options;
    } readings[] = {{"the tool's reading", calfile::kCalibrationTool}, {"the main program's reading", calfile::kMainProgram}};
    // The map shown is the file's own: a save asked for as another map is
    // opened writes the calibration of the map that closes.
    const QFileInfo file(path);
    const QFileInfo map(tiklon::strMapPath);
    const bool shown = tiklon::frmMDI->karte && tiklon::Map.loaded() && file.absolutePath() == map.absolutePath()
                       && file.completeBaseName().compare(map.completeBaseName(), Qt::CaseInsensitive) == 0;
    const bool dialog = tiklon::frmGrid.loaded();
    for (const auto& reading : readings) {
        const calfile::Calibration c = calfile::parse(lines, reading.options);
        const QString head = QStringLiteral("the calibration written to %1, in %2: ").arg(path, QLatin1String(reading.name));
        if (!c.failures.empty())
            return head + QStringLiteral("line %1 fails (%2 %3)")
                              .arg(c.failures.front().line)
                              .arg(c.failures.front().number)
                              .arg(c.failures.front().description);
        if (c.system == calfile::System::None)
            return head + QStringLiteral("it names no grid");
        // The metric save sets the map's kind; a geographic file may be written
        // again from the points held after the grid was deleted (open).
        // A map opened again with several calibration files beside it shows
        // none until the user chooses one ("Grid > auswählen").
        const bool choosing = shown && tiklon::Map->Grid == 0 && tiklon::frmMDI->mnuChooseGrid->Enabled();
        if (shown && !choosing && calfile::isMetric(c.system) && int(c.system) != tiklon::Map->Grid)
            return head + QStringLiteral("it names grid %1, the map shows grid %2").arg(int(c.system)).arg(tiklon::Map->Grid);
        if (calfile::isMetric(c.system) && dialog && shown) {
            const tiklon::forms::frmGrid& d = *tiklon::frmGrid;
            // The main program reads the zone up to the datum, meridian included.
            if (&reading.options == &calfile::kCalibrationTool && c.zone.trimmed() != d.txtZone->text().trimmed())
                return head + QStringLiteral("zone \"%1\", the dialog shows \"%2\"").arg(c.zone, d.txtZone->text());
            for (std::size_t i = 0; i < 4; ++i) {
                if (!c.corners[i])
                    continue;
                const std::array<QString, 4> boxes{d.txtX[i]->text(), d.txtY[i]->text(), d.txtPix_X[i]->text(),
                                                   d.txtPix_Y[i]->text()};
                // An empty row (its values add up to 0) reads as the boxes' first texts.
                double sum = 0;
                for (const QString& box : boxes)
                    sum += vb::Val(box);
                if (sum == 0)
                    continue;
                for (std::size_t k = 0; k < 4; ++k)
                    if (c.corners[i]->texts[k].trimmed() != boxes[k].trimmed())
                        return head + QStringLiteral("corner %1 field %2 reads \"%3\", the dialog shows \"%4\"")
                                          .arg(i)
                                          .arg(k + 1)
                                          .arg(c.corners[i]->texts[k], boxes[k]);
            }
        }
        // Nine points on the map. (The take writes the calibration as it
        // stood before it moves a point, so the model may have moved on.)
        // The map is the file's own, its picture of the same name: a save
        // asked for while another map opens writes the map of before.
        QSize mapSize(tiklon::nMapWidth, tiklon::nMapHeight);
        const QFileInfo cal(path);
        for (const QFileInfo& picture : cal.dir().entryInfoList(QDir::Files))
            if (picture.completeBaseName() == cal.completeBaseName() && picture.suffix().compare(QLatin1String("cal"), Qt::CaseInsensitive) != 0)
                if (const QSize size = QImageReader(picture.filePath()).size(); size.isValid())
                    mapSize = size;
        if (c.system == calfile::System::Geographic) {
            for (int n = 1; n <= 9; ++n) {
                const std::optional<calfile::PointColumns>& p = c.points[std::size_t(n - 1)];
                if (!p)
                    return head + QStringLiteral("point R%1 is missing").arg(n);
                const qint64 x = p->xPix.toLongLong(), y = p->yPix.toLongLong();
                if (x <= 0 || y <= 0 || (mapSize.width() > 0 && (x > mapSize.width() || y > mapSize.height())))
                    return head + QStringLiteral("point R%1 lies at %2,%3, off the map").arg(n).arg(p->xPix, p->yPix);
            }
        }
    }
    return {};
}

// Typed into the dialog's boxes: valid values, out of range, too many
// digits, blanks, letters, signs and degrees-minutes-seconds.
const QStringList kRechts{QStringLiteral("496500"), QStringLiteral("4965"), QStringLiteral("4564000"),
                          QStringLiteral("564000"), QStringLiteral("99999999"), QStringLiteral("1234567890123"),
                          QStringLiteral("   "), QStringLiteral("abc"), QStringLiteral("-5"), QStringLiteral("4,5")};
const QStringList kHoch{QStringLiteral("5326700"), QStringLiteral("53267"), QStringLiteral("5636000"),
                        QStringLiteral("99999999"), QStringLiteral("0"), QStringLiteral("   "), QStringLiteral("x1")};
const QStringList kPixel{QStringLiteral("100"), QStringLiteral("1400"), QStringLiteral("0"), QStringLiteral("-7"),
                         QStringLiteral("99999"), QStringLiteral("12a"), QStringLiteral(" "), QStringLiteral("3000000000")};
const QStringList kZone{QStringLiteral("32"), QStringLiteral("32T"), QStringLiteral("4"), QStringLiteral("3"),
                        QStringLiteral("61"), QStringLiteral("0"), QStringLiteral("ab"), QStringLiteral(" ")};
const QStringList kDegrees{QStringLiteral("+009,100000"), QStringLiteral("0091"), QStringLiteral("+9"),
                           QStringLiteral("-012,5"), QStringLiteral("+180,000001"), QStringLiteral("+999,999999"),
                           QStringLiteral("009\u00b005'30\""), QStringLiteral("009 05 30"), QStringLiteral("48122"),
                           QStringLiteral("+ 48,200000"), QStringLiteral("-91"), QStringLiteral("abc"),
                           QStringLiteral("  "), QStringLiteral("0000000000000")};
const QStringList kOther{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("abc"),
                         QStringLiteral("5km"), QStringLiteral("0,5"), QStringLiteral("99999999999")};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};

const Key kKeys[] = {
    {Qt::Key_Escape, {}, "Esc"},    {Qt::Key_Return, {}, "Enter"},   {Qt::Key_Tab, {}, "Tab"},
    {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},                  {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
    {Qt::Key_F1, {}, "F1"},         {Qt::Key_F2, {}, "F2"},          {Qt::Key_F3, {}, "F3"},
    {Qt::Key_Delete, {}, "Del"},    {Qt::Key_Backspace, {}, "Backspace"},
    {Qt::Key_Up, {}, "Up"},         {Qt::Key_Down, {}, "Down"},      {Qt::Key_Left, {}, "Left"},
    {Qt::Key_Right, {}, "Right"},   {Qt::Key_Home, {}, "Home"},      {Qt::Key_End, {}, "End"},
    {Qt::Key_Space, {}, "Space"},   {Qt::Key_5, {}, "5"},            {Qt::Key_Minus, {}, "-"},
    {Qt::Key_Plus, {}, "+"},        {Qt::Key_A, {}, "a"},
};

class ToolWalk {
public:
    ToolWalk(quint64 seed, const QString& folder, const QString& map) : seed_(seed), folder_(folder), map_(map), rng_(seed)
    {
    }

    int pick(int n) { return n > 1 ? int(rng_() % quint64(n)) : 0; }
    int pickInside(int n) { return n > 1 ? int(insideRng_() % quint64(n)) : 0; }
    bool chance(int percent) { return pick(100) < percent; }

    void noteAnswer(const QString& answer) { note(QStringLiteral("host: ") + answer); }

    // The tool's start as its real start: the map on the command line.
    void start(const QString& map)
    {
        vb::setStringTable(vb::StringTable::Tiklon);
        vb::App::setArguments({map});
        tiklon::frmMDI->MDIForm_Load();
        QCoreApplication::processEvents();
    }

    // A new start after the program's end: what a new process starts from,
    // no window and no state; the folders keep their files.
    void startAgain(const QString& map)
    {
        auto report = std::move(testenv::host().onFailure);
        ui::unloadAllForms(ui::vbFormCode, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testenv::host().onFailure = std::move(report);
        vb::resetSharedState();
        start(map);
    }

    // Runs the walk; returns the fault found, empty when none.
    QString run(int steps, int limitSeconds);

    // The calibration file saved last and its bytes (the one written at the
    // walk's start among them).
    QString savedFile;
    QByteArray savedBytes;

private:
    struct Step {
        Step() = default;
        Step(QString what_, std::function<void()> act_) : what(std::move(what_)), act(std::move(act_)) {}
        QString what;
        std::function<void()> act;
        // Esc pressed in this window: it goes (or asks).
        QPointer<QWidget> escFrom;
        // The program's end and a new start: what must have come back.
        std::function<QString()> startCheck;
        bool ends = false;
    };

    void note(const QString& line)
    {
        history_ << QStringLiteral("    ") + line;
        if (qEnvironmentVariableIntValue("VK_WALK_VERBOSE") != 0)
            std::fprintf(stderr, "    %s\n", qPrintable(line));
    }

    Step nextStep();
    Step menuStep();
    Step dialogStep();
    Step typingStep(tiklon::forms::frmGrid& d);
    Step mapStep();
    Step keyStep();
    Step toolbarStep();
    Step windowStep();
    Step endStep();
    Step windowAction(QPointer<QWidget> window, bool inside, bool closeOnly);
    void answerInside();
    QString history() const { return history_.join(QStringLiteral("\n  ")); }

    quint64 seed_;
    QString folder_;
    QString map_;
    std::mt19937_64 rng_;
    std::mt19937_64 insideRng_;
    int step_ = 0;
    QStringList history_;
    bool inStep_ = false;
    QElapsedTimer stepClock_;
    qint64 lastInside_ = 0;
    int insideCount_ = 0;
    int insideDepth_ = 0;
    QSet<QWidget*> before_;
};

ToolWalk::Step ToolWalk::windowAction(QPointer<QWidget> window, bool inside, bool closeOnly)
{
    const auto pick = [this, inside](int n) { return inside ? pickInside(n) : this->pick(n); };
    walkwin::Action a = walkwin::windowAction(window, inside, closeOnly, pick);
    Step s{a.what, std::move(a.act)};
    if (a.esc)
        s.escFrom = window;
    return s;
}

ToolWalk::Step ToolWalk::menuStep()
{
    QList<ui::MenuItem*> items;
    for (ui::MenuItem* item : tiklon::frmMDI->findChildren<ui::MenuItem*>())
        if (!item->subMenu() && !item->isSeparator() && item->reachable() && item->runsCommand()
            && item != tiklon::frmMDI->mnuVelkorFini)
            items << item;
    if (items.isEmpty())
        return {};
    QPointer<ui::MenuItem> item = items[pick(int(items.size()))];
    return {QStringLiteral("menu %1 \"%2\"").arg(item->Name(), item->text()), [item] {
                closePopups();
                if (item)
                    item->trigger();
            }};
}

// A value typed key by key into one of the dialog's boxes: clicked first
// (its text kept, or selected and typed over, or the caret at its end),
// then perhaps left by Tab, Enter or a click elsewhere.
ToolWalk::Step ToolWalk::typingStep(tiklon::forms::frmGrid& d)
{
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : d.findChildren<QLineEdit*>())
        if (box->isVisible() && box->isEnabled())
            boxes << box;
    if (boxes.isEmpty())
        return {};
    QPointer<QLineEdit> box = boxes[pick(int(boxes.size()))];
    const auto in = [&](const auto& array) { return std::find(array.begin(), array.end(), box.data()) != array.end(); };
    const QStringList& table = in(d.txtX)                                                 ? kRechts
                               : in(d.txtY)                                               ? kHoch
                               : in(d.txtPix_X) || in(d.txtPix_Y) || box == d.txt_Geo_X_Pix
                                       || box == d.txt_Geo_Y_Pix                          ? kPixel
                               : box == d.txtZone                                         ? kZone
                               : box == d.txtGeoLg || box == d.txtGeoBr                   ? kDegrees
                                                                                          : kOther;
    QString text = table[pick(int(table.size()))];
    if (chance(25)) {
        // Digits of any length.
        text.clear();
        for (int i = pick(10) + 1; i > 0; --i)
            text += QChar(u'0' + pick(10));
    }
    const int how = pick(3);  // 0 the caret where the click puts it, 1 all selected, 2 at the end
    const int leave = pick(4);  // 0 stays, 1 Tab, 2 Enter, 3 a click on the dialog's info line
    const QPoint at(pick(std::max(1, box->width())), box->height() / 2);
    static const char* const hows[] = {"at the click", "over the selection", "at the end"};
    static const char* const leaves[] = {"", ", then Tab", ", then Enter", ", then a click on the info line"};
    return {QStringLiteral("typing \"%1\" into %2 (%3) %4%5")
                .arg(text, box->objectName(), box->text(), QLatin1String(hows[how]), QLatin1String(leaves[leave])),
            [box, text, how, leave, at] {
                if (!box || !box->isVisible() || !box->isEnabled())
                    return;
                walkwin::userClick(box.data(), Qt::LeftButton, {}, at);
                if (!box)
                    return;
                if (how == 1)
                    QTest::keyClick(box.data(), Qt::Key_A, Qt::ControlModifier);
                else if (how == 2 && box)
                    QTest::keyClick(box.data(), Qt::Key_End);
                for (const QChar c : text) {
                    if (!box || !box->isVisible())
                        return;
                    const Qt::Key key = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
                    QTest::sendKeyEvent(QTest::Click, box.data(), key, QString(c), Qt::NoModifier);
                }
                if (!box || !box->isVisible())
                    return;
                if (leave == 1 || leave == 2)
                    pressAndRelease(box.data(), leave == 1 ? Qt::Key_Tab : Qt::Key_Return, Qt::NoModifier);
                else if (leave == 3 && tiklon::frmGrid.loaded())
                    walkwin::userClick(tiklon::frmGrid->lblInfo, Qt::LeftButton);
            }};
}

ToolWalk::Step ToolWalk::dialogStep()
{
    if (!tiklon::frmGrid.loaded() || !tiklon::frmGrid->isVisible())
        return {};
    tiklon::forms::frmGrid& d = *tiklon::frmGrid;
    const int kind = pick(100);
    if (kind < 12) {
        QTabBar* tabs = d.tbsOptions;
        if (!tabs->isVisible() || tabs->count() == 0)
            return {};
        const int i = pick(tabs->count());
        const QPoint at = tabs->tabRect(i).center();
        QPointer<QTabBar> bar = tabs;
        return {QStringLiteral("tab %1 \"%2\" of the dialog").arg(i).arg(tabs->tabText(i)), [bar, at] {
                    if (bar && bar->isVisible())
                        walkwin::userClick(bar.data(), Qt::LeftButton, {}, at);
                }};
    }
    if (kind < 55)
        return typingStep(d);
    if (kind < 88) {
        const QList<QAbstractButton*> buttons = buttonsIn(&d);
        if (buttons.isEmpty())
            return {};
        QPointer<QAbstractButton> b = buttons[pick(int(buttons.size()))];
        return {QStringLiteral("button \"%1\" (%2) in the dialog").arg(b->text(), b->objectName()), [b] {
                    if (b && b->isVisible() && b->isEnabled())
                        walkwin::userClick(b.data(), Qt::LeftButton);
                }};
    }
    if (kind < 95) {
        QList<QComboBox*> lists;
        for (QComboBox* c : d.findChildren<QComboBox*>())
            if (c->isVisible() && c->isEnabled() && c->count() > 0)
                lists << c;
        if (lists.isEmpty())
            return {};
        QPointer<QComboBox> list = lists[pick(int(lists.size()))];
        const Qt::Key key = chance(50) ? Qt::Key_Down : Qt::Key_Up;
        return {QStringLiteral("%1 in the list %2 (%3)")
                    .arg(key == Qt::Key_Down ? QStringLiteral("Down") : QStringLiteral("Up"), list->objectName(),
                         list->currentText()),
                [list, key] {
                    if (!list || !list->isVisible())
                        return;
                    list->setFocus();
                    QTest::keyClick(list.data(), key);
                }};
    }
    // A click anywhere on the dialog: the style pictures, the point scheme, labels.
    const QPoint at(pick(std::max(1, d.width())), pick(std::max(1, d.height())));
    QPointer<QWidget> dialog = &d;
    return {QStringLiteral("click at %1,%2 in the dialog").arg(at.x()).arg(at.y()), [dialog, at] {
                if (dialog)
                    if (QWidget* child = dialog->childAt(at))
                        walkwin::userClick(child, Qt::LeftButton, {}, child->mapFrom(dialog.data(), at));
            }};
}

ToolWalk::Step ToolWalk::mapStep()
{
    if (!tiklon::Map.loaded() || !tiklon::Map->isVisible())
        return {};
    tiklon::forms::Map& map = *tiklon::Map;
    QWidget* main = tiklon::frmMDI.get();
    QPoint at(pick(std::max(1, map.width())), pick(std::max(1, map.height())));
    // The coordinate box, when it stands open: a press on it drags it.
    if (map.Text2->isVisible() && chance(25))
        at = map.Text2->geometry().center() + QPoint(pick(9) - 4, pick(9) - 4);
    const QPoint onMain = map.mapTo(main, at);
    const QRect shown = main->rect() & QRect(QPoint(0, 0), main->windowHandle()->size());
    if (!shown.contains(onMain))
        return {};
    const int kind = pick(10);
    const QString where = QStringLiteral("at window %1,%2 of the map").arg(at.x()).arg(at.y());
    // Each event only while the window lives: a press may end the program
    // (an error box's "Abbrechen").
    const QPointer<QWindow> window = main->windowHandle();
    if (kind < 6)
        return {QStringLiteral("click ") + where, [window, onMain] {
                    if (window)
                        QTest::mouseClick(window.data(), Qt::LeftButton, {}, onMain);
                }};
    if (kind < 7)
        return {QStringLiteral("double click ") + where, [window, onMain] {
                    if (window)
                        QTest::mouseClick(window.data(), Qt::LeftButton, {}, onMain);
                    if (window)
                        QTest::mouseDClick(window.data(), Qt::LeftButton, {}, onMain);
                }};
    if (kind < 8)
        return {QStringLiteral("right click ") + where, [window, onMain] {
                    if (window)
                        QTest::mouseClick(window.data(), Qt::RightButton, {}, onMain);
                }};
    QPoint travel(pick(161) - 80, pick(161) - 80);
    if (!shown.contains(onMain + travel))
        travel = QPoint();
    return {QStringLiteral("drag by %1,%2 from ").arg(travel.x()).arg(travel.y()) + where, [window, onMain, travel] {
                if (window)
                    QTest::mousePress(window.data(), Qt::LeftButton, {}, onMain);
                if (window)
                    QTest::mouseMove(window.data(), onMain + travel / 2);
                if (window)
                    QTest::mouseMove(window.data(), onMain + travel);
                if (window)
                    QTest::mouseRelease(window.data(), Qt::LeftButton, {}, onMain + travel);
            }};
}

ToolWalk::Step ToolWalk::keyStep()
{
    const Key key = kKeys[pick(int(std::size(kKeys)))];
    QWidget* window = QApplication::activeWindow();
    if (!window || !window->isVisible())
        window = tiklon::frmMDI.get();
    QPointer<QWidget> target = window;
    Step s{QStringLiteral("key %1 in \"%2\"").arg(QLatin1String(key.name), window->windowTitle()),
           [target, key] { pressAndRelease(target, key.key, key.modifiers); }};
    return s;
}

ToolWalk::Step ToolWalk::toolbarStep()
{
    QList<QAbstractButton*> buttons = buttonsIn(tiklon::frmMDI->Toolbar1);
    if (buttons.isEmpty())
        return {};
    QPointer<QAbstractButton> button = buttons[pick(int(buttons.size()))];
    const QString name = button->text().isEmpty() ? button->toolTip() : button->text();
    const bool right = chance(10);
    return {QStringLiteral("%1 toolbar button \"%2\"").arg(right ? QStringLiteral("right click on") : QStringLiteral("the"), name),
            [button, right] {
                closePopups();
                if (button && button->isVisible())
                    QTest::mouseClick(button.data(), right ? Qt::RightButton : Qt::LeftButton);
            }};
}

ToolWalk::Step ToolWalk::windowStep()
{
    QList<QWidget*> windows = walkableWindows();
    // The map's own window closes the map: rarely.
    if (tiklon::frmMDI->mdiArea && chance(5))
        for (QMdiSubWindow* sub : tiklon::frmMDI->mdiArea->subWindowList())
            if (sub->isVisible() && sub->widget())
                windows << sub;
    if (windows.isEmpty())
        return {};
    return windowAction(windows[pick(int(windows.size()))], false, false);
}

// "Referenzierung beenden", each question answered at random; when the
// program ended, a new start on the same map: it must come up with the
// calibration saved last.
ToolWalk::Step ToolWalk::endStep()
{
    if (!tiklon::frmMDI->mnuVelkorFini->reachable())
        return {};
    struct State {
        bool started = false;
        QString map;
    };
    auto state = std::make_shared<State>();
    Step s{QStringLiteral("menu mnuVelkorFini \"Referenzierung beenden\", then a new start"), [this, state] {
               closePopups();
               state->map = tiklon::frmMDI->karte ? tiklon::strMapPath : map_;
               tiklon::frmMDI->mnuVelkorFini->trigger();
               QCoreApplication::processEvents();
               if (!ui::programEnded())
                   return;
               note(QStringLiteral("the program ended; it starts again on %1").arg(state->map));
               startAgain(state->map);
               state->started = true;
           }};
    s.ends = true;
    s.startCheck = [this, state]() -> QString {
        if (!state->started || savedFile.isEmpty())
            return {};
        // The map saved on, its file unchanged, and no chooser between them.
        const QFileInfo saved(savedFile);
        if (QFileInfo(state->map).absolutePath() != saved.absolutePath()
            || calfile::baseName(state->map) + QStringLiteral("cal") != savedFile || ::frmDialog.loaded())
            return {};
        QFile f(savedFile);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != savedBytes)
            return {};
        if (calibrationFiles(saved.absolutePath()).size() != 1)
            return {};
        const int kind = int(systemOf(savedFile));
        if (!tiklon::Map.loaded() || tiklon::Map->Grid != kind)
            return QStringLiteral("after the new start the map shows grid %1; %2 saved grid %3:\n    %4")
                .arg(tiklon::Map.loaded() ? tiklon::Map->Grid : -1)
                .arg(savedFile)
                .arg(kind)
                .arg(calfile::readLines(savedFile).mid(0, 40).join(QStringLiteral("\n    ")).left(4000));
        return {};
    };
    return s;
}

ToolWalk::Step ToolWalk::nextStep()
{
    for (;;) {
        const int kind = pick(200);
        Step s;
        if (kind < 2)
            s = endStep();
        else if (kind < 42)
            s = menuStep();
        else if (kind < 112)
            s = dialogStep();
        else if (kind < 142)
            s = mapStep();
        else if (kind < 162)
            s = keyStep();
        else if (kind < 178)
            s = toolbarStep();
        else
            s = windowStep();
        if (s.act)
            return s;
    }
}

void ToolWalk::answerInside()
{
    if (!inStep_ || insideDepth_ > 4)
        return;
    const qint64 now = stepClock_.elapsed();
    if (now - lastInside_ < 40)
        return;
    if (walkwin::closeActivePopup()) {
        lastInside_ = now;
        history_ << QStringLiteral("    inside: the pop-up closes");
        return;
    }
    QWidget* target = QApplication::activeModalWidget();
    if (!target && now > 400) {
        // A window the step shows and waits in without being modal.
        for (QWidget* w : walkableWindows())
            if (!before_.contains(w))
                target = w;
    }
    if (!target && now > 2000) {
        // A window shown before the step that the step waits in (the dialog's question window).
        const QList<QWidget*> windows = walkableWindows();
        if (!windows.isEmpty())
            target = windows.last();
    }
    if (!target || !target->isVisible())
        return;
    lastInside_ = now;
    ++insideCount_;
    Step s = windowAction(target, true, insideCount_ > 25);
    setText(g_inside, sizeof g_inside, s.what);
    history_ << QStringLiteral("    inside: ") + s.what;
    walkwin::actInside(target, s.act, insideDepth_);
}

QString ToolWalk::run(int steps, int limitSeconds)
{
    CrashReport crashReport;
    Watchdog watchdog(limitSeconds);
    QTimer inside;
    inside.setInterval(20);
    QObject::connect(&inside, &QTimer::timeout, [this] { answerInside(); });
    inside.start();
    const bool verbose = qEnvironmentVariableIntValue("VK_WALK_VERBOSE") != 0;
    for (step_ = 1; step_ <= steps; ++step_) {
        Step s = nextStep();
        history_ << QStringLiteral("step %1: %2").arg(step_).arg(s.what);
        while (history_.size() > 60)
            history_.removeFirst();
        if (verbose)
            std::fprintf(stderr, "%d: %s\n", step_, qPrintable(s.what));
        const QString where = QStringLiteral("seed %1, step %2: %3").arg(seed_).arg(step_).arg(s.what);
        setText(g_where, sizeof g_where, where);
        setText(g_inside, sizeof g_inside, QStringLiteral("none"));
        setText(g_history, sizeof g_history, history());
        insideRng_.seed(seed_ * 1000003u + quint64(step_));
        testenv::host().reset();
        before_.clear();
        for (QWidget* w : walkableWindows())
            before_ << w;
        insideCount_ = 0;
        lastInside_ = 0;
        const QMap<QString, QByteArray> filesBefore = calibrationFiles(folder_);
        stepClock_.start();
        inStep_ = true;
        g_stepStarted = nowMs();
        QString fault;
        try {
            s.act();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } catch (const vb::VbError& e) {
            fault = QStringLiteral("error %1 escaped: %2").arg(e.number()).arg(e.description());
        } catch (const std::exception& e) {
            fault = QStringLiteral("exception escaped: ") + QString::fromUtf8(e.what());
        }
        inStep_ = false;
        g_stepStarted = 0;
        // An error box's "Abbrechen" ends the tool (its answer to an error it
        // cannot go on from): the user starts it again.
        if (fault.isEmpty() && ui::programEnded()) {
            history_ << QStringLiteral("    the program ended; it starts again");
            startAgain(tiklon::frmMDI.loaded() && tiklon::frmMDI->karte ? tiklon::strMapPath : map_);
        }
        if (fault.isEmpty() && !g_warnings.isEmpty())
            fault = QStringLiteral("Qt warning: ") + g_warnings.join(QStringLiteral(" / "));
        if (fault.isEmpty() && checking("placement"))
            fault = walkwin::misplacedWindow(tiklon::frmMDI.get());
        // Every calibration file the step wrote reads back as the tool shows it.
        const QMap<QString, QByteArray> filesAfter = calibrationFiles(folder_);
        for (auto it = filesAfter.cbegin(); it != filesAfter.cend(); ++it) {
            if (filesBefore.value(it.key()) == it.value() || s.ends)
                continue;
            if (fault.isEmpty() && checking("saved")) {
                fault = savedFault(it.key());
                if (!fault.isEmpty()) {
                    QStringList head = QString::fromLatin1(it.value()).split(QStringLiteral("\r\n")).mid(0, 40);
                    for (QString& line : head)
                        line.truncate(100);
                    fault += QStringLiteral(":\n    ") + head.join(QStringLiteral("\n    "));
                }
            }
            savedFile = it.key();
            savedBytes = it.value();
        }
        if (!filesAfter.contains(savedFile))
            savedFile.clear();
        if (fault.isEmpty() && checking("starts") && s.startCheck)
            fault = s.startCheck();
        // The calibration dialog has no button that cancels: Esc is no way out of it.
        if (fault.isEmpty() && s.escFrom && s.escFrom->isVisible() && s.escFrom->objectName() != QLatin1String("frmGrid") && testenv::host().shown().isEmpty()
            && insideCount_ == 0 && checking("keys")) {
            bool came = false;
            for (QWidget* w : walkableWindows())
                came = came || !before_.contains(w);
            if (!came)
                fault = QStringLiteral("Esc left the window \"%1\" (%2) open").arg(s.escFrom->windowTitle(),
                                                                                  s.escFrom->objectName());
        }
        if (!fault.isEmpty())
            return QStringLiteral("%1\n  %2\n  the last steps:\n  %3").arg(where, fault, history());
    }
    return {};
}

void walkFrom(quint64 seed, int steps)
{
    const int limit = envInt("VK_WALK_STEP_SECONDS", 20);
    std::fprintf(stderr, "calibration walk: seed %llu, %d steps (replay: VK_WALK_SEED=%llu VK_WALK_STEPS=%d)\n",
                 static_cast<unsigned long long>(seed), steps, static_cast<unsigned long long>(seed), steps);
    const QString folder = testenv::tempDir() + QStringLiteral("/Karten");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_FALSE(testenv::copyExamples(folder).isEmpty());
    const QString map = folder + QStringLiteral("/Karte.bmp");
    ToolWalk walk(seed, folder, map);
    static const QStringList grounds{QStringLiteral("none"), QStringLiteral("utm"), QStringLiteral("gk"),
                                     QStringLiteral("geo")};
    const qsizetype chosen = grounds.indexOf(qEnvironmentVariable("VK_WALK_CALIBRATION"));
    const Ground ground = chosen >= 0 ? Ground(chosen) : Ground(walk.pick(int(grounds.size())));
    ASSERT_TRUE(writeGround(map, ground)) << qPrintable(groundName(ground));
    std::fprintf(stderr, "calibration walk: the example map with %s\n", qPrintable(groundName(ground)));
    for (auto [path, bytes] : calibrationFiles(folder).asKeyValueRange()) {
        walk.savedFile = path;
        walk.savedBytes = bytes;
    }

    walk.start(map);
    ASSERT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    ASSERT_TRUE(tiklon::frmMDI->karte);
    if (ground != Ground::None) {
        ASSERT_EQ(tiklon::Map->Grid, ground == Ground::Geographic ? 18 : ground == Ground::Utm ? 20 : 22);
    }

    auto report = std::move(testenv::host().onFailure);
    testenv::host().onFailure = nullptr;
    testenv::host().answerAtRandom({[&walk](int n) { return walk.pickInside(n); }, folder,
                                    {QStringLiteral("1"), QStringLiteral("abc"), QStringLiteral("100")},
                                    [&walk](const QString& answer) { walk.noteAnswer(answer); }});
    g_warnings.clear();
    g_beforeWalk = qInstallMessageHandler(keepWarning);
    const QString fault = walk.run(steps, limit);
    qInstallMessageHandler(g_beforeWalk);
    g_beforeWalk = nullptr;
    testenv::host().answerAtRandom({});
    testenv::host().reset();
    testenv::host().onFailure = std::move(report);
    EXPECT_TRUE(fault.isEmpty()) << "calibration walk (VK_WALK_SEED=" << seed << "): " << fault.toStdString();
}

}  // namespace

// The seeded walk: CI runs 300 steps from a few seeds; a long one runs by
// hand with VK_WALK_SEED and VK_WALK_STEPS.
TEST(CalibrationWalk, NoCrashNoHangNoWarningAndTheSavedCalibrationReadsBack)
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("VK_WALK_SEED").toULongLong(&ok);
    walkFrom(ok ? seed : 1, envInt("VK_WALK_STEPS", 300));
}
