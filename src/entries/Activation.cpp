#include "entries/Activation.h"

#include "analysis/MeasureWindows.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "document/TypCode.h"
#include "entries/BoxColours.h"
#include "entries/EntryAttributes.h"
#include "entries/EntryCommands.h"
#include "entries/FieldValues.h"
#include "entries/FillPattern.h"
#include "entries/FontCode.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "entries/FontWindow.h"
#include "entries/PropertyWindows.h"
#include "entries/ReferencePoint.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/KindSteps.h"
#include "mapview/Map.h"
#include "mapview/MapFocus.h"
#include "mapview/MapCoords.h"
#include "mapview/PictureEntry.h"
#include "mapview/Redraw.h"
#include "mapview/RedrawQuestions.h"
#include "mapview/RedrawState.h"
#include "mapview/ShapeCode.h"
#include "mapview/TextBox.h"
#include "mapview/TextStore.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/PictureCache.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/MousePointer.h"

#include <QPalette>
#include <QPixmap>

#include <cmath>

namespace entries {

namespace {

using vb::CR;

short field16(const char* name)
{
    return int16Of(doc::rsMapData.Fields(name).Value());
}

QString fieldText(const char* name)
{
    return textOf(doc::rsMapData.Fields(name).Value());
}

// The handling of every step: the failure's description and the question
// whether to delete the entry. Yes deletes the faulty row at once, through
// the deletion and its own question, and ends the activation; No goes on
// with the next step.
class ActivationSteps {
public:
    bool operator()(const std::function<void()>& fn)
    {
        failed_ = false;
        if (ended_)
            return false;
        const std::optional<vb::VbError> e = vb::attempt(fn);
        if (!e)
            return true;
        failed_ = true;
        // A row kept after this question, or after the redraw's about the
        // same failure, is not asked about again while it stays as it is:
        // its step is passed over as "No" does.
        const QString key = mapview::failureKey(*e, mapview::recordsetRow(doc::rsMapData));
        if (mapview::answeredBefore(key))
            return true;
        const QString text = e->description() + CR + QStringLiteral("Soll dieser Eintrag gelöscht werden?");
        vb::nMsgAnswer = vb::MsgBox(text, ui::vbYesNo + ui::vbInformation,
                                    QStringLiteral("Fehlerhafter Karteneintrag: Activate_Rect"));
        if (vb::nMsgAnswer != ui::vbYes) {
            mapview::rememberAnswered(key);
            return true;
        }
        ended_ = true;
        QString faulty = row;
        vb::ignoreErrors([&] { faulty = doc::rsMapData.Bookmark(); });
        mapview::deleteEntryRow(faulty);
        return false;
    }
    bool ended() const { return ended_; }
    void end() { ended_ = true; }
    // The step run last failed (and "Nein" let the activation go on).
    bool failed() const { return failed_; }
    // Runs a step and says whether it did its work.
    bool done(const std::function<void()>& fn) { return (*this)(fn) && !failed_; }

    QString row;  // the bookmark of the row being activated

private:
    bool ended_ = false;
    bool failed_ = false;
};

class Activation {
public:
    void run();

private:
    void textBranch(int kind);
    void lineBranch();
    void pictureBranch();
    void figureBranch(int kind);
    void gridSquareBranch();
    void distanceStep();
    void footPointStep(int kind, QWidget* control);
    void putControlsAway();

