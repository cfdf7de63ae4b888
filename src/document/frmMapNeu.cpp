/*
 * Runs the dialog for making an empty map, from choosing a size to opening the saved file. The two
 * size boxes hold the only state that counts: the DIN and orientation buttons write into them, and
 * pictureSize reads them back for both the preview and the saved picture. Form_Load fills the
 * boxes, hides the open map window and shows the bitmap window; Form_Unload reverses the last two.
 * bSizeLock keeps the boxes' change signals quiet while code fills them, and the code then calls
 * Size_Preview itself.
 */
#include "document/frmMapNeu.h"

#include "document/MapOpening.h"
#include "document/NewMap.h"
#include "exchange/frmBMP.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <optional>

namespace forms {

namespace {

using vb::CR;

// The map window of an open map is hidden while the dialog is open; its
// frame in the main window goes with it.
void showMapWindow(bool visible)
{
    // Without an open map there is nothing to hide or bring back, so both callers may call this
    // unconditionally.
    if (!::frmMDI->Karte || !::Map.loaded())
        return;
    QWidget* window = ::Map.get();
    // Hiding only the inner widget would leave an empty frame standing. When the parent is no
    // QMdiSubWindow, the map window itself is switched.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        window = frame;
    window->setVisible(visible);
}

// The caller decides the order of the two sides: sizeCaption(4, 297, 210) gives "A4 297 x 210 mm".
QString sizeCaption(int n, int first, int second)
{
    return QStringLiteral("A%1 %2 x %3 mm").arg(n).arg(first).arg(second);
}

}  // namespace

frmMapNeu::frmMapNeu()
{
    ui::giveHelpTopic(this, 35);
    setObjectName(QStringLiteral("frmMapNeu"));
    setWindowTitle(QStringLiteral("Neue Karte erstellen "));
    setModal(false);

    Label1 = new QLabel(QStringLiteral(" Wie groß soll die neue Karte sein?"), this);

    fraFormat = new QGroupBox(QStringLiteral("DIN-Format"), this);
    auto* formatLayout = new QVBoxLayout(fraFormat);
    // The index is the DIN number itself, so elements 0 to 2 stay null. Each loop over optDIN has
    // to keep to 3 to 6.
    for (int n = 3; n <= 6; ++n) {
        const doc::PaperSize size = doc::dinPaper(n);
        optDIN[n] = new QRadioButton(sizeCaption(n, size.shortSide, size.longSide), fraFormat);
        optDIN[n]->setObjectName(QStringLiteral("optDIN%1").arg(n));
        formatLayout->addWidget(optDIN[n]);
        // n is captured by value, since the loop variable is gone by the time the button is
        // clicked.
        connect(optDIN[n], &QRadioButton::clicked, this, [this, n] { optDIN_Click(n); });
    }
    // Sharing the parent fraFormat with the DIN buttons makes Qt treat all five as one exclusive
    // choice. The orientation buttons have their own group box and so stay independent of it.
    optUser = new QRadioButton(QStringLiteral("Benutzerdefiniert"), fraFormat);
    formatLayout->addWidget(optUser);
    connect(optUser, &QRadioButton::clicked, this, &frmMapNeu::optUser_Click);

    fraOrientation = new QGroupBox(this);
    auto* orientationLayout = new QVBoxLayout(fraOrientation);
    optHoch = new QRadioButton(QStringLiteral("Hochformat"), fraOrientation);
    optQuer = new QRadioButton(QStringLiteral("Querformat"), fraOrientation);
    orientationLayout->addWidget(optHoch);
    orientationLayout->addWidget(optQuer);
    connect(optHoch, &QRadioButton::clicked, this, &frmMapNeu::optHoch_Click);
    connect(optQuer, &QRadioButton::clicked, this, &frmMapNeu::optQuer_Click);

    txtBreite = new QLineEdit(this);
    txtBreite->setToolTip(QStringLiteral("Wieviel mm breit soll die Karte sein?"));
    lblBreit = new QLabel(QStringLiteral("mm breit"), this);
    txtHoehe = new QLineEdit(this);
    txtHoehe->setToolTip(QStringLiteral("Wieviel mm hoch soll die Karte sein?"));
    lblHoch = new QLabel(QStringLiteral("mm hoch"), this);
    connect(txtBreite, &QLineEdit::textChanged, this, &frmMapNeu::txtBreite_Change);
    connect(txtHoehe, &QLineEdit::textChanged, this, &frmMapNeu::txtHoehe_Change);

    cmdOK = new QPushButton(QStringLiteral("Karte erstellen"), this);
    cmdBreak = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdHelp = new QPushButton(QStringLiteral("Hilfe"), this);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ui::showWindowHelp(this); });
    // Queued: both may unload the dialog, which must not happen inside the button's own click.
    connect(cmdOK, &QPushButton::clicked, this, &frmMapNeu::cmdOK_Click, Qt::QueuedConnection);
    connect(cmdBreak, &QPushButton::clicked, this, &frmMapNeu::cmdBreak_Click, Qt::QueuedConnection);

    // setChecked emits no clicked signal, so no click handler runs here and the boxes stay empty
    // until Form_Load fills them.
    optUser->setChecked(true);
    optHoch->setChecked(true);

    auto* sizes = new QGridLayout;
    sizes->addWidget(txtBreite, 0, 0);
    sizes->addWidget(lblBreit, 0, 1);
    sizes->addWidget(txtHoehe, 1, 0);
    sizes->addWidget(lblHoch, 1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(fraOrientation);
    right->addLayout(sizes);
    right->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(fraFormat);
    middle->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdBreak);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(middle);
    layout->addLayout(buttons);
}

