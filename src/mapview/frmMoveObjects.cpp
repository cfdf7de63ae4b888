/*
 * Collects the amounts for moving, scaling or turning all map entries at once and passes them to
 * entries::Move_Eintraege. The three option buttons choose the kind, each showing its own input
 * frame, hint and window height; until one is clicked, btnMove stays hidden. btnFixpunkt_Click can
 * make the entry selected on the map the fixed point, which is kept as position, bookmark and text
 * so that ShowFixPunkt can find and mark it again. btnMove_Click checks the amounts, moves,
 * enables btnBack and redraws; btnBack_Click takes the move back as long as the undo record still
 * belongs to it.
 */
#include "mapview/frmMoveObjects.h"

#include "common/StandardColours.h"
#include "common/ViewMapping.h"
#include "document/EntryDatabase.h"
#include "entries/MoveEntries.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/TextBox.h"
#include "platform/gdi/Fonts.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/WindowKeyboard.h"
#include "table/Tbl.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace forms {

namespace {

const QString kTitle = QStringLiteral("Einträge verschieben");

// The two arrows of the size button, as the symbol font draws them.
QString arrow(unsigned char code)
{
    // A result of 0 from symbolChar leads to the Unicode arrows instead, up for 233 and down for
    // any other code. btnSize_Click compares the button's text with this result, so the same code
    // has to give the same character each time.
    const char16_t c = gdi::symbolChar(QStringLiteral("Wingdings"), code);
    return QString(c ? QChar(c) : QChar(code == 233 ? u'\u2191' : u'\u2193'));
}

const QString kRelativeHint =
    QStringLiteral("Verschieben Sie einen maßgebenden Texteintrag \noder \ngeben Sie einen Prozentwert für die "
                   "horizontale und/oder vertikale Verschiebung ein.\nWerte < 100% bewirken eine Verschiebung nach "
                   "links bzw. oben.\n Werte > 100% verschieben alle Einträge um einen entsprechenden Betrag nach "
                   "rechts bzw nach unten.");

void info(const QString& text)
{
    vb::MsgBox(text, ui::vbInformation, kTitle);
}

// No blank is added before the numbers because vb::Str puts one in front of a positive number: the
// text "A" at 120 and 45 gives "Fixpunkt = A 120, 45".
QString fixCaption(const QString& text, qint16 x, qint16 y)
{
    return QStringLiteral("Fixpunkt = ") + text + vb::Str(x) + QLatin1Char(',') + vb::Str(y);
}

}  // namespace

