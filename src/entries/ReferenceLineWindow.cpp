/*
 * Lets the user pick the kind, end mark size and transparency of a reference line and writes the
 * choice straight into the current database row. Kinds 1, 2 and 3 go through chooseKind, which
 * checks the row, and then Save_RfLineKind; the check box and the slider go through Save_RfLineRA,
 * which rewrites one part of the RA number. Form_Load fills the controls from the row while Tag
 * and sliderArmed are "0", so that showing a value does not store it. A step wrapped in
 * vb::ignoreErrors is skipped when it fails, and the next one runs.
 */
#include "entries/ReferenceLineWindow.h"

#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/FrameCode.h"
#include "entries/ReferencePoint.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/TextStore.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <cmath>
#include <cstdlib>

namespace {

using doc::rs;

bool isPicture(int typ)
{
    return doc::isShownPicture(typ);
}

// Only texts and pictures carry a reference line.
bool carriesReferenceLine(int typ)
{
    return doc::isShownText(typ) || isPicture(typ);
}

// Edits the current row; a failed write leaves it as it was.
void editRow(const std::function<void()>& set)
{
    doc::WriteWithoutUndo noUndo;
    // Edit stands outside the try block: if it fails, no edit is open that would need cancelling.
    rs().Edit();
    try {
        set();
        rs().Update();
    } catch (...) {
        // A failing CancelUpdate is swallowed, so the caller gets the exception that stopped the
        // write.
        vb::ignoreErrors([] { rs().CancelUpdate(); });
        throw;
    }
}

// The three kinds stacked: simple line with its foot circle, angled line,
// arrow; 87 × 145 pixels.
QPixmap kindPicture()
{
    QPixmap pix(87, 145);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    // Integer division gives 48, so the three drawings start at 0, 48 and 96. Image1_MouseDown
    // splits the picture at the same heights, so the two must change together.
    const int h = 145 / 3;
    // Simple line: a box, a line and a small circle.
    p.drawRect(8, 8, 30, 14);
    p.drawLine(38, 15, 72, 38);
    p.drawEllipse(QPointF(74, 39), 3, 3);
    // Angled line.
    p.drawRect(8, h + 8, 30, 14);
    p.drawLine(38, h + 15, 58, h + 15);
    p.drawLine(58, h + 15, 76, h + 38);
    // Arrow: the box as a callout.
    QPainterPath arrow;
    // The top edge lies at 2 * 48 + 8 = 104 and the tip at 2 * 48 + 38 = 134, inside the height of
    // 145. closeSubpath adds the left side.
    arrow.moveTo(8, 2 * h + 8);
    arrow.lineTo(50, 2 * h + 8);
    arrow.lineTo(50, 2 * h + 16);
    arrow.lineTo(78, 2 * h + 38);
    arrow.lineTo(42, 2 * h + 24);
    arrow.lineTo(8, 2 * h + 24);
    arrow.closeSubpath();
    p.drawPath(arrow);
    return pix;
}

}  // namespace