void frmMapNeu::Form_Load()
{
    // The final size must be known before centring, because the move below uses width() and
    // height().
    adjustSize();
    vb::ignoreErrors([&] {
        const QRect main = ::frmMDI->geometry();
        move(main.left() + main.width() / 2 - width() / 2, main.top() + main.height() / 2 - height() / 2);
    });
    // setText emits textChanged at once. Unlocked, the first box would size the picture while the
    // second is still empty, and before the bitmap window has its title and white ground.
    bSizeLock = true;
    const doc::PaperSize a6 = doc::dinPaper(6);
    txtBreite->setText(QString::number(a6.shortSide));
    txtHoehe->setText(QString::number(a6.longSide));
    showMapWindow(false);
    vb::ignoreErrors([] {
        ::frmBMP->setWindowTitle(QStringLiteral("Neue Karte"));
        ::frmBMP->pic->setBackColor(Qt::white);
        ::frmBMP->show();
    });
    Size_Preview();
    bSizeLock = false;  // from now on the picture follows what is typed
}

void frmMapNeu::Form_Unload(int& /*Cancel*/)
{
    showMapWindow(true);
    ::frmBMP.unload();
}

QSize frmMapNeu::pictureSize() const
{
    return doc::newMapPixels(doc::typedMillimetres(txtBreite->text()), doc::typedMillimetres(txtHoehe->text()));
}

void frmMapNeu::Size_Preview()
{
    vb::ignoreErrors([&] {
        // Runs on each keystroke, so a half-typed or excessive size gives a 1 x 1 picture instead
        // of a message.
        QSize size = pictureSize();
        // A size the picture cannot take shows an empty window; the size is
        // checked when the map is made.
        if (size.width() < 1 || size.height() < 1 || size.width() > doc::kMaxNewMapPixels
            || size.height() > doc::kMaxNewMapPixels)
            size = QSize(1, 1);
        ::frmBMP->move(0, 0);
        ::frmBMP->setPictureSize(size);
    });
}

// Rewrites all four captions, but fills the boxes only for a checked DIN button; with optUser
// checked the typed sizes stay. For A4 and upright false, across is 297 and down is 210.
void frmMapNeu::showSizes(bool upright)
{
    bSizeLock = true;
    for (int n = 3; n <= 6; ++n) {
        const doc::PaperSize size = doc::dinPaper(n);
        const int across = upright ? size.shortSide : size.longSide;
        const int down = upright ? size.longSide : size.shortSide;
        optDIN[n]->setText(sizeCaption(n, across, down));
        if (optDIN[n]->isChecked()) {
            txtBreite->setText(QString::number(across));
            txtHoehe->setText(QString::number(down));
        }
    }
    // One call after both boxes are filled, so the picture never takes a new width with an old
    // height.
    Size_Preview();
    bSizeLock = false;
}

