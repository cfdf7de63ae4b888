/*
 * Builds the window for a line's end marks, fills it from the current record, draws a sample and
 * writes the choice back into the record's ID. Form_Load raises the flag Tag to "1"; the showing
 * of the window then calls Show_LinienEnden, which reads the ID once, lowers the flag to "0" and
 * draws. From then on a change of a control only redraws the sample. Save_LinienEnden builds the
 * new code through lineEndSuffix, which takes the fill from the sample's surface, so the sample
 * has to be drawn before saving.
 */
#include "entries/LineEndsWindow.h"
#include "entries/CheckValue.h"

#include "common/PictureBox.h"
#include "document/EntryDatabase.h"
#include "document/TextHelpers.h"
#include "entries/FieldValues.h"
#include "entries/LineAreaWindows.h"
#include "entries/LineEnds.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/FormGeometry.h"
#include "table/Tbl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <array>
#include <cmath>
#include <functional>

namespace entries {

// The numbers matter beyond the window: lineEndSuffix writes the value of the end box into the ID
// as a digit, so a grayed box is stored there as 2.
int checkValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

}  // namespace entries

namespace {

using entries::checkValue;

// The call is wanted for its side effect during static initialisation; the constant only gives it
// a place to run. The constructor mentions the constant to keep it in use.
const bool lineEndsWindowRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmLineEndpunkte, ::frmLineEndpunkte);

using doc::rs;



}  // namespace

namespace forms {

// Lays out the controls at fixed positions, sets their first values and connects the handlers
// last, so the first values trigger no preview. Tag is still empty here, which also keeps the
// preview closed until the record has been read.
frmLineEndpunkte::frmLineEndpunkte()
    : doc::ToolWindowForm(QStringLiteral("frmLineEndpunkte"), QStringLiteral("Linien-Endpunkte"))
{
    (void)lineEndsWindowRegistered;
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(470, 330);
    frameForm = new QGroupBox(QStringLiteral("Form"), this);
    frameForm->setObjectName(QStringLiteral("frameForm"));
    frameForm->setGeometry(8, 6, 140, 126);
    const auto option = [](const char* name, const QString& text, QWidget* parent, int y) {
        auto* o = new QRadioButton(text, parent);
        o->setObjectName(QLatin1String(name));
        // The handlers keep the options exclusive. Qt would group only buttons with the same
        // parent, and the rectangle option has another parent than the other shapes. Without
        // grouping a second click switches a button off, which is why each handler checks its own
        // button again.
        o->setAutoExclusive(false);
        o->setGeometry(10, y, 120, 22);
        return o;
    };
    optNoEnd = option("optNoEnd", QStringLiteral("Keine"), frameForm, 22);
    optPfeil = option("optPfeil", QStringLiteral("Pfeil"), frameForm, 46);
    optKreis = option("optKreis", QStringLiteral("Kreis"), frameForm, 70);
    // A child of the window, not of the frame, yet placed over the frame's area; being created
    // after the frame, it is stacked above it and stays visible and clickable.
    optRect = option("optRect", QStringLiteral("Rechteck"), this, 0);
    optRect->move(18, 106);
    frameFill = new QGroupBox(QStringLiteral("Füllung"), this);
    frameFill->setObjectName(QStringLiteral("frameFill"));
    frameFill->setGeometry(156, 6, 120, 76);
    optfilled = option("optfilled", QStringLiteral("gefüllt"), frameFill, 22);
    opthohl = option("opthohl", QStringLiteral("hohl"), frameFill, 46);
    framePos = new QGroupBox(QStringLiteral("Position"), this);
    framePos->setObjectName(QStringLiteral("framePos"));
    framePos->setGeometry(284, 6, 176, 126);
    chkAnfang = new QCheckBox(QStringLiteral("am Anfang"), framePos);
    chkAnfang->setObjectName(QStringLiteral("chkAnfang"));
    chkAnfang->setToolTip(QStringLiteral("Startpunkt der Linie gestalten"));
    chkAnfang->setTristate(true);
    chkAnfang->setGeometry(10, 22, 150, 22);
    chkEnde = new QCheckBox(QStringLiteral("am Ende"), framePos);
    chkEnde->setObjectName(QStringLiteral("chkEnde"));
    chkEnde->setTristate(true);
    chkEnde->setGeometry(10, 46, 150, 22);
    // Grayed is the state a line without a code keeps, since readDecoration changes a box only for
    // the digits 0 and 1. Saved like this, the start box writes 1 and the end box 2.
    chkAnfang->setCheckState(Qt::PartiallyChecked);
    chkEnde->setCheckState(Qt::PartiallyChecked);
    optGesamt = new QRadioButton(QStringLiteral("Gesamtstrecke"), framePos);
    optGesamt->setObjectName(QStringLiteral("optGesamt"));
    optGesamt->setGeometry(10, 72, 150, 22);
    optTeilstrecke = new QRadioButton(QStringLiteral("Teilstrecken"), framePos);
    optTeilstrecke->setObjectName(QStringLiteral("optTeilstrecke"));
    optTeilstrecke->setGeometry(10, 96, 150, 22);
    // Neither segment option is selected at first.
    optGesamt->setAutoExclusive(false);
    optTeilstrecke->setAutoExclusive(false);
    // Creates one row of label, slider and text box. The slider and the box come back through the
    // reference parameters, which are the window's own members.
    const auto sizeRow = [this](const char* caption, const char* slider, const char* text, int y, QSlider*& s,
                                QLineEdit*& t) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setGeometry(8, y, 60, 22);
        s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(QLatin1String(slider));
        s->setRange(0, 20);
        s->setSingleStep(1);
        s->setPageStep(5);
        s->setValue(3);
        s->setGeometry(70, y, 150, 22);
        t = new QLineEdit(QStringLiteral("3"), this);
        t->setObjectName(QLatin1String(text));
        t->setGeometry(226, y, 40, 22);
        auto* mm = new QLabel(QStringLiteral("mm"), this);
        mm->setGeometry(270, y, 30, 22);
    };
    sizeRow("Länge", "sldLaenge", "txtLaenge", 140, sldLaenge, txtLaenge);
    sizeRow("Breite", "sldBreite", "txtBreite", 168, sldBreite, txtBreite);
    pic = new common::PictureBox(QSize(300, 70), 0xE0E0E0, this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setGeometry(8, 198, 300, 70);
    lblLine = new QLabel(QStringLiteral("Muster für Linie:"), this);
    lblLine->setObjectName(QStringLiteral("lblLine"));
    lblLine->setGeometry(8, 274, 454, 20);
    const auto button = [this](const char* name, const QString& text, int y) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(340, y, 120, 26);
        return b;
    };
    btnTeak = button("btnTeak", QStringLiteral("Übernehmen"), 170);
    btnClose = button("btnClose", QStringLiteral("Schließen"), 204);
    btnHelp = button("btnHelp", QStringLiteral("Hilfe"), 238);