    forms::Map& m = *::Map;
    forms::frmMDI& mdi = *::frmMDI;
    dao::Recordset& rs = doc::rsMapData;
    ActivationSteps step;
    int storedTyp = 0;  // the row's Typ as stored, marks included
    // The row's Eintrag: the box and the picture take it from here, since
    // any redraw on the way overwrites the shared strEintrag.
    QString text;
};

void Activation::run()
{
    using mapview::nBoxX;
    using mapview::nBoxY;
    using mapview::strEintrag;

    vb::ignoreErrors([&] { step.row = rs.Bookmark(); });
    // Another window chose the entry (the table, a search): the map window's
    // activation, a view rebuild that leaves the last drawn entry in the
    // shared variables, runs now, before this row is read, and not when the
    // box takes the focus.
    vb::ignoreErrors([&] {
        const int kind = activationKind(field16("Typ"));
        if (!takesTextBox(kind) || kind == 40)
            return;
        // The rebuild puts the recordset back on Map.Lesezeichen.
        const QString before = m.Lesezeichen;
        m.Lesezeichen = step.row;
        mapview::activateMapWindow();
        m.Lesezeichen = before;
        rs.setBookmark(step.row);
    });
    step([&] { mdi.mnuObjVis->setEnabled(true); });
    step([&] { m.Text2->Tag = QStringLiteral("Old"); });
    // The box's corner at the row's own place.
    const auto boxAtRow = [&] {
        nBoxX = mapview::mapToWindow(field16("Xmap"), m.SX, m.Bzf);
        nBoxY = mapview::mapToWindow(field16("Ymap"), m.SY, m.Bzf);
    };
    // A row whose place cannot be read is drawn nowhere on the map: no
    // control goes over it, or it would stand where the entry drawn last
    // left the shared corner, over another entry, and take its presses.
    bool placed = step.done(boxAtRow);
    QString id;
    step([&] {
        text = fieldText("Eintrag");
        strEintrag = text;
    });
    step([&] { id = fieldText("ID"); });
    if (id.startsWith(u'!')) {
        step([] { mapview::Redraw_Map(); });
        return;
    }
    // The assignment walks the table; the entry chosen stays the one
    // activated (its box, its place), wherever the walk left the recordset.
    bool assigned = false;
    step([&] {
        if (!mdi.Infofrm())
            return;
        Zuordnen_Eintraege();
        assigned = true;
    });
    vb::ignoreErrors([&] { rs.setBookmark(step.row); });
    // The assignment's redraw left the last drawn row's place in the shared
    // box corner: the box goes to this row's own place again.
    if (assigned)
        placed = step.done(boxAtRow) && placed;

    step([&] {
        storedTyp = field16("Typ");
        id = fieldText("ID");
        if (storedTyp == 11 || storedTyp == 4 || storedTyp == 40) {
            // The active line or area takes no assignment; marked entries still do.
            mdi.mnuAdd->setEnabled(mapview::nMarkedCount > 0);
            return;
        }
        mdi.mnuAdd->setEnabled(true);
        const bool assigned = id.contains(QLatin1String(">Fl")) || id.contains(QLatin1String(">Li"));
        mdi.mnuAdNo->setEnabled(assigned);
        mdi.mnuAdFlche->setEnabled(!assigned);
        mdi.mnuAdLine->setEnabled(!assigned);
    });
    if (mdi.NoSpace) {
        text = text.trimmed();
        strEintrag = text;
    }
    step([&] { m.Lesezeichen = rs.Bookmark(); });
    step([] { Get_Farben(); });
    step([&] {
        if (mdi.Farbfrm())
            ::frmFarb->Set_Farben();
    });
    step([&] {
        if (mdi.DrawBreitefrm())
            ::frmDrawBreite->Set_DrawBreite();
    });
    if (step.ended())
        return;

    const int kind = activationKind(storedTyp);
    // A kind without a box (chosen in the table or by a search while another
    // entry's box was open): that box goes, its typing stored into its own
    // entry first, so that nothing done in it later lands in this row.
    if (!takesTextBox(storedTyp) && !m.Text2->isHidden()) {
        vb::ignoreErrors([] { mapview::Store_WaitingText(); });
        vb::ignoreErrors([&] {
            m.Text2->hide();
            m.Text2->Tag = QStringLiteral("Text2");
            rs.setBookmark(step.row);
            m.Lesezeichen = step.row;
        });
    }
    if (!placed) {
        putControlsAway();
    } else if (kind == 4 || kind == 40) {
        textBranch(kind);
        if (!step.ended())
            lineBranch();
    } else if (kind == 5) {
        pictureBranch();
    } else if (kind == 16) {
        gridSquareBranch();
    } else if (kind >= 20 && kind <= 99) {
        figureBranch(kind);
    } else if (kind == 11) {
        step([] { ::frmMass->show(); });
    } else if (kind != 15) {
        textBranch(kind);
    }
    // The colour window names the entry its swatches now act on, whichever
    // kind it is and wherever it was chosen (map, table, search); a branch
    // that ended its steps early (a text after its foot point) included.
    vb::ignoreErrors([&] {
        if (mdi.Farbfrm())
            ::frmFarb->frmFarb_Caption();
    });
}

void Activation::gridSquareBranch()
{
    using mapview::nBoxX;
    using mapview::nBoxY;
    step([&] { m.Lesezeichen = rs.Bookmark(); });
    step([&] {
        m.Shape->setGeometry(mapview::entryFrameRect(field16("Xmap"), field16("Ymap"), field16("Xline"), field16("Yline")));
        // The figure window measures and sizes the square by this frame;
        // left where the entry before had it, it gave that entry's size.
        m.lblShape->setGeometry(m.Shape->geometry());
    });
    QString label;
    step([&] { label = fieldText("Eintrag").trimmed(); });
    step([&] {
        // The label, centred in the frame, on the map window's surface.
        gdi::Surface& s = m.surface();
        const QRect frame = m.Shape->geometry();
        s.setCurrentX(nBoxX + frame.width() / 2.0 - s.TextWidth(label) / 2);
        s.setCurrentY(nBoxY + frame.height() / 2.0 - s.TextHeight(label) / 2);
        s.Print(label);
    });
    step([&] { mapview::setShapeCode(*m.Shape, 1); });
}

void Activation::figureBranch(int kind)
{
    using mapview::nBoxX;
    using mapview::nBoxY;
    step([&] { m.Lesezeichen = rs.Bookmark(); });
    // Kinds beyond the frame's six forms fail here and bring the question.
    // The map draws no such figure (nor one whose frame cannot be read):
    // kept by "Nein", it gets no frame and no handles, which would lie over
    // the map and take the presses meant for the entries there.
    if (!step.done([&] {
            m.Shape->setGeometry(
                mapview::entryFrameRect(field16("Xmap"), field16("Ymap"), field16("Xline"), field16("Yline")));
        }) ||
        !step.done([&] { mapview::setShapeCode(*m.Shape, kind - 20); })) {
        putControlsAway();
        return;
    }
    step([] { mapview::Show_Handles(1); });
    step([&] { mdi.mnuRfLine->setEnabled(false); });
    step([&] { m.lblShape->Tag = QStringLiteral("Old"); });
    step([&] {
        if (!mdi.Fillfrm())
            return;
        Set_FillMuster();
        ::frmFill->setWindowTitle(fieldText("Eintrag") + QStringLiteral(" füllen"));
    });
    if (mdi.DistanzShow()) {
        distanceStep();
        return;
    }
    step([&] {
        ui::setMouseIcon(m.lblShape, ui::resourceCursor(106));
        ui::setMousePointer(m.lblShape, ui::vbCustom);
        m.lblShape->setEnabled(true);
    });
    step([&] {
        if (mdi.Farbfrm())
            ::frmFarb->frmFarb_Caption();
    });
    step([] { mainwindow::Set_Toolbar(true, 4); });
}

void Activation::pictureBranch()
{
    using mapview::nBoxBreite;
    using mapview::nBoxHoehe;
    using mapview::nBoxX;
    using mapview::nBoxY;
    step([&] {
        if (mdi.Figurfrm())
            ::frmFigur.unload();
    });
    step([&] { m.Text2->hide(); });
    // The picture as the redraw finds and draws it: its size at the zoom.
    // One that cannot be read (kept by "Nein") is the redraw's placeholder:
    // the control covers that alone, never the size of an entry before it,
    // so a press beside it reaches the entry under the pointer.
    QImage picture;
    step([&] { picture = gdi::cachedPicture(mapview::resolvePicturePath(text, doc::strMapPath)); });
    const QSize size = picture.isNull() ? QSize(mapview::kPicturePlaceholder, mapview::kPicturePlaceholder)
                                        : picture.size();
    nBoxBreite = vb::nearestInt(size.width() / m.Bzf);
    nBoxHoehe = vb::nearestInt(size.height() / m.Bzf);
    if (nBoxX + nBoxBreite < 0 || nBoxY + nBoxHoehe < 0)
        return;
    step([&] { m.Lesezeichen = rs.Bookmark(); });
    step([&] {
        m.imgBild->setGeometry(nBoxX, nBoxY, nBoxBreite, nBoxHoehe);
        m.imgBild->setScaledContents(true);
        m.imgBild->setPixmap(QPixmap::fromImage(picture));
        m.imgBild->show();
    });
    if (mdi.DistanzShow()) {
        distanceStep();
        return;
    }
    step([&] {
        nBoxX = vb::nearestInt(nBoxX + m.imgBild->width() / 2.0);
        nBoxY = vb::nearestInt(nBoxY + m.imgBild->height() / 2.0);
    });
    step([&] { mdi.mnuRfLine->setEnabled(true); });
    footPointStep(5, m.imgBild);
}

void Activation::textBranch(int kind)
{
    using mapview::nBoxX;
    using mapview::nBoxY;
    auto* box = m.Text2;

    m.SchriftPerspex = false;
    step([&] { nSchriftGroesse = static_cast<short>(std::abs(field16("Größe"))); });
    step([&] {
        box->move(nBoxX - 4, nBoxY - 4);
        box->show();
        setBoxColours(box, arrPalette(nVG), arrPalette(nHG));
    });
    m.Neu = false;
    step([&] {
        if (mdi.Fillfrm())
            ::frmFill.unload();
        if (mdi.Figurfrm())
            ::frmFigur.unload();
    });
    step([&] {
        if (!mdi.Farbfrm())
            return;
        ::frmFarb->btnVG->setBackColor(boxFore(box));
        ::frmFarb->btnHG->setBackColor(boxBack(box));
    });
    std::optional<FontCode> row;
    step([&] { row = Decode_Schrift(); });
    takeBoxCodes(row);
    nWinkelNeu = nWinkel;
    gdi::Surface& surface = m.surface();
    step([&] {
        const QFont f = box->font();
        surface.setFontUnderline(f.underline());
        surface.setFontItalic(f.italic());
        surface.setFontBold(f.bold());
    });
    // A face the box cannot take falls back to Arial, without a question.
    {
        QFont f = box->font();
        if (strSchrift.trimmed().isEmpty())
            strSchrift = QStringLiteral("Arial");
        f.setFamily(strSchrift);
        box->setFont(f);
    }
    step([&] {
        // The system puts another face in place of one it does not have.
        if (!gdi::fontInstalled(strSchrift))
            vb::MsgBox(strSchrift + CR + vb::LoadResString(459), ui::vbOKOnly + ui::vbInformation,
                       vb::LoadResString(110));
    });
    step([&] {
        const double size = m.Bzf >= 1 ? std::abs(nSchriftGroesse) : std::abs(nSchriftGroesse / m.Bzf);
        if (size > 0) {
            QFont f = box->font();
            f.setPointSizeF(size);
            box->setFont(f);
        }
    });
    step([&] {
        surface.setFontName(box->font().family());
        surface.setFontSize(box->font().pointSizeF());
    });
    step([&] {
        mapview::setBoxText(box, text);
        box->Tag = QStringLiteral("Old");
        // An existing entry: no row of this opening to take back on closing.
        m.NeuLesezeichen.clear();
        mapview::setBoxRow(m, m.Lesezeichen);
    });
    step([&] {
        if (!m.imgBild->isHidden()) {
            m.imgBild->hide();
            m.imgRfLine->hide();
        }
    });
    step([&] {
        mapview::focusInMapWindow(box);
        // A view rebuild on the way may have left the window in another font.
        const QFont f = box->font();
        surface.setFontUnderline(f.underline());
        surface.setFontItalic(f.italic());
        surface.setFontBold(f.bold());
        surface.setFontName(f.family());
        surface.setFontSize(f.pointSizeF());
        box->setEnabled(true);
        // Showing the text is no change of the entry: the tag stays, and the
        // box is sized after it. The caret stands at the end.
        const QString tag = box->Tag;
        const QString shown = text.trimmed();
        mapview::setBoxText(box, shown);
        box->Tag = tag;
        box->resize(vb::nearestInt(surface.TextWidth(text + QStringLiteral("MM"))),
                    vb::nearestInt(surface.TextHeight(text) + 7));
        m.Tag = QStringLiteral("Text2");
    });
    step([] {
        nFarbeRA = nRA;
        mapview::Draw_TextRahmen();
    });
    step([&] {
        if (mdi.DrawBreitefrm())
            Set_Breite(0);
    });
    step([&] {
        if (!mdi.RfLinefrm())
            return;
        if (storedTyp == 0 || storedTyp == 1 || storedTyp == 7)
            ::frmRfline->optLine->setChecked(true);
        else if (storedTyp == 2)
            ::frmRfline->optPfeil->setChecked(true);
        else if (storedTyp == 3)
            ::frmRfline->optRect->setChecked(true);
    });
    const bool line = kind == 4 || kind == 40;
    step([&] {
        if (!line)
            mainwindow::Set_Toolbar(true, 1);
    });
    step([&] {
        if (!mdi.Schriftfrm())
            return;
        // Refreshing the window for another entry is no change by the user.
        forms::frmSchrift& font = *::frmSchrift;
        const bool ini = font.Ini;
        font.Ini = true;
        Get_Schrift_Eintrag();
        // A tick left from the entry before would give this text the white ground.
        font.chkPerspex->setChecked(m.SchriftPerspex);
        font.Ini = ini;
    });
    if (mdi.DistanzShow()) {
        distanceStep();
        step.end();
        return;
    }
    step([&] { mdi.mnuRfLine->setEnabled(true); });
    if (!line) {
        footPointStep(kind, box);
        step.end();
    }
}

void Activation::lineBranch()
{
    using mapview::strEintrag;
    auto* box = m.Text2;
    step([&] { m.SchriftPerspex = field16("Xline") > 0; });
    step([&] {
        if (!mdi.Schriftfrm())
            return;
        forms::frmSchrift& font = *::frmSchrift;
        QPalette p = font.txtMuster->palette();
        p.setColor(QPalette::Base, box->palette().color(QPalette::Base));
        font.txtMuster->setPalette(p);
        font.Ini = true;
        font.chkPerspex->setCheckState(m.SchriftPerspex ? Qt::Checked : Qt::Unchecked);
        font.Ini = false;
    });
    step([&] {
        nRgbVG = arrPalette(nVG);
        nRgbHG = arrPalette(nHG);
        m.surface().setForeColor(nRgbVG);
    });
    step([] { Draw_Poly(true, 4); });
    step([&] {
        if (!mdi.LnStilfrm())
            return;
        const QString eintrag = fieldText("Eintrag").trimmed();
        ::frmLnStil->setWindowTitle(QStringLiteral("Linienstil - ") + eintrag);
        ::frmLnStil->raise();
        if (mdi.EndPunktfrm()) {
            ::frmLineEndpunkte->lblLine->setText(QStringLiteral("Muster für Linie: ") + eintrag);
            ::frmLineEndpunkte->raise();
        }
    });
    step([&] { strEintrag = fieldText("ID").trimmed(); });
    step([&] {
        if (mdi.Farbfrm())
            ::frmFarb->frmFarb_Caption();
    });
    step([&] {
        if (strEintrag.contains(QLatin1String("Lin")))
            mainwindow::Set_Toolbar(true, 3);
        else if (strEintrag.contains(QLatin1String("Fl")))
            mainwindow::Set_Toolbar(true, 2);
    });
}

// A row the map does not draw gets no in-place control: what the entry
// active before left (box, picture, foot marker, frame and handles) goes.
// A press on the map took the entries' regions away, to be drawn again
// when the press beside a control closes it; with no control left, the
// map is drawn now, or the next presses would find no entry.
void Activation::putControlsAway()
{
    vb::ignoreErrors([&] {
        m.Text2->hide();
        m.imgBild->hide();
        m.imgRfLine->hide();
    });
    vb::ignoreErrors([] { mapview::Show_Handles(0); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

void Activation::distanceStep()
{
    using mapview::nBoxX;
    using mapview::nBoxY;
    step([&] {
        nBoxX = field16("Xmap");
        nBoxY = field16("Ymap");
    });
    step([&] {
        if (field16("Xline") > 0 && storedTyp != 4 && storedTyp != 40) {
            nBoxX = field16("Xline");
            nBoxY = field16("Yline");
        }
    });
    step([] { mapview::Redraw_Map(); });
}

void Activation::footPointStep(int kind, QWidget* control)
{
    if (kind == 4 || kind == 6 || kind == 40)
        return;
    int xline = 0, yline = 0;
    if (!step([&] {
            xline = field16("Xline");
            yline = field16("Yline");
        }))
        return;
    if (xline < 1)
        return;
    int x = 0, y = 0;
    step([&] {
        x = mapview::mapToWindow(xline, m.SX, m.Bzf);
        y = mapview::mapToWindow(yline, m.SY, m.Bzf);
    });
    const bool picture = control == m.imgBild;
    if (!m.imgRfLine->isHidden()) {
        // The marker of the entry active before goes with a redraw. The
        // redraw may activate another entry itself (a text whose font the
        // user replaces): that entry is then the active one, and this
        // activation must not put its foot point on it.
        const QString active = m.Lesezeichen;
        step([&] { m.imgRfLine->hide(); });
        step([] { mapview::Redraw_Map(); });
        if (m.Lesezeichen != active)
            return;
    }
    step([&] {
        if (picture)
            m.imgBild->hide();
    });
    step([&] { Set_Fusspunkt(x, y); });
    step([&] {
        m.imgRfLine->show();
        m.imgRfLine->raise();
    });
    step([] {
        if (::frmFlKord.loaded())
            ::frmFlKord->Repos = false;
    });
    step([&] {
        if (picture)
            m.imgBild->show();
    });
    m.Neu = false;
}

}  // namespace

int activationKind(int typ)
{
    return doc::typKind(typ);
}

bool takesTextBox(int typ)
{
    const int kind = activationKind(typ);
    return doc::isPolyKind(kind) || (kind != 5 && kind != 11 && kind != 15 && kind != 16 && !(kind >= 20 && kind <= 99));
}

void Activate_Rect()
{
    if (!::Map.loaded())
        return;
    Activation().run();
}

}  // namespace entries
