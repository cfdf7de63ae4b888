#include "mapview/frmMoveObjects.h"

#include "common/StandardColours.h"
#include "common/ViewMapping.h"
#include "document/EntryDatabase.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/Numbers.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace forms {

frmMoveObjects::frmMoveObjects()
    : doc::ToolWindowForm(QStringLiteral("frmMoveObjects"), QStringLiteral("Karteneinträge verschieben"),
                          &frmMDI::MoveObjects)
{
    auto* form = new QFormLayout(this);
    auto option = [this, form](QRadioButton*& button, const char* name, const char* caption) {
        button = new QRadioButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromUtf8(name));
        form->addRow(button);
    };
    auto box = [this, form](QLineEdit*& edit, const char* name, const char* label) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromUtf8(name));
        form->addRow(QString::fromUtf8(label), edit);
    };
    option(optFix, "optFix", "fester Betrag");
    option(optRel, "optRel", "relativ");
    option(optDreh, "optDreh", "drehen");
    box(txtBildbr, "txtBildbr", "Horizontal");
    box(txtBildho, "txtBildho", "Vertikal");
    box(txtDehn, "txtDehn", "% Dehnung");
    box(txtWinkel, "txtWinkel", "° Drehwinkel");
}

void frmMoveObjects::ShowFixPunkt()
{
    dao::Recordset& rs = doc::rsMapData;
    rs.setBookmark(FixLsz);
    if (rs.Fields("Eintrag").Value().toString().trimmed() != FixEintrag)
        return;
    XFix = static_cast<qint16>(vb::CInt(rs.Fields("Xmap").Value().toDouble()));
    YFix = static_cast<qint16>(vb::CInt(rs.Fields("Ymap").Value().toDouble()));
    forms::Map& m = *::Map;
    gdi::Surface& s = m.surface();
    const int x = mapview::mapToWindow(XFix, m.SX, m.Bzf, mapview::Range::Long);
    const int y = mapview::mapToWindow(YFix, m.SY, m.Bzf, mapview::Range::Long);
    s.setForeColor(common::standardColour(12));
    s.setDrawWidth(3);
    s.setDrawMode(gdi::DrawMode::CopyPen);
    s.PSet(x, y);
    s.Circle(x, y, 15);
    s.setDrawWidth(1);
    m.update();
}

}  // namespace forms