    // Redraws only after the first reading. While the flag is still up, readDecoration changes the
    // text boxes, and a preview from there would start Show_LinienEnden again with half the
    // controls filled.
    const auto preview = [this] {
        if (Tag == QLatin1String("0"))
            entries::Show_LinienEnden();
    };
    // Clears the shapes by hand and then redraws without asking the flag; the preview's last
    // branch disables the controls that need a shape.
    connect(optNoEnd, &QRadioButton::clicked, this, [this] {
        optNoEnd->setChecked(true);
        for (QRadioButton* o : {optPfeil, optKreis, optRect})
            o->setChecked(false);
        vb::ignoreErrors([] { entries::Show_LinienEnden(); });
    });
    for (QRadioButton* o : {optPfeil, optKreis, optRect})
        connect(o, &QRadioButton::clicked, this, [this, o] { shapeClicked(o); });
    connect(optfilled, &QRadioButton::clicked, this, [this, preview] {
        optfilled->setChecked(true);
        opthohl->setChecked(false);
        preview();
    });
    connect(opthohl, &QRadioButton::clicked, this, [this, preview] {
        opthohl->setChecked(true);
        optfilled->setChecked(false);
        preview();
    });
    // clicked reports only the user's clicks, so the states set by readDecoration do not come
    // through here.
    connect(chkAnfang, &QCheckBox::clicked, this, preview);
    connect(chkEnde, &QCheckBox::clicked, this, preview);
    // The segment choice is read only when the decoration is written.
    connect(optGesamt, &QRadioButton::clicked, this, [this] {
        optGesamt->setChecked(true);
        optTeilstrecke->setChecked(false);
    });
    connect(optTeilstrecke, &QRadioButton::clicked, this, [this] {
        optTeilstrecke->setChecked(true);
        optGesamt->setChecked(false);
    });
    // One click on a slider runs through three steps: the slider writes its number into the box,
    // the box reports the changed text, and that redraws the sample. The way back does not exist:
    // typing in the box leaves the slider where it is, and the code is built from the box.
    connect(sldLaenge, &QSlider::valueChanged, this, [this](int v) { txtLaenge->setText(QString::number(v)); });
    connect(sldBreite, &QSlider::valueChanged, this, [this](int v) { txtBreite->setText(QString::number(v)); });
    connect(txtLaenge, &QLineEdit::textChanged, this, preview);
    connect(txtBreite, &QLineEdit::textChanged, this, preview);
    connect(btnTeak, &QPushButton::clicked, this, [] { vb::ignoreErrors([] { entries::Save_LinienEnden(); }); });
    connect(btnClose, &QPushButton::clicked, this, [] { ::frmLineEndpunkte.unload(); });
    connect(btnHelp, &QPushButton::clicked, this,
            [] { vb::ignoreErrors([] { Show_Hilfe(QStringLiteral("Poly_Chge.htm#Linie_gestalten")); }); });
}