frmMoveObjects::frmMoveObjects()
    : doc::ToolWindowForm(QStringLiteral("frmMoveObjects"), QStringLiteral("Karteneinträge verschieben"))
{
    ui::giveHelpTopic(this, 160);
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromUtf8(name));
        return w;
    };
    // The order in which the rows are added matters: placeInfo inserts the explanation by its
    // index in this layout. A new row above the buttons means adapting the indexes there.
    layout_ = new QVBoxLayout(this);

    auto* options = new QHBoxLayout;
    optFix = named(new QRadioButton(QStringLiteral("fester Betrag"), this), "optFix");
    optRel = named(new QRadioButton(QStringLiteral("relativ"), this), "optRel");
    optDreh = named(new QRadioButton(QStringLiteral("drehen"), this), "optDreh");
    for (QRadioButton* o : {optFix, optRel, optDreh})
        options->addWidget(o);
    layout_->addLayout(options);

    lblInfo = named(new QLabel(this), "lblInfo");
    lblInfo->setWordWrap(true);
    layout_->addWidget(lblInfo);

    fraMove = named(new QGroupBox(this), "fraMove");
    auto* move = new QGridLayout(fraMove);
    txtBildbr = named(new QLineEdit(fraMove), "txtBildbr");
    txtBildho = named(new QLineEdit(fraMove), "txtBildho");
    Label4 = named(new QLabel(fraMove), "Label4");
    Label5 = named(new QLabel(fraMove), "Label5");
    move->addWidget(txtBildbr, 0, 0);
    move->addWidget(Label4, 0, 1);
    move->addWidget(txtBildho, 1, 0);
    move->addWidget(Label5, 1, 1);
    layout_->addWidget(fraMove);

    fraDreh = named(new QGroupBox(QStringLiteral("Alle Objekte drehen und/oder dehnen"), this), "fraDreh");
    auto* turn = new QGridLayout(fraDreh);
    txtDehn = named(new QLineEdit(fraDreh), "txtDehn");
    txtWinkel = named(new QLineEdit(fraDreh), "txtWinkel");
    turn->addWidget(txtDehn, 0, 0);
    turn->addWidget(new QLabel(QStringLiteral("% Dehnung"), fraDreh), 0, 1);
    turn->addWidget(txtWinkel, 1, 0);
    turn->addWidget(new QLabel(QStringLiteral("° Drehwinkel"), fraDreh), 1, 1);
    lblDrehFixpkt = named(new QLabel(QStringLiteral("Fixpunkt = Kartenursprung"), fraDreh), "lblDrehFixpkt");
    turn->addWidget(lblDrehFixpkt, 2, 0, 1, 2);
    layout_->addWidget(fraDreh);

    // The button and its label share one widget, so the whole row can be hidden or shown with a
    // single call.
    fixRow_ = new QWidget(this);
    auto* fix = new QHBoxLayout(fixRow_);
    fix->setContentsMargins(0, 0, 0, 0);
    btnFixpunkt = named(new QPushButton(QStringLiteral("Fixpunkt"), fixRow_), "btnFixpunkt");
    lblFixpunkt = named(new QLabel(QStringLiteral("Fixpunkt = Kartenursprung"), fixRow_), "lblFixpunkt");
    fix->addWidget(btnFixpunkt);
    fix->addWidget(lblFixpunkt, 1);
    layout_->addWidget(fixRow_);

    auto* buttons = new QHBoxLayout;
    btnMove = named(new QPushButton(QStringLiteral("Verschieben"), this), "btnMove");
    btnBack = named(new QPushButton(QStringLiteral("Zurücksetzen"), this), "btnBack");
    btnBreak = named(new QPushButton(QStringLiteral("Schließen"), this), "btnBreak");
    btnHelp = named(new QPushButton(QStringLiteral("Hilfe"), this), "btnHelp");
    connect(btnHelp, &QPushButton::clicked, this, [this] { ui::showWindowHelp(this); });
    for (QPushButton* b : {btnMove, btnBack, btnBreak, btnHelp})
        buttons->addWidget(b);
    layout_->addLayout(buttons);
    // The stretch takes up spare height, which keeps the size button's row at the bottom when the
    // window is higher than its contents.
    layout_->addStretch(1);

    // The size button sits at the bottom edge.
    sizeRow_ = new QWidget(this);
    auto* sizeRow = new QHBoxLayout(sizeRow_);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    btnSize = named(new QPushButton(sizeRow_), "btnSize");
    btnSize->setFont(QFont(gdi::drawingFamily(QStringLiteral("Wingdings"))));
    btnSize->setText(arrow(233));
    btnSize->setFixedWidth(32);
    sizeRow->addStretch(1);
    sizeRow->addWidget(btnSize);
    layout_->addWidget(sizeRow_);

    // Until a kind is chosen only the kinds and the explanation show (the
    // original's short window).
    fraMove->hide();
    fraDreh->hide();
    fixRow_->hide();
    // There is nothing to take back before a move; btnMove_Click enables the button.
    btnBack->setEnabled(false);
    // The caption fits the title bar.
    setMinimumWidth(600);

    // These four do not close the window and are connected directly. The outer guard catches what
    // the guards inside the handlers leave uncovered.
    connect(optFix, &QRadioButton::clicked, this, [this] { vb::ignoreErrors([this] { optFix_Click(); }); });
    connect(optRel, &QRadioButton::clicked, this, [this] { vb::ignoreErrors([this] { optRel_Click(); }); });
    connect(optDreh, &QRadioButton::clicked, this, [this] { vb::ignoreErrors([this] { optDreh_Click(); }); });
    connect(btnSize, &QPushButton::clicked, this, [this] { vb::ignoreErrors([this] { btnSize_Click(); }); });
    // Queued: a button that closes the window is not destroyed in its own signal.
    connect(btnFixpunkt, &QPushButton::clicked, this, &frmMoveObjects::btnFixpunkt_Click, Qt::QueuedConnection);
    connect(btnMove, &QPushButton::clicked, this, &frmMoveObjects::btnMove_Click, Qt::QueuedConnection);
    connect(btnBack, &QPushButton::clicked, this, &frmMoveObjects::btnBack_Click, Qt::QueuedConnection);
    connect(btnBreak, &QPushButton::clicked, this, &frmMoveObjects::btnBreak_Click, Qt::QueuedConnection);
}