namespace forms {

frmRfline::frmRfline()
    : doc::ToolWindowForm(QStringLiteral("frmRfline"), QStringLiteral("Bezugslinie"))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(380, 250);
    auto* frame = new QGroupBox(QStringLiteral("Typ auswählen"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(8, 6, 248, 160);
    // The options stand 48 pixels apart, at 24, 72 and 120, level with the three drawings in the
    // picture beside them.
    optLine = new QRadioButton(QStringLiteral("Linie einfach"), frame);
    optLine->setObjectName(QStringLiteral("optLine"));
    optLine->setGeometry(10, 24, 140, 22);
    optRect = new QRadioButton(QStringLiteral("Linie gewinkelt"), frame);
    optRect->setObjectName(QStringLiteral("optRect"));
    optRect->setGeometry(10, 72, 140, 22);
    optPfeil = new QRadioButton(QStringLiteral("Pfeil"), frame);
    optPfeil->setObjectName(QStringLiteral("optPfeil"));
    optPfeil->setGeometry(10, 120, 140, 22);
    optLine->setChecked(true);
    Image1 = new QLabel(frame);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(kindPicture());
    Image1->setGeometry(154, 10, 87, 145);
    // A QLabel has no click signal, so presses on the picture arrive through eventFilter.
    Image1->installEventFilter(this);
    chktransparent = new QCheckBox(QStringLiteral("transparent"), this);
    chktransparent->setObjectName(QStringLiteral("chktransparent"));
    chktransparent->setGeometry(266, 20, 110, 22);
    Label1 = new QLabel(QStringLiteral("Bezugskreisgröße"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 172, 248, 18);
    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    // Positions 1 to 10 stand for the stored digits 0 to 9.
    Slider1->setRange(1, 10);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(2);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setGeometry(8, 192, 248, 30);
    Slider1->installEventFilter(this);
    cmdDel = new QPushButton(QStringLiteral("Löschen"), this);
    cmdDel->setObjectName(QStringLiteral("cmdDel"));
    cmdDel->setToolTip(QStringLiteral("Bezugslinie und Fußpunkt löschen"));
    cmdDel->setGeometry(266, 130, 104, 26);
    cmdClose = new QPushButton(QStringLiteral("Schließen"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(266, 164, 104, 26);
    cmdHelp = new QPushButton(QStringLiteral("Hilfe"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setGeometry(266, 198, 104, 26);

    // Only the user's click stores a kind; a selection by code shows it.
    connect(optLine, &QRadioButton::clicked, this, [this] { optLine_Click(); });
    connect(optPfeil, &QRadioButton::clicked, this, [this] { optPfeil_Click(); });
    connect(optRect, &QRadioButton::clicked, this, [this] { optRect_Click(); });
    // This uses toggled, not clicked, because the caption must also follow a selection made by
    // code.
    connect(optPfeil, &QRadioButton::toggled, this, [this](bool on) {
        Label1->setText(on ? QStringLiteral("Pfeilbreite") : QStringLiteral("Bezugskreisgröße"));
    });
    connect(chktransparent, &QCheckBox::clicked, this, [this] { chktransparent_Click(); });
    // valueChanged fires for changes by code too; Slider1_Scroll tells them apart by sliderArmed.
    connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_Scroll(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [] { ::frmRfline.unload(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
}

bool frmRfline::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The filter runs before the slider handles the press, so a value change caused by this
        // very press is already stored. The event is not consumed and still reaches the slider.
        if (watched == Slider1) {
            Slider1_MouseDown();
        } else if (watched == Image1) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            Image1_MouseDown(1, 0, mouse->position().x(), mouse->position().y());
            return true;
        }
    }
    return doc::ToolWindowForm::eventFilter(watched, event);
}

void frmRfline::Form_Load()
{
    using namespace entries;
    // A text being typed or changed is stored first, so the window reads its row.
    vb::ignoreErrors([] {
        if (!::Map.loaded() || !::Map->Text2->isVisible())
            return;
        const QString word = ::Map->Text2->Tag;
        if (word == QLatin1String("Neu") || word == QLatin1String("Change"))
            mapview::Store_TextBox(mapview::ClipboardText::Trimmed);
    });
    vb::ignoreErrors([this] { move(0, 1); });
    // Until Tag is "1" again, chooseKind returns before it writes.
    Tag = QStringLiteral("0");
    vb::ignoreErrors([this] {
        const int typ = doc::rsTyp();
        short kind = 0;
        // The plain Typ and the same Typ plus 100 or 200 mean the same kind: 3, 103 and 203 all
        // give 3. A Typ of 0, 100 or 200 counts as the simple line.
        if (typ == 0 || typ == 1 || typ == 100 || typ == 101 || typ == 200 || typ == 201)
            kind = 1;
        else if (typ == 2 || typ == 102 || typ == 202)
            kind = 2;
        else if (typ == 3 || typ == 103 || typ == 203)
            kind = 3;
        else if (isPicture(typ)) {
            // The Typ of a picture says that it is a picture, so its kind is kept in Größe. A
            // value outside 1 to 3 leaves kind at 0 and the options as they are.
            const int size = rs().Fields("Größe").Value().toInt();
            if (size >= 1 && size <= 3)
                kind = short(size);
        }
        if (kind != 0)
            showKind(kind);
    });
    Tag = QStringLiteral("1");
    vb::ignoreErrors([this] { doc::ToolWindowForm::Form_Load(); });
    // The slider is disarmed before setValue below, whose valueChanged signal would otherwise make
    // Slider1_Scroll write RA back.
    sliderArmed = QStringLiteral("0");
    vb::ignoreErrors([] { Decode_RA(); });
    // nDrawModus is read after Decode_RA has run. setChecked emits no clicked signal, so showing
    // the state does not store it.
    vb::ignoreErrors([this] { chktransparent->setChecked(nDrawModus == PenNotXor); });
    // The slider shows the position last set: the stored digit plus one.
    vb::ignoreErrors([this] {
        // The size is the thousands digit of RA, whatever its sign: -4210 gives 4210 / 1000 = 4,
        // then 4 % 10 = 4, and the slider stands at 5. An empty RA gives digit 0 and position 1.
        const int digit = std::abs(rs().Fields("RA").Value().toInt()) / 1000 % 10;
        Slider1->setValue(digit + 1);
    });
    sliderArmed = QStringLiteral("0");
}

void frmRfline::showKind(short kind)
{
    // setChecked emits toggled but not clicked, so the caption follows while chooseKind does not
    // run. A kind other than 2 or 3 selects the simple line.
    QRadioButton* option = kind == 2 ? optPfeil : kind == 3 ? optRect : optLine;
    option->setChecked(true);
}

void frmRfline::optLine_Click()
{
    chooseKind(1);
}

void frmRfline::optPfeil_Click()
{
    chooseKind(2);
}

void frmRfline::optRect_Click()
{
    chooseKind(3);
}

void frmRfline::chooseKind(short kind)
{
    if (kind == 2)
        Label1->setText(QStringLiteral("Pfeilbreite"));
    if (Tag == QLatin1String("0"))
        return;
    // This stays false when the check itself fails, so a row that cannot be read is not written.
    bool ok = false;
    vb::ignoreErrors([&] { ok = Check_RfLineEntry(); });
    if (!ok)
        return;
    // Save_RfLineKind takes the kind from this member, so it must be set first.
    nRfLineKind = kind;
    Save_RfLineKind();
    if (kind != 2)
        Label1->setText(QStringLiteral("Bezugskreisgröße"));
}

bool frmRfline::Check_RfLineEntry()
{
    // The window acts on the active entry: the foot point and the kind are
    // stored into its row, so that row is the one checked, never whatever
    // row another command left current. The header row carries nothing.
    if (::Map.loaded() && !::Map->Lesezeichen.isEmpty())
        rs().setBookmark(::Map->Lesezeichen);
    // The Typ is read after the bookmark move, since that move may have changed the current row.
    const int typ = doc::rsTyp();
    const bool header = rs().Fields("ID").Value().toString().startsWith(QLatin1Char('!'));
    if (!header && carriesReferenceLine(typ))
        return true;
    const QString text = rs().Fields("ID").Value().toString() + QStringLiteral("  ")
                         + rs().Fields("Eintrag").Value().toString() + QLatin1Char('\n') + vb::LoadResString(700);
    vb::MsgBox(text, ui::vbOKOnly + ui::vbInformation, QStringLiteral("Kein Fußpunkt"));
    return false;
}

void frmRfline::Save_RfLineKind()
{
    using namespace entries;
    // The line needs a foot point, so with an empty or zero Xline the marker's position is stored
    // as one. This comes before editRow because Set_Fusspunkt opens and closes an edit of its own.
    vb::ignoreErrors([] {
        if (rs().Fields("Xline").Value().toInt() != 0 || !::Map.loaded())
            return;
        const QLabel* mark = ::Map->imgRfLine;
        Set_Fusspunkt(mark->x(), mark->y());
    });
    vb::ignoreErrors([this] {
        const int typ = doc::rsTyp();
        // A picture gets the kind in Größe because its Typ must go on saying that it is a picture;
        // for a text the kind is the Typ itself.
        editRow([&] {
            if (isPicture(typ))
                rs().Fields("Größe") = nRfLineKind;
            else
                rs().Fields("Typ") = nRfLineKind;
        });
    });
    // The table is marked and the map redrawn even if the write above failed.
    entries::setTableDirty();
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

void frmRfline::Save_RfLineRA(short nWhat)
{
    using namespace entries;
    vb::ignoreErrors([&] {
        nRA = short(rs().Fields("RA").Value().toInt());
        // The sign is split off because rewriteFrameCode works on the magnitude and takes the sign
        // as a separate argument.
        const bool negative = nRA < 0;
        const short magnitude = short(std::abs(int(nRA)));
        // The map gets the digit, not the slider position: position 5 gives 4.
        if (::Map.loaded())
            ::Map->RfRadius = Slider1->value() - 1;
        // nWhat 1 replaces the transparent part and 2 the end mark; with another value RA is
        // written back unchanged.
        short code = negative ? short(-magnitude) : magnitude;
        if (nWhat == 1)
            code = rewriteFrameCode(magnitude, FramePart::Transparent, chktransparent->isChecked() ? 1 : 0, negative);
        else if (nWhat == 2)
            code = rewriteFrameCode(magnitude, FramePart::EndMark, Slider1->value() - 1, negative);
        nRA = code;
        editRow([] { rs().Fields("RA") = nRA; });
    });
}

void frmRfline::Image1_MouseDown(int Button, int Shift, double X, double Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    const int h = int(std::nearbyint(Image1->height() / 3.0));
    QRadioButton* option = Y < h ? optLine : Y < 2 * h ? optRect : optPfeil;
    // A press on the kind already selected stores nothing.
    if (option->isChecked())
        return;
    // setChecked emits no clicked signal, so the kind has to be stored by the direct call that
    // follows.
    option->setChecked(true);
    chooseKind(option == optLine ? 1 : option == optRect ? 3 : 2);
}

void frmRfline::chktransparent_Click()
{
    // The row is written first, so that the redraw can show the new setting.
    vb::ignoreErrors([this] { Save_RfLineRA(1); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

void frmRfline::Slider1_MouseDown()
{
    // Nothing in this class disarms the slider again before the next Form_Load, so key steps after
    // a first press are stored too.
    sliderArmed = QStringLiteral("1");
}

void frmRfline::Slider1_Scroll()
{
    // Changes made by code, or by keys before a first press, end here.
    if (sliderArmed != QLatin1String("1"))
        return;
    vb::ignoreErrors([this] { Save_RfLineRA(2); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    vb::ignoreErrors([] {
        if (::Map.loaded())
            ::Map->imgRfLine->hide();
    });
}

void frmRfline::cmdDel_Click()
{
    vb::ignoreErrors([] { entries::Delete_Fusspunkt(); });
    // No option stays selected; clearing stores nothing.
    for (QRadioButton* option : {optLine, optPfeil, optRect}) {
        // Qt refuses to uncheck the selected button of an exclusive group, so exclusiveness is
        // switched off for the moment of clearing. setChecked emits no clicked signal, which keeps
        // chooseKind out.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

void frmRfline::cmdHelp_Click()
{
    vb::ignoreErrors([] { Show_Hilfe(QStringLiteral("Object.htm#Bezugspunkt")); });
}

}  // namespace forms