// Checks the clicked shape, even if the click had just switched it off, and clears the other
// three, "Keine" included.
void frmLineEndpunkte::shapeClicked(QRadioButton* chosen)
{
    for (QRadioButton* o : {optPfeil, optKreis, optRect, optNoEnd})
        o->setChecked(o == chosen);
    if (Tag == QLatin1String("0"))
        entries::Show_LinienEnden();
}

void frmLineEndpunkte::Form_Load()
{
    // Must be raised before the window is shown, because showEvent relies on it to have the
    // controls filled from the current record.
    Tag = QStringLiteral("1");
    // Each step below has its own guard, so a failure in one, such as no current record for the
    // caption, does not keep the others from running.
    vb::ignoreErrors([this] {
        // Opens 200 to the right of the line-style window's left edge when that window is loaded,
        // otherwise at 200: with that edge at 120 it goes to 320.
        const int left = ::frmLnStil.loaded() ? ui::formLeft(::frmLnStil.get()) + 200 : 200;
        ui::setFormLeft(this, left);
        ui::setFormTop(this, 0);
    });
    vb::ignoreErrors([this] { doc::ToolWindowForm::Form_Load(); });
    vb::ignoreErrors([] { ::frmMDI->AForm = true; });
    vb::ignoreErrors([this] {
        lblLine->setText(QStringLiteral("Muster für Linie: ") + rs().Fields("Eintrag").Value().toString().trimmed());
    });
}

void frmLineEndpunkte::Form_Unload(int& Cancel)
{
    // With the flag down, a call of Show_LinienEnden during unloading does not read the record
    // into the controls again.
    Tag = QStringLiteral("0");
    vb::ignoreErrors([&] { doc::ToolWindowForm::Form_Unload(Cancel); });
}

void frmLineEndpunkte::showEvent(QShowEvent* event)
{
    doc::ToolWindowForm::showEvent(event);
    // The first showing after loading reads the record and draws; a later showing finds the flag
    // down and only redraws, keeping what the user has set.
    vb::ignoreErrors([] { entries::Show_LinienEnden(); });
}

}  // namespace forms