// Sets the window height in twips and decides whether the explanation shows. At 5850 or 6350 it
// does, at 3790 it does not; at Form_Load's 1890 it shows all the same, because btnMove is still
// hidden then.
void frmMoveObjects::setHeightTwips(int twips)
{
    // The explanation needs the full height; the compact window leaves it out.
    lblInfo->setVisible(twips > 3790 || !btnMove->isVisibleTo(this));
    ui::setFormHeight(this, twips);
    // The controls stand in layouts: the window is never lower than they need.
    layout_->activate();
    // Asked only after activate(), so that rows just shown or hidden are counted. The wrapped
    // explanation needs more lines in a narrow window, hence the height for the current width.
    const int needed = layout_->hasHeightForWidth() ? layout_->totalHeightForWidth(width())
                                                    : layout_->totalSizeHint().height();
    // Only ever enlarges: a requested height that is sufficient stays as it was set.
    if (height() < needed)
        resize(width(), needed);
}

void frmMoveObjects::placeInfo(bool belowAmounts)
{
    // Taken out first, so the indexes count the remaining rows: 0 options, 1 fraMove, 2 fraDreh, 3
    // the fixed-point row, 4 the buttons. Index 4 therefore puts the explanation between the
    // fixed-point row and the buttons, hidden frames being counted too.
    layout_->removeWidget(lblInfo);
    // Under the option buttons, or under the fixed-point row.
    layout_->insertWidget(belowAmounts ? 4 : 1, lblInfo);
}

void frmMoveObjects::Form_Load()
{
    doc::ToolWindowForm::Form_Load();
    // Must happen before setHeightTwips, which shows the explanation at this small height only
    // while btnMove is hidden.
    vb::ignoreErrors([this] { btnMove->hide(); });
    vb::ignoreErrors([this] {
        lblInfo->setText(QStringLiteral("Alle Einträge können um einen festen Betrag, \noder relativ zu ihrem "
                                        "Abstand vom Kartenursprung \n(=linkes oberes Karteneck) verschoben werden. "
                                        "\nBitte wählen Sie aus."));
        placeInfo(false);
    });
    vb::ignoreErrors([this] { setHeightTwips(1890); });
}

// Sets the window up for a shift by pixels. The fixed point plays no part in this kind, so its
// button is disabled and its label hidden; a point chosen earlier is kept in the members.
void frmMoveObjects::optFix_Click()
{
    vb::ignoreErrors([this] {
        // From here on the window counts as the full one: with btnMove visible, setHeightTwips
        // hides the explanation in the compact height.
        btnMove->show();
        fixRow_->show();
    });
    vb::ignoreErrors([this] { placeInfo(true); });
    vb::ignoreErrors([this] {
        lblInfo->setText(QStringLiteral("Bitte tragen Sie einen entsprechenden Betrag ein, mit dem alle Einträge "
                                        "verschoben werden sollen.\nAnschließend drücken Sie die Taste "
                                        "'Verschieben'.\nOder:\nVerziehen Sie einen maßgebenden Texteintrag auf der "
                                        "Karte.\nAlle anderen Einträge werden dementsprechend verschoben."));
    });
    vb::ignoreErrors([this] {
        fraMove->setTitle(QStringLiteral("Alle Objekte um einen festen Betrag verschieben"));
        Label4->setText(QStringLiteral("Pixel Horizontal"));
        Label5->setText(QStringLiteral("Pixel Vertikal"));
        fraMove->show();
        fraDreh->hide();
        btnFixpunkt->setEnabled(false);
        lblFixpunkt->hide();
    });
    vb::ignoreErrors([this] { setHeightTwips(5850); });
}

