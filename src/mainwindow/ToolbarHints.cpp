// The toolbar's hints: a move over a button writes its hint into status-bar
// panels 1 to 3 once per hint code, and sets the help topic for F1. Also the
// routing of the toolbar's mouse events to its handlers.
#include "mainwindow/ToolbarActions.h"

#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MousePointer.h"
#include "table/Tbl.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>

#include <variant>
#include <vector>

namespace mainwindow {

namespace {

// A panel's text: string numbers and fixed texts joined with nothing between.
using Text = std::vector<std::variant<int, const char*>>;

// Numbers are looked up in the string table and literals decoded as UTF-8, in list order: {1014,
// 1008} gives string 1014 directly followed by string 1008. An empty list gives an empty string,
// which blanks the panel it is written to.
QString resolve(const Text& text)
{
    QString out;
    for (const auto& part : text) {
        if (const int* n = std::get_if<int>(&part))
            out += vb::LoadResString(*n);
        else
            out += QString::fromUtf8(std::get<const char*>(part));
    }
    return out;
}

// When a row applies.
enum class When {
    Always,
    NoMap,
    MapOpen,
    TagOn,  // "Tbl": the table is shown
    TagNotOn,
    TagEin,
    TagAus,
    TagNak,
    TagAkt,
    RowIsLine,  // "Curve": the current row's Typ is 4
    RowNotLine,
    TextBoxShown,
    TextBoxHidden,
    RowHasWidth,  // "Breite": a line, area or figure
    RowOther,
};

// One hint, for the button whose key equals key while the condition when holds. The code is
// compared with the status bar's Tag to tell whether the hint is already shown.
struct Row {
    const char* key;
    When when;
    const char* code;
    int help;  // -1: unchanged
    Text panel1, panel2, panel3;
    // Set for "Scale" alone: panel 3 keeps its text there, while an empty panel3 in other rows
    // blanks the panel.
    bool keepPanel3 = false;
};

constexpr int kF1 = 40;

// Toolbar1_MouseMove takes the first row whose key and condition fit, so rows sharing a key need
// conditions that exclude each other, or the later one is out of reach. The table is built on the
// first call and lives as long as the program, so a pointer to a row stays valid.
const std::vector<Row>& hintTable()
{
    static const std::vector<Row> rows = {
        {"Map", When::NoMap, "Mlo", 35, {60}, {}, {kF1}},
        {"Map", When::MapOpen, "Mlo", 37, {62}, {}, {kF1}},
        {"Ok", When::Always, "Mlo", -1, {1002}, {1004}, {}},
        {"Tbl", When::TagOn, "Ton", 50, {70, 73}, {kF1}, {}},
        {"Tbl", When::TagNotOn, "Ton", 50, {70, 72}, {kF1}, {}},
        {"SAV", When::Always, "Sav", -1, {232}, {}, {}},
        {"Vis", When::TagEin, "Ein", 1, {1014, 1008}, {1010}, {}},
        {"Vis", When::TagAus, "Aus", 1, {1014, 1012}, {1016}, {1017}},
        {"Akt", When::TagNak, "Nak", 1, {1014, 440}, {"Hinweis: de-aktivierte Objekte können nicht bearbeitet werden"}, {}},
        {"Akt", When::TagAkt, "Akt", 1, {1014, " de-aktivieren (in den Ruhezustand versetzen)"},
         {"Hinweis: de-aktivierte Objekte können nicht bearbeitet werden"}, {}},
        {"Del", When::Always, "Del", 1, {1014, 63}, {}, {}},
        {"Dupl", When::Always, "Dpl", 1, {1014, 1022}, {1024}, {1026}},
        {"Cpy", When::Always, "Cpy", 1, {1014, 1018}, {1020}, {}},
        {"Excel", When::Always, "Ex", 1, {445}, {}, {}},
        {"Daten", When::Always, "Dt", 45, {76}, {59}, {kF1}},
        {"Fl", When::Always, "Fl", 190, {290}, {1050}, {}},
        {"Fd", When::Always, "Fd", -1, {1370}, {}, {}},
        {"Fill", When::Always, "Fil", 190, {1028}, {}, {}},
        {"Linie", When::Always, "Li", 190, {291}, {994}, {}},
        {"LnStil", When::Always, "Lst", 190, {988}, {989}, {}},
        {"Curve", When::RowIsLine, "Crv", -1, {984}, {985}, {}},
        {"Curve", When::RowNotLine, "Crv", -1, {986}, {987}, {}},
        {"LnEnd", When::Always, "LnE", -1, {990}, {992}, {}},
        {"LnKorr", When::Always, "Cr", -1, {268}, {996}, {}},
        {"PKorr", When::Always, "Cr", -1, {268}, {996}, {}},
        {"LnCalc", When::Always, "LnC", -1, {1006}, {1032}, {1033}},
        {"FlCalc", When::Always, "FlC", -1, {1030}, {1032}, {1033}},
        {"Fig", When::Always, "Fg", 190, {266}, {}, {}},
        {"Bild", When::Always, "Bi", 28, {53}, {}, {kF1}},
        {"Text", When::Always, "Tx", 27, {1384, 77, 1382}, {}, {kF1}},
        {"Symb", When::Always, "Sb", 27, {1386, 77, 1382}, {}, {kF1}},
        // The string table has no second part for this hint: 1040 alone.
        {"Rahmen", When::Always, "Fr", 27, {1040}, {1042}, {}},
        {"Rfline", When::Always, "Rf", 27, {1034}, {1036}, {1038}},
        {"Mark", When::Always, "mrk", 27, {1014, 1044}, {1046}, {1048}},
        {"Schrift", When::TextBoxShown, "Fo", 90, {68}, {}, {kF1}},
        {"Schrift", When::TextBoxHidden, "Fo", 90, {69}, {}, {kF1}},
        {"Farbe", When::Always, "fa", 80, {33}, {}, {kF1}},
        {"Breite", When::RowHasWidth, "br", 180, {998}, {}, {kF1}},
        {"Breite", When::RowOther, "br", 180, {255}, {}, {kF1}},
        {"LnBez", When::Always, "Bez", -1, {1000}, {75, 1484}, {kF1}},
        {"FlBez", When::Always, "Bez", -1, {1000}, {75, 1484}, {kF1}},
        {"Scale", When::Always, "Mß", -1, {91}, {}, {}, true},
        {"vor", When::Always, "vr", 170, {371}, {368}, {kF1}},
        {"back", When::Always, "bk", 170, {372}, {363}, {kF1}},
        {"Lupe", When::Always, "Lp", 17, {52, 1600}, {75, 1602}, {kF1}},
        {"rechts", When::Always, "re", 155, {38, 46}, {39}, {kF1}},
        {"links", When::Always, "li", 155, {38, 42}, {39}, {kF1}},
        {"oben", When::Always, "ob", 155, {38, 47}, {39}, {kF1}},
        {"unten", When::Always, "un", 155, {38, 37}, {39}, {kF1}},
        {"gleich", When::Always, "gl", 155, {45}, {44}, {kF1}},
        {"Gruppe", When::Always, "Gr", 150, {295}, {}, {kF1}},
        {"MarkDel", When::Always, "de", 150, {38, 63}, {}, {kF1}},
        {"unmark", When::Always, "re", 150, {50}, {}, {kF1}},
    };
    return rows;
}

// Keys whose code and help topic are written also without a map, and
// nothing more.
bool needsMap(const QString& key)
{
    for (const char* k : {"vor", "oben", "unten", "MarkDel", "unmark"})
        if (key == QLatin1String(k))
            return true;
    return false;
}

// The current row's Typ; without a current row the test fails.
std::optional<int> hintRowTyp()
{
    // Stays empty when the table is closed or the read fails. An empty optional is unequal to 4,
    // so "Curve" then gets its RowNotLine hint, and "Breite" gets RowOther.
    std::optional<int> typ;
    vb::ignoreErrors([&] {
        if (doc::rsMapData.isOpen())
            typ = entries::int16Of(doc::rsMapData.Fields(QStringLiteral("Typ")).Value());
    });
    return typ;
}

// Tests the state at the moment of the move, so a changed tag or row picks another hint without
// any notification. The tag pairs differ: TagOn and TagNotOn cover every tag, but a "Vis" button
// tagged neither "Ein" nor "Aus" fits no row, and its panels are emptied.
bool applies(When when, const ui::ToolbarButton& button, bool karte)
{
    switch (when) {
    case When::Always:
        return true;
    case When::NoMap:
        return !karte;
    case When::MapOpen:
        return karte;
    case When::TagOn:
        return button.Tag() == QLatin1String("On");
    case When::TagNotOn:
        return button.Tag() != QLatin1String("On");
    case When::TagEin:
        return button.Tag() == QLatin1String("Ein");
    case When::TagAus:
        return button.Tag() == QLatin1String("Aus");
    case When::TagNak:
        return button.Tag() == QLatin1String("Nak");
    case When::TagAkt:
        return button.Tag() == QLatin1String("Akt");
    case When::RowIsLine:
        return hintRowTyp() == 4;
    case When::RowNotLine:
        return hintRowTyp() != 4;
    case When::TextBoxShown:
    case When::TextBoxHidden: {
        // An unloaded map window counts as a hidden box, and the && keeps Text2 from being reached
        // through it. isHidden asks for the box's own state, whatever its parents show.
        const bool shown = ::Map.loaded() && !::Map->Text2->isHidden();
        return shown == (when == When::TextBoxShown);
    }
    case When::RowHasWidth:
    case When::RowOther: {
        const std::optional<int> typ = hintRowTyp();
        // Typ 22 passes, while 25 or a missing row does not. The comparison below then serves both
        // cases: for Typ 25 width is false, which equals the false that RowOther yields, so that
        // row applies.
        const bool width = typ && (*typ == 4 || *typ == 40 || (*typ >= 20 && *typ <= 24));
        return width == (when == When::RowHasWidth);
    }
    }
    return false;
}

void emptyPanels(ui::PanelStatusBar& bar)
{
    vb::ignoreErrors([&] {
        for (int i = 1; i <= 3; ++i)
            bar.setPanelText(i, QString());
    });
}

}  // namespace

// Leaves early wherever nothing is to be written. The panel and tooltip writes are wrapped in
// separate ignoreErrors calls, so that a failure in one lets the others go on.
void Toolbar1_MouseMove(int /*Button*/, int /*Shift*/, float x, float y)
{
    forms::frmMDI& m = *::frmMDI;
    ui::Toolbar& tb = *m.Toolbar1;
    ui::PanelStatusBar& bar = *m.InfoBar;
    vb::ignoreErrors([&] { bar.setPanelVisible(4, false); });
    // Keeps the table's button pressed while its tag is "On". This comes before the hit test, so a
    // move over a gap restores it too.
    vb::ignoreErrors([&] {
        ui::ToolbarButton& table = tb.Buttons(QStringLiteral("Tbl"));
        if (table.Tag() == QLatin1String("On"))
            table.setValue(1);
    });
    // Stays 0 if measuring fails, which then counts as no button. Equal widths mean a horizontal
    // toolbar, since hintsVertical asks for strictly narrower.
    int hit = 0;
    vb::ignoreErrors([&] {
        const bool vertical = hintsVertical(tb.width(), m.mdiArea->width());
        hit = moveHit(toolbarBoxes(), vertical, x, y);
    });
    if (hit == 0)
        return;
    ui::ToolbarButton& button = tb.Buttons(hit);
    const QString key = button.Key();
    const bool karte = m.Karte;
    if (key == QLatin1String("Tbl") && !karte)
        return;
    const Row* row = nullptr;
    for (const Row& r : hintTable()) {
        if (key == QLatin1String(r.key) && applies(r.when, button, karte)) {
            row = &r;
            break;
        }
    }
    // Separators end here: Set_Separator writes no key, so they carry the placeholder from
    // Reset_Toolbar, which no row has.
    if (!row) {
        emptyPanels(bar);
        return;
    }
    const QString code = QString::fromUtf8(row->code);
    // Saves rewriting the panels at each small move. "Vis" going from "Ein" to "Aus" changes the
    // code, so the next move over the same button writes the new hint.
    if (bar.Tag == code)
        return;
    if (needsMap(key) && !karte) {
        if (row->help >= 0)
            m.HelpContextID = row->help;
        bar.Tag = code;
        return;
    }
    vb::ignoreErrors([&] { bar.setPanelText(1, resolve(row->panel1)); });
    vb::ignoreErrors([&] { bar.setPanelText(2, resolve(row->panel2)); });
    if (!row->keepPanel3)
        vb::ignoreErrors([&] { bar.setPanelText(3, resolve(row->panel3)); });
    if (row->help >= 0)
        m.HelpContextID = row->help;
    if (key == QLatin1String("Map")) {
        vb::ignoreErrors([&] { button.setToolTipText(vb::LoadResString(karte ? 61 : 60)); });
    } else if (key == QLatin1String("Tbl")) {
        vb::ignoreErrors([&] {
            // Reads back the text just written, so it must follow the writing of panel 1; the
            // tooltip then agrees with the hint for the table's present state.
            button.setToolTipText(bar.panelText(1));
            button.setValue(button.Tag() == QLatin1String("On") ? 1 : 0);
        });
    }
    bar.Tag = code;
}

namespace {

// Hands the toolbar's moves and releases to the handlers in toolbar twips.
// A release the button does not take (another mouse button, a separator, a
// disabled button) reaches the toolbar too; it is handled once.
class ToolbarMouse : public QObject {
public:
    explicit ToolbarMouse(forms::frmMDI& mdi) : QObject(&mdi), bar_(mdi.Toolbar1) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || (widget != bar_ && widget->parentWidget() != bar_))
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The global position is used because a release handed up from button to toolbar has
        // another local position but the same screen point and time stamp, so both deliveries
        // compare equal.
        const Seen seen{type, mouse->timestamp(), mouse->globalPosition().toPoint(), mouse->button()};
        if (seen == last_)
            return false;
        last_ = seen;
        // Positions are relative to the widget that got the event: 5 pixels into a button at x =
        // 100 become 105, and 1575 twips at 15 twips per pixel.
        const QPoint at = widget == bar_ ? mouse->position().toPoint()
                                         : widget->mapTo(bar_, mouse->position().toPoint());
        const float x = float(at.x() * vb::TwipsPerPixelX());
        const float y = float(at.y() * vb::TwipsPerPixelY());
        if (type == QEvent::MouseMove) {
            Toolbar1_MouseMove(0, 0, x, y);
        } else {
            int button = 1;
            if (mouse->button() == Qt::RightButton)
                button = 2;
            else if (mouse->button() == Qt::MiddleButton)
                button = 4;
            // The button is drawn released before its command runs, as the command may take time
            // or change the layout. A release on the toolbar itself matches no button.
            for (int index = 1; index <= bar_->count(); ++index) {
                if (bar_->Buttons(index).widget() == widget)
                    bar_->Buttons(index).drawReleased();
            }
            Toolbar1_MouseUp(button, 0, x, y);
        }
        // False lets the event go on to its widget: the filter only listens.
        return false;
    }

private:
    struct Seen {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPoint global;
        Qt::MouseButton button = Qt::NoButton;
        bool operator==(const Seen&) const = default;
    };
    ui::Toolbar* bar_;
    Seen last_;
};

}  // namespace

// Needs the toolbar's buttons in place, since one added later gets no filter. Call it once: a
// second filter would have its own last_, so one release would run the command twice.
void connectToolbarMouse(forms::frmMDI& mdi)
{
    ui::Toolbar* bar = mdi.Toolbar1;
    auto* filter = new ToolbarMouse(mdi);
    // The main window's own menu of toolbars would answer the right button.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    // Without tracking, Qt reports moves only while a mouse button is held; the setting is per
    // widget, so the buttons need it too.
    bar->setMouseTracking(true);
    bar->installEventFilter(filter);
    for (int index = 1; index <= bar->count(); ++index) {
        QWidget* widget = bar->Buttons(index).widget();
        widget->setMouseTracking(true);
        widget->setContextMenuPolicy(Qt::PreventContextMenu);
        widget->installEventFilter(filter);
    }
    // The arrow of the magnifier's button is the click the control reports.
    QObject::connect(bar, &ui::Toolbar::ButtonDropDown, &mdi, [](int index) { Toolbar1_ButtonClick(index); });
}

}  // namespace mainwindow