namespace entries {

namespace {

// The name of a line's ID: the trimmed text before its first "-" that is not
// its first character (a leading "-" of an inactive line stays with it).
QString lineName(const QString& id)
{
    const QString trimmed = id.trimmed();
    // The search starts at the second character, so "-Weg - P1011L005B002" gives "-Weg" and not an
    // empty name.
    const qsizetype dash = trimmed.indexOf(u'-', 1);
    return dash < 0 ? trimmed : trimmed.left(dash).trimmed();
}

// The first three characters of a box's text, right-aligned in "000".
QString sizeField(const QString& text)
{
    // Cutting comes before aligning, so the field keeps its width for long input: "12.5" goes in
    // as "12.", while "5" becomes "005".
    return doc::Put_InField(QStringLiteral("000"), text.left(3), 3);
}

// Sets a slider from code as the original's control took it: a position
// outside its range is refused (error 380). The box then shows the
// slider's position as a whole number ("005" becomes "5").
void setSlider(QSlider* slider, QLineEdit* box, double value)
{
    // The range is tested before either control is touched. With a range of 0 to 20, a value of 25
    // raises the error and leaves both the slider and its box as they were.
    const int position = vb::CInt(value);
    if (position < slider->minimum() || position > slider->maximum())
        vb::raise(380);
    slider->setValue(position);
    // Written here as well, because the slider reports only a real change: with the slider already
    // at 3, a box holding "003" would otherwise keep its zeros.
    box->setText(QString::number(position));
}

// The steps of Show_LinienEnden: "no current record" passes over; another
// failure asks "Error: ..." with OK (go on) and Cancel (leave).
class PreviewSteps {
public:
    // Returns whether to go on, not whether the body succeeded: a missing record and a failure
    // answered with OK both give true.
    bool operator()(const std::function<void()>& body)
    {
        // After Cancel every later step is skipped without a further question, so a caller may run
        // several steps in a row and ask left() once at the end.
        if (left_)
            return false;
        const std::optional<vb::VbError> e = vb::attempt(body);
        if (!e || e->number() == 3021)
            return true;
        const int answer = vb::MsgBox(QStringLiteral("Error: ") + QString::number(e->number()) + QStringLiteral(", ") +
                                          e->description(),
                                      ui::vbOKCancel + ui::vbQuestion, QStringLiteral("Fehler"));
        left_ = answer == ui::vbCancel;
        return !left_;
    }
    bool left() const { return left_; }

private:
    bool left_ = false;
};

// Reading: the stored decoration into the controls, by position from the
// first "-" of the ID (without a leading "-").
void readDecoration(forms::frmLineEndpunkte& w, PreviewSteps& step)
{
    QString id;
    step([&] { id = rs().Fields("ID").Value().toString().trimmed(); });
    if (id.startsWith(u'-'))
        id.remove(0, 1);
    // The leading "-" is already gone, so p is the separator before the code. Without one, the
    // controls and strPunkttabelle stay as they are.
    const qsizetype p = id.indexOf(u'-');
    if (p < 1)
        return;
    const auto at = [&](qsizetype offset) { return p + offset < id.size() ? id[p + offset] : QChar(); };
    step([&] {
        const QChar shape = at(2);
        // An unknown or missing letter leaves the present choice alone. Setting the buttons from
        // code does not emit clicked, so the loop below has to clear the others itself.
        QRadioButton* chosen = shape == u'P' ? w.optPfeil : shape == u'C' ? w.optKreis : shape == u'R' ? w.optRect : nullptr;
        if (!chosen)
            return;
        // Its click handler clears the other shapes and "Keine".
        for (QRadioButton* o : {w.optPfeil, w.optKreis, w.optRect, w.optNoEnd})
            o->setChecked(o == chosen);
    });
    step([&] {
        // Anything but "1", a missing digit included, selects the filled option; the segment digit
        // below is treated in the same way and falls back to the whole line.
        const bool hollow = at(3) == u'1';
        w.opthohl->setChecked(hollow);
        w.optfilled->setChecked(!hollow);
    });
    // "1" ticks a box; "0" unticks it, so that a decoration read and written
    // back unchanged keeps its digits (a grayed box is written as a mark at
    // the start); any other character leaves it.
    const auto tick = [&](QCheckBox* box, QChar digit) {
        if (digit == u'1')
            box->setCheckState(Qt::Checked);
        else if (digit == u'0')
            box->setCheckState(Qt::Unchecked);
    };
    step([&] { tick(w.chkAnfang, at(4)); });
    step([&] { tick(w.chkEnde, at(5)); });
    step([&] {
        const bool segments = at(6) == u'1';
        w.optTeilstrecke->setChecked(segments);
        w.optGesamt->setChecked(!segments);
    });
    // For "Weg - P1011L005B002" p is 4, which puts "005" in the length box and "002" in the width
    // box; setSlider then shortens them to "5" and "2".
    step([&] { w.txtLaenge->setText(id.mid(p + 8, 3)); });
    step([&] { w.txtBreite->setText(id.mid(p + 12, 3)); });
    // A size below 1 mm becomes 5; each setting of a slider writes its box.
    for (int guard = 0; guard < 3; ++guard) {
        // Three passes are enough for the worst case. With both sizes 0, the first pass puts 5 in
        // the length box, the second moves the length slider and puts 5 in the width box, and the
        // third moves the width slider and leaves the loop.
        step([&] { setSlider(w.sldLaenge, w.txtLaenge, doc::Val_Komma(w.txtLaenge->text())); });
        step([&] { setSlider(w.sldBreite, w.txtBreite, doc::Val_Komma(w.txtBreite->text())); });
        if (step.left())
            return;
        if (w.sldLaenge->value() < 1)
            w.txtLaenge->setText(QStringLiteral("5"));
        else if (w.sldBreite->value() < 1)
            w.txtBreite->setText(QStringLiteral("5"));
        else
            break;
    }
    // The name goes out without the leading "-" of an inactive line, unlike lineName, which keeps
    // it for writing the ID back.
    step([&] { strPunkttabelle = id.left(p).trimmed(); });
}

// The preview: a sample line in millimetres with the chosen marks.
void drawPreview(forms::frmLineEndpunkte& w, PreviewSteps& step)
{
    gdi::Surface& s = w.pic->surface();
    // Comes first because the sizes read below and the coordinates of the sample are in the
    // surface's current unit.
    step([&] { s.setScaleMode(gdi::ScaleMode::Millimetres); });
    step([&] {
        // The colour is read from the record on each call. If that fails, the surface keeps the
        // colours it had.
        const gdi::VbColor colour = arrPalette(int16Of(rs().Fields("VG").Value()));
        s.setForeColor(colour);
        s.setFillColor(colour);
    });
    // Also decides what is saved: lineEndSuffix asks this surface for its fill style, not the two
    // fill options.
    step([&] { s.setFillStyle(w.opthohl->isChecked() ? gdi::FillStyle::Transparent : gdi::FillStyle::Solid); });
    const double W = s.ScaleWidth();
    const double H = s.ScaleHeight();
    double len = 0, half = 0;
    step([&] { len = doc::Val_Komma(w.txtLaenge->text()); });
    step([&] {
        // Half the width is what the shapes need. The floor of 0.1 keeps a flat mark visible and
        // gives the ring's ratio a divisor other than zero.
        half = doc::Val_Komma(w.txtBreite->text()) / 2;
        if (half <= 0)
            half = 0.1;
    });
    const double y = H / 2;
    step([&] { s.Cls(); });
    // Enabled before drawing and disabled again in the last branch, which is also reached when no
    // shape is chosen.
    const std::array<QWidget*, 8> dependent = {w.opthohl, w.optfilled, w.chkEnde, w.chkAnfang,
                                               w.optTeilstrecke, w.optGesamt, w.txtLaenge, w.txtBreite};
    for (QWidget* c : dependent)
        c->setEnabled(true);
    // The sample shows what "Übernehmen" stores: a grayed start box still
    // marks the start, a grayed end box (end digit 2) marks nothing.
    const bool start = w.chkAnfang->checkState() != Qt::Unchecked;
    const bool end = w.chkEnde->checkState() == Qt::Checked;
    if (w.optPfeil->isChecked()) {
        step([&] { s.Line(2, y, W - 2, y); });
        // The arrowhead is drawn in whole millimetres, so a width of 3 gives a half width of 1.5
        // and is drawn as 2. The ring and the box use the unrounded values.
        const double L = vb::CInt(len), B = vb::CInt(half);
        const auto head = [&](double tip, double base) {
            if (s.FillStyle() == gdi::FillStyle::Solid) {
                const auto device = [&](double x, double yy) {
                    return QPoint(int(std::lround(s.ScaleX(x, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels))),
                                  int(std::lround(s.ScaleY(yy, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels))));
                };
                // Polygon takes device points, so the corners are converted from millimetres
                // first.
                const std::array<QPoint, 3> corners = {device(base, y + B), device(tip, y), device(base, y - B)};
                s.Polygon(corners);
            } else {
                // The order matters: the base line ends at its upper corner, and the next two
                // strokes go on from the current point to the tip and back to the lower corner.
                s.Line(base, y + B, base, y - B);
                s.LineFromCurrent(tip, y);
                s.LineFromCurrent(base, y + B);
            }
        };
        if (start)
            step([&] { head(2, 2 + L); });
        // At this end the head points right: the tip lies 2 mm from the edge and the base L
        // further in.
        if (end)
            step([&] { head(W - 2, W - 2 - L); });
    } else if (w.optKreis->isChecked()) {
        step([&] { s.Line(7, y, W - 7, y); });
        // A length of 0 (a box being retyped) has no ellipse to draw.
        const auto ring = [&](double x) {
            // A length of 6 and a width of 4 give a radius of 3 and a ratio of 3 / 2 = 1.5.
            if (len > 0)
                s.Circle(x, y, len / 2, {}, {}, {}, (len / 2) / half);
        };
        if (start)
            step([&] { ring(7); });
        if (end)
            step([&] { ring(W - 7); });
    } else if (w.optRect->isChecked()) {
        step([&] { s.Line(7, y, W - 7, y); });
        // The box is centred on the end of the line: with length 6 and width 4 at x 7 it runs from
        // 4 to 10 and 2 mm above and below the line.
        const auto box = [&](double x) { s.Line(x - len / 2, y - half, x + len / 2, y + half, {}, gdi::LineBox::B); };
        if (start)
            step([&] { box(7); });
        if (end)
            step([&] { box(W - 7); });
    } else {
        // "Keine": nothing to draw and nothing to set.
        for (QWidget* c : dependent)
            c->setEnabled(false);
    }
    w.pic->update();
}

}  // namespace

void Show_LinienEnden()
{
    if (!::frmLineEndpunkte.loaded())
        return;
    forms::frmLineEndpunkte& w = *::frmLineEndpunkte;
    PreviewSteps step;
    // Reading happens once for each loading of the window. Later calls skip it, as it would
    // overwrite the user's changes with the stored code.
    if (w.Tag != QLatin1String("0")) {
        readDecoration(w, step);
        // Leaving here keeps the flag up, so the next call reads the record anew instead of
        // drawing from half-filled controls.
        if (step.left())
            return;
        w.Tag = QStringLiteral("0");
    }
    drawPreview(w, step);
}

std::optional<QString> lineEndSuffix(const forms::frmLineEndpunkte& w)
{
    // Empty text and no value differ for Save_LinienEnden: the first removes the code from the ID,
    // the second writes nothing at all.
    if (w.optNoEnd->isChecked())
        return QString();
    QString letter;
    if (w.optPfeil->isChecked())
        letter = QStringLiteral("P");
    else if (w.optKreis->isChecked())
        letter = QStringLiteral("C");
    else if (w.optRect->isChecked())
        letter = QStringLiteral("R");
    else
        return std::nullopt;
    // The fill digit as the last preview left the sample's fill.
    const bool hollow = w.pic->surface().FillStyle() != gdi::FillStyle::Solid;
    // The order and widths must match the positions lineEndCode and readDecoration read. A filled
    // arrow with both boxes grayed, the whole line and sizes 5 and 2 gives "P0120L005B002": marked
    // at the start, not at the end.
    return letter + (hollow ? QStringLiteral("1") : QStringLiteral("0")) +
           (checkValue(w.chkAnfang) != 0 ? QStringLiteral("1") : QStringLiteral("0")) +
           QString::number(checkValue(w.chkEnde)) +
           (w.optTeilstrecke->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("L") +
           sizeField(w.txtLaenge->text()) + QStringLiteral("B") + sizeField(w.txtBreite->text());
}

void Save_LinienEnden()
{
    // Declared first so that it lives until the function returns and spans the write and the
    // redraw.
    doc::WriteWithoutUndo noUndo;
    if (!::frmLineEndpunkte.loaded())
        return;
    std::optional<QString> suffix;
    vb::ignoreErrors([&] { suffix = lineEndSuffix(*::frmLineEndpunkte); });
    if (!suffix)
        return;
    QString id;
    vb::ignoreErrors([&] { id = rs().Fields("ID").Value().toString(); });
    // Dropping the old code first keeps codes from piling up: "Weg - P0100L003B003" saved as a
    // circle becomes "Weg - C...", and with "Keine" just "Weg".
    const QString name = lineName(id);
    const QString newId = suffix->isEmpty() ? name : name + QStringLiteral(" - ") + *suffix;
    vb::ignoreErrors([] { rs().Edit(); });
    vb::ignoreErrors([&] { rs().Fields("ID") = newId; });
    vb::ignoreErrors([] { rs().Update(); });
    // A failed update leaves nothing half-written behind.
    vb::ignoreErrors([] {
        if (rs().EditMode() != dao::dbEditNone)
            rs().CancelUpdate();
    });
    vb::ignoreErrors([] {
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
    });
    // Comes after the update, so that the map is drawn from the stored ID.
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

}  // namespace entries