// Uses the same frame and boxes as the fixed shift, only relabelled from pixels to percent.
// Amounts already typed stay in the boxes and are then read as percentages.
void frmMoveObjects::optRel_Click()
{
    vb::ignoreErrors([this] {
        btnMove->show();
        fixRow_->show();
    });
    vb::ignoreErrors([this] { placeInfo(true); });
    vb::ignoreErrors([this] {
        lblInfo->setText(QStringLiteral("Alle Einträge können um einen bestimmten Prozentwert relativ zum Abstand "
                                        "\nvom Kartenursprung \n(= linkes oberes Karteneck) \nhorizontal und vertikal "
                                        "verschoben werden.") +
                         vb::LF + vb::LF + kRelativeHint);
    });
    vb::ignoreErrors([this] {
        fraMove->setTitle(QStringLiteral("Alle Objekte relativ verschieben"));
        Label4->setText(QStringLiteral("% Horizontal"));
        Label5->setText(QStringLiteral("% Vertikal"));
        fraMove->show();
        fraDreh->hide();
        btnFixpunkt->setEnabled(true);
    });
    vb::ignoreErrors([this] { setHeightTwips(6350); });
}

void frmMoveObjects::optDreh_Click()
{
    vb::ignoreErrors([this] {
        btnMove->show();
        fixRow_->show();
    });
    vb::ignoreErrors([this] { placeInfo(true); });
    vb::ignoreErrors([this] {
        lblInfo->setText(QStringLiteral("Bitte ziehen Sie einen Eintrag,\nder möglichst weit entfernt ist vom "
                                        "Fixpunkt\nauf die gewünschte Position.\nAlle anderen Einträge werden "
                                        "dementsprechend gedreht und verschoben\nrelativ zur Entfernung vom "
                                        "Fixpunkt. "));
    });
    vb::ignoreErrors([this] {
        // The frame takes the amounts' place in the layout.
        fraMove->hide();
        fraDreh->show();
        btnFixpunkt->setEnabled(true);
        lblFixpunkt->show();
        // Choosing this kind puts 10 degrees and 5 percent into the boxes, replacing whatever was
        // typed there before.
        txtWinkel->setText(QStringLiteral("10.0"));
        txtDehn->setText(QStringLiteral("5.0"));
    });
    vb::ignoreErrors([this] { setHeightTwips(6350); });
}

void frmMoveObjects::btnSize_Click()
{
    // The button's own text is the state: the arrow for 233 stands for the full window, the one
    // for 234 for the compact one. The height 3790 must not exceed the limit in setHeightTwips, or
    // the explanation would stay visible.
    if (btnSize->text() == arrow(233)) {
        btnSize->setText(arrow(234));
        setHeightTwips(3790);
    } else {
        btnSize->setText(arrow(233));
        setHeightTwips(6350);
    }
}

