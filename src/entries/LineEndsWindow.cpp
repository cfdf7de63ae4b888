#include "entries/LineEndsWindow.h"

#include "common/PictureBox.h"
#include "document/EntryDatabase.h"
#include "entries/LineAreaWindows.h"
#include "entries/LineEnds.h"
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

namespace {

const bool registered = doc::registerToolWindowForm(doc::ToolWindow::frmLineEndpunkte, ::frmLineEndpunkte);

dao::Recordset& rs()
{
    return doc::rsMapData;
}

// A check box's value as the original had it: 0 unticked, 1 ticked, 2 grayed.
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

void setCheckValue(QCheckBox* box, int value)
{
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// Where a line's code begins: the first "-" after the first character (a
// leading "-" marks an inactive entry and belongs to its name).
qsizetype codeDash(const QString& id)
{
    return id.indexOf(u'-', 1);
}

// The first three characters of a size, right-aligned in "000".
QString sizeField(const QString& text)
{
    const QString cut = text.left(3).trimmed();
    bool ok = false;
    const double value = QLocale().toDouble(cut, &ok);
    if (ok && value >= 0)
        return vb::Format(value, QStringLiteral("000"));
    return cut.rightJustified(3, u'0');
}

}  // namespace

namespace forms {

frmLineEndpunkte::frmLineEndpunkte()
    : doc::ToolWindowForm(QStringLiteral("frmLineEndpunkte"), QStringLiteral("Linien-Endpunkte"), &frmMDI::EndPunktfrm)
{
    (void)registered;
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(470, 330);
    frameForm = new QGroupBox(QStringLiteral("Form"), this);
    frameForm->setObjectName(QStringLiteral("frameForm"));
    frameForm->setGeometry(8, 6, 140, 126);
    const auto option = [](const char* name, const QString& text, QWidget* parent, int y) {
        auto* o = new QRadioButton(text, parent);
        o->setObjectName(QLatin1String(name));
        o->setAutoExclusive(false);
        o->setGeometry(10, y, 120, 22);
        return o;
    };
    optNoEnd = option("optNoEnd", QStringLiteral("Keine"), frameForm, 22);
    optPfeil = option("optPfeil", QStringLiteral("Pfeil"), frameForm, 46);
    optKreis = option("optKreis", QStringLiteral("Kreis"), frameForm, 70);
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

    const auto preview = [this] {
        if (Tag == QLatin1String("0"))
            entries::Show_LinienEnden();
    };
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
    connect(sldLaenge, &QSlider::valueChanged, this, [this](int v) { txtLaenge->setText(QString::number(v)); });
    connect(sldBreite, &QSlider::valueChanged, this, [this](int v) { txtBreite->setText(QString::number(v)); });
    connect(txtLaenge, &QLineEdit::textChanged, this, preview);
    connect(txtBreite, &QLineEdit::textChanged, this, preview);
    connect(btnTeak, &QPushButton::clicked, this, [] { vb::ignoreErrors([] { entries::Save_LinienEnden(); }); });
    connect(btnClose, &QPushButton::clicked, this, [] { ::frmLineEndpunkte.unload(); });
    connect(btnHelp, &QPushButton::clicked, this,
            [] { vb::ignoreErrors([] { Show_Hilfe(QStringLiteral("Poly_Chge.htm#Linie_gestalten")); }); });
}

void frmLineEndpunkte::shapeClicked(QRadioButton* chosen)
{
    for (QRadioButton* o : {optPfeil, optKreis, optRect, optNoEnd})
        o->setChecked(o == chosen);
    if (Tag == QLatin1String("0"))
        entries::Show_LinienEnden();
}

void frmLineEndpunkte::Form_Load()
{
    Tag = QStringLiteral("1");
    vb::ignoreErrors([this] {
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
    Tag = QStringLiteral("0");
    vb::ignoreErrors([&] { doc::ToolWindowForm::Form_Unload(Cancel); });
}

void frmLineEndpunkte::showEvent(QShowEvent* event)
{
    doc::ToolWindowForm::showEvent(event);
    vb::ignoreErrors([] { entries::Show_LinienEnden(); });
}

}  // namespace forms

namespace entries {

std::optional<QString> lineEndSuffix(const forms::frmLineEndpunkte& w)
{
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
    return letter + (w.picHollow ? QStringLiteral("1") : QStringLiteral("0"))
           + (checkValue(w.chkAnfang) > 0 ? QStringLiteral("1") : QStringLiteral("0"))
           + QString::number(checkValue(w.chkEnde))
           + (w.optTeilstrecke->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("L")
           + sizeField(w.txtLaenge->text()) + QStringLiteral("B") + sizeField(w.txtBreite->text());
}

namespace {

// Fills the controls from the code of a line's ID; a line without one keeps them.
void fillFromLine(forms::frmLineEndpunkte& w, const QString& id)
{
    const qsizetype dash = codeDash(id);
    if (dash < 1)
        return;
    const QString code = id.mid(dash + 1).trimmed();
    if (code.isEmpty())
        return;
    const auto at = [&](int i) { return i < code.size() ? code[i] : QChar(); };
    const QChar shape = at(0);
    for (QRadioButton* o : {w.optPfeil, w.optKreis, w.optRect, w.optNoEnd})
        o->setChecked(false);
    if (shape == u'P')
        w.optPfeil->setChecked(true);
    else if (shape == u'C')
        w.optKreis->setChecked(true);
    else if (shape == u'R')
        w.optRect->setChecked(true);
    w.opthohl->setChecked(at(1) == u'1');
    w.optfilled->setChecked(at(1) != u'1');
    setCheckValue(w.chkAnfang, at(2) == u'1' ? 1 : 0);
    setCheckValue(w.chkEnde, at(3).digitValue() < 0 ? 0 : at(3).digitValue());
    w.optTeilstrecke->setChecked(at(4) == u'1');
    w.optGesamt->setChecked(at(4) != u'1');
    const auto size = [&](QChar mark) {
        const qsizetype p = code.indexOf(mark, 5);
        return p < 0 ? QString() : QString::number(int(vb::Val(code.mid(p + 1, 3))));
    };
    const QString length = size(u'L');
    const QString width = size(u'B');
    if (!length.isEmpty()) {
        w.sldLaenge->setValue(length.toInt());
        w.txtLaenge->setText(length);
    }
    if (!width.isEmpty()) {
        w.sldBreite->setValue(width.toInt());
        w.txtBreite->setText(width);
    }
}

void drawSample(forms::frmLineEndpunkte& w)
{
    gdi::Surface& s = w.pic->surface();
    s.Cls();
    const std::array<QPoint, 4> points = {QPoint(30, 50), QPoint(110, 20), QPoint(190, 50), QPoint(270, 20)};
    s.setForeColor(0);
    s.setDrawWidth(2);
    for (size_t i = 1; i < points.size(); ++i)
        s.Line(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y());
    const std::optional<QString> suffix = lineEndSuffix(w);
    if (suffix && !suffix->isEmpty()) {
        // A typed decimal comma is taken for the sample.
        QString code = *suffix;
        const auto measure = [](const QString& text) {
            bool ok = false;
            const double v = QLocale().toDouble(text.trimmed(), &ok);
            return ok && v >= 1 ? v : 1.0;
        };
        if (std::optional<LineEndCode> c = lineEndCode(QStringLiteral("Muster - ") + code)) {
            c->lengthMm = measure(w.txtLaenge->text());
            c->widthMm = measure(w.txtBreite->text());
            Draw_LineEnds(s, *c, points, 1.0f);
        }
    }
    w.pic->update();
}

}  // namespace

void Show_LinienEnden()
{
    if (!::frmLineEndpunkte.loaded())
        return;
    forms::frmLineEndpunkte& w = *::frmLineEndpunkte;
    if (w.Tag != QLatin1String("0")) {
        vb::ignoreErrors([&] { fillFromLine(w, rs().Fields("ID").Value().toString()); });
        w.Tag = QStringLiteral("0");
    }
    const bool shape = w.optPfeil->isChecked() || w.optKreis->isChecked() || w.optRect->isChecked();
    for (QWidget* c : std::initializer_list<QWidget*>{w.frameFill, w.framePos, w.txtLaenge, w.txtBreite,
                                                      w.sldLaenge, w.sldBreite})
        c->setEnabled(shape);
    w.picHollow = w.opthohl->isChecked();
    vb::ignoreErrors([&] { drawSample(w); });
}

void Save_LinienEnden()
{
    forms::frmLineEndpunkte& w = *::frmLineEndpunkte;
    const std::optional<QString> suffix = lineEndSuffix(w);
    if (!suffix)
        return;
    const QString id = rs().Fields("ID").Value().toString();
    const qsizetype dash = codeDash(id);
    const QString base = (dash < 0 ? id : id.left(dash)).trimmed();
    const QString newId = suffix->isEmpty() ? base : base + QStringLiteral(" - ") + *suffix;
    rs().Edit();
    try {
        rs().Fields("ID") = newId;
        rs().Update();
    } catch (...) {
        vb::ignoreErrors([] { rs().CancelUpdate(); });
        throw;
    }
    vb::ignoreErrors([] {
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
    });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

}  // namespace entries