void frmMapNeu::optDIN_Click(int Index)
{
    // showSizes looks for the checked button, so this has to come before it. It also lets code
    // call the handler without a real click.
    optDIN[Index]->setChecked(true);
    optHoch->setEnabled(true);
    optQuer->setEnabled(true);
    showSizes(optHoch->isChecked());
}

void frmMapNeu::optHoch_Click()
{
    optHoch->setChecked(true);
    showSizes(true);
}

void frmMapNeu::optQuer_Click()
{
    optQuer->setChecked(true);
    showSizes(false);
}

// The boxes keep their last values as a starting point. Orientation is disabled because it only
// swaps the sides of a DIN size.
void frmMapNeu::optUser_Click()
{
    optUser->setChecked(true);
    optHoch->setEnabled(false);
    optQuer->setEnabled(false);
}

// Typed sizes take effect at once, in either box.
void frmMapNeu::txtBreite_Change()
{
    if (!bSizeLock)
        Size_Preview();
}

void frmMapNeu::txtHoehe_Change()
{
    if (!bSizeLock)
        Size_Preview();
}

void frmMapNeu::cmdOK_Click()
{
    // Read once, so the size checked here is the very size saved later.
    const QSize size = pictureSize();
    if (size.width() < 1 || size.height() < 1 || size.width() > doc::kMaxNewMapPixels
        || size.height() > doc::kMaxNewMapPixels) {
        vb::MsgBox(QStringLiteral("Eine Karte dieser Größe kann nicht erstellt werden.") + CR
                       + QStringLiteral("Breite und Höhe müssen zwischen 1 und %1 Bildpunkten ergeben "
                                        "(Breite %2, Höhe %3).")
                             .arg(doc::kMaxNewMapPixels)
                             .arg(size.width())
                             .arg(size.height()),
                   ui::vbExclamation, vb::LoadResString(940));
        return;
    }
    Size_Preview();
    // Hidden, not unloaded: each failure or refusal below shows the dialog again with its entries
    // intact.
    hide();
    vb::ignoreErrors([] { ::frmBMP->raise(); });

    ui::FileDialogRequest request;
    request.mode = ui::FileDialogRequest::Save;
    request.defaultExt = QStringLiteral("BMP");
    request.filter = QStringLiteral("Quelldateien (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*");
    request.title = vb::LoadResString(366);
    request.fileName = QStringLiteral("Leere_Karte");
    request.confirmOverwrite = false;  // asked below, naming an entry database of that name
    request.refusal = doc::newMapRefusal;
    QString path;
    std::optional<vb::VbError> failure = vb::attempt([&] { path = ui::host().fileDialog(request).fileName; });
    vb::ignoreErrors([] { ::frmBMP->raise(); });
    if (failure) {
        vb::MsgBox(failure->description(), ui::vbInformation, vb::LoadResString(940));
        show();
        return;
    }
    // Nothing has been written yet, so a refusal just returns to the dialog.
    if (!doc::Ask_ReplaceMap(path)) {
        show();
        return;
    }
    if (auto e = vb::attempt([&] { doc::Save_BlankMap(path, size); })) {
        // Nothing to open: an old file of that name stays what it was.
        vb::MsgBox(path + CR + e->description() + CR + QStringLiteral("Die neue Karte wurde nicht gespeichert."),
                   ui::vbExclamation, vb::LoadResString(940));
        show();
        return;
    }
    ::frmBMP.unload();
    // Reached only after a successful save. The map window is visible again before Open_Karte
    // runs, and the dialog is unloaded last, after its final use.
    showMapWindow(true);
    doc::Open_Karte(path);
    ::frmMapNeu.unload();
}

// Leaves restoring the map window and closing the bitmap window to Form_Unload.
void frmMapNeu::cmdBreak_Click()
{
    ::frmMapNeu.unload();
}

}  // namespace forms