// Sets the fixed point or removes it, depending on the button's caption. Both ways end with the
// caption changed, so the caption has to stay identical to the string compared here.
void frmMoveObjects::btnFixpunkt_Click()
{
    forms::Map& m = *::Map;
    if (btnFixpunkt->text() == QLatin1String("Kein Fixpunkt")) {
        vb::ignoreErrors([this] {
            btnFixpunkt->setText(QStringLiteral("Fixpunkt"));
            lblFixpunkt->setText(QStringLiteral("Fixpunkt = 0,0"));
            // The turning frame has a label of its own, which has to be kept equal to this one
            // wherever the fixed point changes.
            lblDrehFixpkt->setText(lblFixpunkt->text());
            XFix = 0;
            YFix = 0;
        });
        vb::ignoreErrors([] { mapview::Redraw_Map(); });
        return;
    }
    // An open text box on the map stands for a selected entry, and the record set is taken to be
    // on that entry's row. Without one the user is told to select an entry and click again.
    if (m.Text2->isHidden()) {
        vb::MsgBox(QStringLiteral("Bitte wählen Sie auf der Karte einen Texteintrag als Fixpunkt aus.\nAnschließend "
                                  "wählen Sie nochmals die Option 'Fixpunkt' \nAlle anderen Einträge können dann "
                                  "relativ zu diesem Bezugspunkt verschoben werden."),
                   ui::vbInformation, QStringLiteral("Fixpunkt bestimmen"));
        return;
    }
    dao::Recordset& rs = doc::rsMapData;
    // If a coordinate cannot be converted to 16 bits, the guard ends this block and the members
    // not yet assigned keep their former values.
    vb::ignoreErrors([&] {
        XFix = static_cast<qint16>(vb::CInt(rs.Fields("Xmap").Value().toDouble()));
        YFix = static_cast<qint16>(vb::CInt(rs.Fields("Ymap").Value().toDouble()));
    });
    // The row is noted before the redraw moves the record set.
    QString bookmark, eintrag;
    vb::ignoreErrors([&] {
        bookmark = rs.Bookmark();
        eintrag = rs.Fields("Eintrag").Value().toString().trimmed();
    });
    vb::ignoreErrors([&] { m.Text2->hide(); });
    vb::ignoreErrors([] { mainwindow::Set_Toolbar(true, 0); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    // The bookmark leads back to the row, and the trimmed text lets ShowFixPunkt recognise whether
    // that row still holds the same entry.
    vb::ignoreErrors([&] {
        FixLsz = bookmark;
        // The grid follows the record set: its row is the same bookmark.
        GridLsz = bookmark;
        FixEintrag = eintrag;
    });
    // Comes after the redraw, so the mark is drawn on top of the fresh map picture, and after
    // FixLsz and FixEintrag are set, which it reads.
    vb::ignoreErrors([this] { ShowFixPunkt(); });
    vb::ignoreErrors([&] {
        lblFixpunkt->setText(fixCaption(mapview::boxText(m.Text2), XFix, YFix));
        lblFixpunkt->show();
        lblDrehFixpkt->setText(lblFixpunkt->text());
    });
    vb::ignoreErrors([this] { btnFixpunkt->setText(QStringLiteral("Kein Fixpunkt")); });
}

// Marks the fixed point on the map with a dot and a ring. It moves the record set to the fixed
// point's row and leaves it there.
void frmMoveObjects::ShowFixPunkt()
{
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withTitle(QStringLiteral("Fehler - Fixpunkt zeichnen")).withText([](const vb::VbError& e) {
        return vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description();
    });
    dao::Recordset& rs = doc::rsMapData;
    if (!step([&] { rs.setBookmark(FixLsz); }))
        return;
    // Stays false when the reading fails, so even after OK in the error message nothing is drawn.
    // A row with another text is passed over silently: the bookmark no longer stands for the
    // chosen entry.
    bool same = false;
    if (!step([&] { same = rs.Fields("Eintrag").Value().toString().trimmed() == FixEintrag; }) || !same)
        return;
    if (!step([&] {
            // Read anew from the table instead of using the remembered position, since the entry
            // may have been moved in the meantime.
            XFix = static_cast<qint16>(vb::CInt(rs.Fields("Xmap").Value().toDouble()));
            YFix = static_cast<qint16>(vb::CInt(rs.Fields("Ymap").Value().toDouble()));
        }))
        return;
    forms::Map& m = *::Map;
    gdi::Surface& s = m.surface();
    step([&] {
        // From map pixels to window pixels: the visible part's origin is subtracted, then the
        // distance is divided by the zoom factor. With XFix 1200, SX 200 and Bzf 2 the mark stands
        // at 500.
        const double x = (double(XFix) - m.SX) / m.Bzf;
        const double y = (double(YFix) - m.SY) / m.Bzf;
        s.setForeColor(common::standardColour(12));
        s.setDrawWidth(3);
        s.setDrawMode(gdi::DrawMode::CopyPen);
        s.PSet(x, y);
        // A ring: the fill a renderer left on the surface would cover the entry.
        const int fill = s.FillStyle();
        s.setFillStyle(1);
        s.Circle(x, y, 15);
        s.setFillStyle(fill);
    });
    // Runs whether or not the drawing succeeded, so the width of 3 does not carry over to whatever
    // is drawn on this surface next.
    step([&] { s.setDrawWidth(1); });
    m.update();
}

// Reads two amounts whose meaning depends on the kind: pixels across and down for mode 1, percent
// across and down for mode 2, stretch in percent and angle in degrees for mode 4. Input that would
// move nothing is answered with a message before the table is touched.
void frmMoveObjects::btnMove_Click()
{
    float a = 0, b = 0;
    short mode = 0;
    auto number = [](const QLineEdit* box) { return float(movedAmount(box)); };
    // Captures by reference, so the message shows a and b as they are when it is called, after the
    // boxes have been read.
    auto unchanged = [&] {
        info(QStringLiteral("X =") + vb::Str(a) + QStringLiteral("    Y =") + vb::Str(b) + vb::LF + vb::LF + kRelativeHint +
             vb::LF + QStringLiteral("Bitte geben Sie einen anderen Betrag als 100% an."));
    };
    auto outOfRange = [](float amount) {
        info(QStringLiteral("Betrag =") + vb::Str(amount) + vb::LF +
             QStringLiteral("Bitte geben Sie für die horizontale und/oder vertikale Verschiebung einen Betrag "
                            "zwischen 1 und 900% an."));
    };
    auto beyond = [](float amount) { return amount < -900 || amount > 900; };
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withTitle(QStringLiteral("Fehler - Einträge verchieben")).withText([](const vb::VbError& e) {
        return vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description();
    });
    if (optFix->isChecked()) {
        a = number(txtBildbr);
        b = number(txtBildho);
        mode = 1;
        // One amount may be 0, for a shift along a single axis; an empty box also counts as 0.
        if (a == 0 && b == 0) {
            info(vb::LF + QStringLiteral("Bitte geben Sie eine Richtung an für die Verschiebung aller Einträge."));
            return;
        }
    } else if (optRel->isChecked()) {
        a = number(txtBildbr);
        b = number(txtBildho);
        mode = 2;
        if (beyond(a)) {
            outOfRange(a);
            return;
        }
        // Here 100 percent means no change, so only 100 in both boxes is turned away; 100 in one
        // box moves the entries along the other axis alone.
        if (a == 100 && b == 100) {
            unchanged();
            return;
        }
        if (beyond(b)) {
            outOfRange(b);
            return;
        }
    } else if (optDreh->isChecked()) {
        a = number(txtDehn);
        b = number(txtWinkel);
        mode = 4;
        if (a == 0 && b == 0) {
            unchanged();
            return;
        }
    } else {
        // No kind is chosen, so there is no mode to pass on.
        return;
    }
    // Cancel in the error message ends the command here, with btnBack left as it was; OK goes on
    // with the remaining steps.
    if (!step([&] { entries::Move_Eintraege(a, b, mode); }))
        return;
    if (!step([this] { btnBack->setEnabled(true); }))
        return;
    step([] { mapview::Redraw_Map(); });
}

void frmMoveObjects::btnBack_Click()
{
    // The move's own undo record, the one "Rückgängig" restores: "Sichern"
    // since the move keeps it (the working copy TEMP.MDB it replaces would
    // give back the moved table). Any later change of the table took the
    // record over or withdrew it: then nothing is restored, and the message
    // says so and names what "Rückgängig" can still take back.
    const doc::UndoRecord& record = doc::undoRecord();
    // The command name shows whose change the record holds. A ready record of another command must
    // not be undone here, since that would take back something other than the move.
    if (record.ready && record.command == entries::moveAllUndoCommand()) {
        const doc::SaveResult result = doc::Undo_Command(QStringLiteral("Tabelle der Einträge bereits wieder hergestellt!"));
        // Asks doc::undoRecord() again because the undo may have used the record up. If it failed
        // and the record is still ready, the button stays enabled for another try.
        if (result == doc::SaveResult::Done || !doc::undoRecord().ready)
            btnBack->setEnabled(false);
        return;
    }
    QString text = QStringLiteral("Die Verschiebung aller Einträge kann nicht mehr zurückgesetzt werden:\n"
                                  "Die Tabelle der Einträge wurde seitdem verändert.");
    // Names another change only if one can be undone; a record without a command name gives the
    // menu entry without the colon.
    if (record.ready)
        text += QStringLiteral("\n\nMit dem Menü 'Einträge - Rückgängig")
                + (record.command.isEmpty() ? QString() : QStringLiteral(": ") + record.command)
                + QStringLiteral("' können Sie die letzte Änderung zurücknehmen.");
    vb::MsgBox(text, ui::vbInformation, QStringLiteral("  Karteneinträge sichern"));
    btnBack->setEnabled(false);
}

void frmMoveObjects::btnBreak_Click()
{
    ::frmMoveObjects.unload();
}

// Reads an amount from a box, with decimal comma or point: "12,5" gives 12.5. vb::Val stops at the
// first character that cannot belong to a number, so "10 %" gives 10 and an empty box 0.
double movedAmount(const QLineEdit* box)
{
    // The boxes show "###0.0" without grouping, so a comma is only ever the
    // decimal separator.
    QString text = box->text();
    // Changes only the local copy; the box keeps the text as the user typed it.
    text.replace(u',', u'.');
    return vb::Val(text);
}

}  // namespace forms
