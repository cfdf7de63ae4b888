#include "entries/TextEntry.h"

#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/Activation.h"
#include "entries/BoxColours.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/FrameCode.h"
#include "entries/FontCode.h"
#include "entries/Palette.h"
#include "entries/FontWindow.h"
#include "entries/PropertyWindows.h"
#include "entries/PropTransfer.h"
#include "exchange/NotePad.h"
#include "mainwindow/PopupMenus.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mapview/MapFocus.h"
#include "mapview/RedrawState.h"
#include "mapview/ReferenceLines.h"
#include "mapview/TextBox.h"
#include "mapview/TextStore.h"
#include "mapview/TextEintrag.h"
#include "platform/dao/DaoError.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Clipboard.h"
#include "table/Tbl.h"

#include <QPalette>

#include <cmath>

namespace entries {

namespace {

// A font window counts for a new text only while the user sees it: one
// loaded out of sight gives the text neither its colours nor its perspex.
bool fontWindowShown()
{
    return ::frmMDI->Schriftfrm() && ::frmSchrift->isVisible();
}

using vb::CR;
const QChar kPlaceholder(160);  // a non-breaking space: a text with nothing typed yet

// The colours the box was prepared with for a new text. nVG/nHG cannot be
// used at the store: every redraw of a text leaves that row's colours there.
struct NewTextColours {
    bool set = false;
    short vg = 0;
    short hg = 15;
};
NewTextColours newTextColours;
const bool textEntryRegistered = vb::registerSharedState([] { newTextColours = {}; });

// Text_Eintrag's handling: "no current record" moves the table window's
// recordset to its last row and repeats the step, three times at most,
// then goes on; a cancelled dialog ends the procedure silently; any other
// failure is reported (182) and the next step runs.
class PrepareSteps {
public:
    bool operator()(const std::function<void()>& fn)
    {
        if (left_)
            return false;
        for (int tries = 0;; ++tries) {
            const std::optional<vb::VbError> e = vb::attempt(fn);
            if (!e)
                return true;
            if (e->number() == dao::err::NoCurrentRecord) {
                if (tries >= 3)
                    return true;
                vb::ignoreErrors([] { doc::rsMapData.MoveLast(); });
                continue;
            }
            if (e->number() == 32755) {
                left_ = true;
                return false;
            }
            vb::reportError(*e, 182, ui::vbOKOnly + ui::vbExclamation);
            return true;
        }
    }

private:
    bool left_ = false;
};

// Save_TextEintrag's handling: "no current record" makes the last row the
// active entry and repeats the step, three times in one store; any other
// failure asks whether to end the procedure (Yes ends it, No goes on with
// the next step).
class StoreSteps {
public:
    bool operator()(const std::function<void()>& fn)
    {
        if (ended_)
            return false;
        for (;;) {
            const std::optional<vb::VbError> e = vb::attempt(fn);
            if (!e)
                return true;
            if (e->number() == dao::err::NoCurrentRecord && retries_ < 3) {
                ++retries_;
                vb::ignoreErrors([] {
                    doc::rsMapData.MoveLast();
                    ::Map->Lesezeichen = doc::rsMapData.Bookmark();
                });
                continue;
            }
            const QString text = QStringLiteral("Error: ") + vb::Str(e->number()) + CR + e->description() + CR +
                                 QStringLiteral("Prozedur beenden?");
            // "Prozedur beenden?": Esc ends it as "Ja" does.
            vb::nMsgAnswer = vb::MsgBoxEscaping(text, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                                                QStringLiteral("Fehler"), ui::vbYes);
            if (vb::nMsgAnswer == ui::vbYes) {
                ended_ = true;
                return false;
            }
            return true;
        }
    }
    bool ended() const { return ended_; }

private:
    bool ended_ = false;
    int retries_ = 0;
};

// Cuts a font code where a style code begins, keeping its "-".
void cutAt(QString& code, const QString& part)
{
    const qsizetype at = code.indexOf(part);
    if (at >= 0)
        code.truncate(at + 1);
}

void styleCode(QString& code, const QString& part, bool set)
{
    const bool present = code.contains(part);
    if (set && !present)
        code += part;
    else if (!set && present)
        cutAt(code, part);
}

// The kinds of row whose colours a new text takes over.
bool givesItsColours(int typ)
{
    return doc::isShownText(typ) || typ == 4 || typ == 40 || (typ >= 20 && typ <= 23);
}

// The colours of a new text, shown in the box and the colour window: the
// colour window's while it is shown, else the current row's when it is a
// text, line or area, else black on white; never the same for text and
// ground. True when they
// came from the colour window.
bool prepareColours(PrepareSteps& step, QWidget* box)
{
    forms::frmMDI& mdi = *::frmMDI;
    bool fromColourWindow = false;
    step([&] {
        if (!mdi.Farbfrm() || !::frmFarb.loaded())
            return;
        if (::frmFarb->isVisible()) {
            nVG = ::frmFarb->VG;
            nHG = ::frmFarb->HG;
            nRA = ::frmFarb->RA;
            fromColourWindow = true;
        } else {
            ::frmFarb.unload();
        }
    });
    int typ = -1;
    if (!fromColourWindow && step([&] { typ = int16Of(doc::rsMapData.Fields("Typ").Value()); })) {
        if (givesItsColours(typ)) {
            step([] { nVG = int16Of(doc::rsMapData.Fields("VG").Value()); });
            step([] { nHG = int16Of(doc::rsMapData.Fields("HG").Value()); });
            step([] { Decode_RA(); });
        } else {
            // A row without colours of its own (the header row, a scale bar)
            // gives none: nVG and nHG hold the last row a redraw drew.
            const NewTextColours plain;
            nVG = plain.vg;
            nHG = plain.hg;
        }
    }
    partColours(nVG, nHG);
    newTextColours = {true, nVG, nHG};
    step([&] {
        if (!mdi.Farbfrm())
            return;
        ::frmFarb->btnVG->setBackColor(arrPalette(nVG));
        ::frmFarb->btnHG->setBackColor(arrPalette(nHG));
        ::frmFarb->setWindowTitle(QStringLiteral("Farbe für Text"));
    });
    step([&] { setBoxColours(box, arrPalette(nVG), arrPalette(nHG)); });
    return fromColourWindow;
}

}  // namespace

void partColours(short& vg, short& hg)
{
    if (vg != hg)
        return;
    if (vg < 1) {
        vg = 15;
        hg = 0;
    } else if (vg <= 14) {
        hg = static_cast<short>(15 - vg);
    } else {
        vg = 0;
        hg = 15;
    }
}

QString storedText(const QString& text, const QString& word, bool noSpace)
{
    QString s = text;
    if (noSpace)
        s = s.trimmed();
    if (word == QLatin1String("Neu") && s.trimmed().isEmpty())
        return QString(kPlaceholder);
    if (word != QLatin1String("Neu") && s.size() > 1 && s.front() == kPlaceholder)
        s.remove(0, 1);
    if (word != QLatin1String("Change") && noSpace)
        s.remove(QLatin1Char(' '));
    return s;
}

QString composeFontCode(QString code, bool bold, bool italic, bool underline, bool transparent, int charset,
                        int angle)
{
    styleCode(code, QStringLiteral("-B"), bold);
    styleCode(code, QStringLiteral("-I"), italic);
    styleCode(code, QStringLiteral("-U"), underline);
    styleCode(code, QStringLiteral("-T"), transparent);
    if (charset > 0)
        code += QStringLiteral("-C") + QString::number(charset);
    else
        cutAt(code, QStringLiteral("-C"));
    if (angle != 0 && angle >= -359 && angle <= 359)
        code += QLatin1Char('<') + vb::Str(angle);
    return code;
}

short storedFrameCode(short currentRA, int typ)
{
    Decode_RA(currentRA);
    const int rfIcpt = decodeFrameCode(currentRA).rfIcpt;
    // The pen digit is the reference-line window's setting: a text store keeps it.
    const int pen = nDrawModus == PenNotXor ? 10000 : 0;
    int code = pen + rfIcpt * 1000 + nDrawBreite * 100 + nFarbeRA;
    if (!bRahmen && code >= 0)
        code = -code;
    if (!ownsReferenceLineDigits(typ))
        return keptFrameCode(currentRA, static_cast<short>(code), false);
    return static_cast<short>(code);
}

void Get_PalettenIndex(std::int32_t nColourVG, std::int32_t nColourHG, std::int32_t nColourRA)
{
    forms::frmFarb& farb = *::frmFarb;
    for (int i = 0; i < 16; ++i) {
        const gdi::VbColor c = farb.fieldColour(i);
        if (c == nColourVG)
            nFarbeVG = static_cast<short>(i);
        if (c == nColourHG)
            nFarbeHG = static_cast<short>(i);
        if (c == nColourRA)
            nFarbeRA = static_cast<short>(i);
    }
}

void prepareNewTextColours()
{
    PrepareSteps step;
    prepareColours(step, ::Map->Text2);
}

bool takesTextWindowSelection()
{
    // Only a text marked in an open text window: without one the clipboard
    // would be stored in its place, whatever it holds.
    return ::Map->Text2->isHidden() && !exchange::currentSelection().isEmpty();
}

void Text_Eintrag(int x, int y, NewEntryKind kind)
{
    forms::Map& m = *::Map;
    forms::frmMDI& mdi = *::frmMDI;
    if (!m.Text2->isHidden()) {
        mainwindow::Show_TextPopup();
        return;
    }
    // A new text or symbol starts unturned: the angle left by the last
    // activated or turned entry is that entry's. It may inherit the current
    // row's face and styles below, but an angle only the font window picks
    // for it.
    nWinkel = 0;
    nWinkelNeu = 0;
    m.SchriftPerspex = false;
    // The row a former new text or symbol added is not the fresh box's: a
    // symbol's row still waiting for its character goes, one with text stays
    // an entry. Left as the box's own, a command would store the fresh box
    // as one more blank row.
    vb::ignoreErrors([&] {
        if (!m.NeuLesezeichen.isEmpty() && m.NeuLesezeichen == m.Lesezeichen) {
            doc::rsMapData.setBookmark(m.Lesezeichen);
            mapview::dropBlankNewEntry();
        }
        m.NeuLesezeichen.clear();
    });
    if (fontWindowShown())
        ::frmSchrift->showUnturned();

    PrepareSteps step;
    if (kind == NewEntryKind::Text && takesTextWindowSelection()) {
        // The text window's selection is stored at once, through the
        // clipboard, in the colours a text placed by hand gets.
        prepareColours(step, m.Text2);
        step([] { exchange::Edit_Copy(); });
        step([&] { m.Text2->Tag = QStringLiteral("Neu"); });
        QString none;
        step([&] { Save_TextEintrag(x, y, none); });
        return;
    }

    auto* box = m.Text2;
    step([&] {
        m.imgRfLine->hide();
        m.imgBild->hide();
    });
    step([&] { box->move(x, y); });

    if (!prepareColours(step, box)) {
        // The font the new text inherits from the current row.
        int typ = -1;
        if (step([&] { typ = int16Of(doc::rsMapData.Fields("Typ").Value()); })) {
            if (doc::isShownText(typ)) {
                std::optional<FontCode> row;
                step([&] { row = Decode_Schrift(); });
                takeBoxCodes(row);
                nWinkel = 0;  // the row's angle stays the row's
                step([] { nSchriftGroesse = int16Of(doc::rsMapData.Fields("Größe").Value()); });
            } else {
                // A row that gives no font gives no codes, face or size
                // either: strSchrift and nSchriftGroesse hold whatever the
                // last redraw or activation left there.
                boxCodes = {};
                strSchrift = QStringLiteral("Arial");
                nSchriftGroesse = 12;
            }
        }
    }
    step([&] {
        if (strSchrift.trimmed().isEmpty())
            strSchrift = QStringLiteral("Arial");
        QFont f = box->font();
        f.setFamily(strSchrift);
        box->setFont(f);
    });
    step([&] {
        if (nSchriftGroesse < 1)
            nSchriftGroesse = 12;
        QFont f = box->font();
        f.setPointSize(nSchriftGroesse);
        box->setFont(f);
    });
    step([&] {
        gdi::Surface& s = m.surface();
        // The box stands for a new entry from here on: emptied, it must not
        // read as the active entry's text deleted (its next store would drop
        // that row).
        box->Tag = QStringLiteral("Neu");
        // Emptied first: emptying fits the box to no text at all.
        box->setPlainText(QString());
        box->resize(vb::nearestInt(s.TextWidth(QStringLiteral("TTT"))), vb::nearestInt(s.TextHeight(QStringLiteral("T"))));
    });
    step([&] {
        if (fontWindowShown())
            setBoxColours(box, boxFore(::frmSchrift->txtMuster), boxBack(::frmSchrift->txtMuster));
    });
    step([&] {
        box->setEnabled(true);
        mapview::focusInMapWindow(box);
    });
    // The window sees the keys typed into the box first.
    m.KeyPreview = true;
    step([&] {
        if (mdi.PropTransferfrm())
            ::frmPropTransfer->SetPropObjekt();
    });
    m.Neu = false;
}

void Save_TextEintrag(int x, int y, QString& sText)
{
    forms::Map& m = *::Map;
    forms::frmMDI& mdi = *::frmMDI;
    dao::Recordset& rs = doc::rsMapData;
    auto* box = m.Text2;
    const QString word = box->Tag;
    const bool neu = word == QLatin1String("Neu");
    const bool change = word == QLatin1String("Change");
    QString& text = mapview::strEintrag;

    StoreSteps step;
    // The row as it stood, to tell whether the store changed it.
    const auto rowNow = [] {
        QVariantList values;
        vb::ignoreErrors([&] {
            const dao::Recordset& row = doc::rsMapData;
            for (int i = 0; i < row.FieldCount(); ++i)
                values << row.Fields(i).Value();
        });
        return values;
    };
    QVariantList before;
    bool written = false;
    // The steps up to the write; false where the procedure ends without its
    // closing steps.
    // A changed text goes into the row its box was opened for, never into
    // another row made the active entry since.
    if (change)
        vb::ignoreErrors([&] { m.Lesezeichen = mapview::boxRow(m); });
    const bool closing = [&] {
        step([&] { rs.setBookmark(m.Lesezeichen); });
        // The header row describes the map and is no entry. A box comes to
        // stand for it when a reopened table makes its first row the active
        // entry under a box left shown: the box goes, the header keeps its paths.
        if (change) {
            bool header = false;
            // Nor does a scale bar, picture, grid square or figure take the
            // box's text: it is no entry a box is opened for.
            vb::ignoreErrors([&] {
                header = rs.Fields("ID").Value().toString().startsWith(u'!')
                         || !takesTextBox(int16Of(rs.Fields("Typ").Value()));
            });
            if (header) {
                box->hide();
                box->Tag = QStringLiteral("Text2");
                return false;
            }
        }
        step([&] { text = storedText(sText.isEmpty() ? ui::clipboardText() : sText, word, mdi.NoSpace); });
        step([&] {
            if (strSchrift.isEmpty())
                strSchrift = m.surface().FontName();
            if (nSchriftGroesse == 0)
                nSchriftGroesse = 10;
            // An existing text keeps its own colours; a new one takes
            // those its box was prepared with.
            if (change) {
                nFarbeVG = int16Of(rs.Fields("VG").Value());
                nFarbeHG = int16Of(rs.Fields("HG").Value());
            } else if (neu && newTextColours.set) {
                nFarbeVG = newTextColours.vg;
                nFarbeHG = newTextColours.hg;
            } else {
                nFarbeVG = nVG;
                nFarbeHG = nHG;
            }
        });
        step([&] {
            if (!mdi.Farbfrm())
                return;
            Get_PalettenIndex(boxFore(box), boxBack(box), ::frmFarb->btnRA->BackColor());
            if (nFarbeVG == 0 && nFarbeHG == 0) {
                nFarbeHG = 14;
                ::frmFarb->btnHG->setBackColor(arrPalette(14));
            }
        });
        if (word == QLatin1String("Old") || step.ended())
            return false;

        if (!mapview::Text_StoreMapPoint(x, y)) {
            // Nothing is stored; the typed text stays in the box.
            vb::MsgBox(QStringLiteral("Der Text wurde nicht gespeichert:") + CR +
                           QStringLiteral("Die Stelle liegt außerhalb der Karte."),
                       ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Texteintrag"));
            return false;
        }

        int typ = kNewRowTyp;
        int groesse = kNewRowGroesse;
        short ra = kNewRowRA;
        if (neu) {
            step([&] { nSchriftGroesse = static_cast<short>(vb::nearestInt(box->font().pointSizeF())); });
            step([&] {
                if (fontWindowShown())
                    m.SchriftPerspex = ::frmSchrift->chkPerspex->checkState() != Qt::Unchecked;
                else
                    m.SchriftPerspex = false;
            });
            step([&] { rs.AddNew(); });
        } else if (change) {
            // A hidden entry's box takes typing like a shown one's: its text
            // is stored too, by the rules of its kind, and it stays hidden
            // (Typ is not written). Dropping it would lose what was typed.
            step([&] { typ = doc::showTyp(int16Of(rs.Fields("Typ").Value())); });
            step([&] {
                rs.setBookmark(m.Lesezeichen);
                before = rowNow();
                rs.Edit();
            });
            step([&] { groesse = int16Of(rs.Fields("Größe").Value()); });
            step([&] { ra = int16Of(rs.Fields("RA").Value()); });
        }

        // Any other word opened no row: the first write fails and asks.
        if (neu)
            step([&] { rs.Fields("ID").setValue(QStringLiteral("Text")); });
        step([&] {
            if (typ != 17)
                rs.Fields("Eintrag").setValue(text);
        });
        step([&] {
            const QFont f = box->font();
            // The box's font and codes: those of its row, as the font
            // window changed them, never what the last redraw left.
            strSchrift = composeFontCode(f.family(), f.bold(), f.italic(), f.underline(), boxCodes.transparent,
                                         boxCodes.charset, nWinkelNeu);
            rs.Fields("Schrift").setValue(strSchrift);
        });
        step([&] {
            // A line's or area's hidden label (Größe not above 0) stays hidden:
            // typing changes its text, not whether it is shown.
            if (groesse > 0)
                rs.Fields("Größe").setValue(nSchriftGroesse);
            else if (typ == 4 || typ == 40)
                rs.Fields("Größe").setValue(change ? static_cast<short>(-std::abs(nSchriftGroesse)) : nSchriftGroesse);
        });
        step([&] { rs.Fields("VG").setValue(nFarbeVG); });
        step([&] {
            if (typ == 4 || typ == 40 || typ == 6)
                return;
            rs.Fields("HG").setValue(doc::isShownText(typ) && m.SchriftPerspex ? 15 : nFarbeHG);
        });
        step([&] {
            // A changed entry keeps its own code: the composition only
            // re-reads it (a code of 0 would come back as 1100), and its
            // windows write what the user changes. A line's label keeps only
            // the digits a line owns.
            rs.Fields("RA").setValue(change ? ra : storedFrameCode(ra, typ));
        });
        step([&] {
            if (typ != 17)
                rs.Fields("Xmap").setValue(mapview::nMapX);
        });
        step([&] {
            if (typ != 17)
                rs.Fields("Ymap").setValue(mapview::nMapY);
        });
        step([&] {
            rs.Update();
            // A new row, or a row whose values changed: the table is not
            // the one the undo record follows any more.
            written = neu || before.isEmpty() || (rs.setBookmark(m.Lesezeichen), rowNow() != before);
        });
        step([&] {
            mdi.mnuSavePic->setEnabled(true);
            setTableDirty();
        });
        step([&] {
            if (neu)
                rs.MoveLast();
            m.Lesezeichen = rs.Bookmark();
            if (neu)
                m.NeuLesezeichen = m.Lesezeichen;
        });
        // A rotated text with a foot keeps the corner its line is drawn
        // from, as the redraw now chooses it.
        step([&] {
            const QString id = rs.Fields("ID").Value().toString();
            const int rowTyp = int16Of(rs.Fields("Typ").Value());
            const int xline = int16Of(rs.Fields("Xline").Value());
            if (!strSchrift.contains(u'<') || xline <= 0 || mapview::storedCorner(id) != 0 ||
                mapview::rotatedLineForm(rowTyp) == mapview::RotatedLineForm::None)
                return;
            const int yline = int16Of(rs.Fields("Yline").Value());
            const int corner =
                mapview::nearestCornerOfText(text, strSchrift, int16Of(rs.Fields("Größe").Value()),
                                             int16Of(rs.Fields("Xmap").Value()), int16Of(rs.Fields("Ymap").Value()),
                                             xline, yline);
            mapview::Store_ReferenceCorner(rs, corner);
        });
        step([&] {
            QFont f = box->font();
            f.setPointSize(std::abs(nSchriftGroesse));
            box->setFont(f);
            box->resize(vb::nearestInt(m.surface().TextWidth(text + u'M')), box->height());
            box->move(x, y);
            box->show();
            // The new row is the active entry now: a picture's control left
            // from the entry before (a text window's or the clipboard's text
            // stored without the box being prepared) would take the next drag.
            if (neu)
                m.imgBild->hide();
            box->Tag = QStringLiteral("Text2");
            mapview::setBoxText(box, text);
            mapview::setBoxRow(m, m.Lesezeichen);
        });
        return true;
    }();
    if (!closing && !step.ended())
        return;
    // Storing a text leaves nothing to undo: the undo copy would take the
    // text back too. A store that left the row as it was changes nothing.
    vb::ignoreErrors([&] { m.imgRfLine->hide(); });
    if (written)
        doc::withdrawUndo();
}

}  // namespace entries
