/*
 * Offers an image or text from the clipboard for the map, to be inserted as a new entry, put in
 * place of the current entry's picture, or discarded. showPicture and showText fill the window and
 * record in Tag which kind it holds, and btnInsert_Click chooses its path by that Tag. Images are
 * flattened into picture_ and reach the map as numbered BMP files in the PicImport folder, so each
 * image path runs through savePicture before an entry or record is touched. Text is read from the
 * clipboard again when it is inserted.
 */
#include "exchange/frmClipboard.h"

#include "document/EntryDatabase.h"
#include "entries/PictureInsert.h"
#include "entries/TextEntry.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/dao/Recordset.h"
#include "platform/gdi/BmpFile.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {

// The whole number of the leading digits; 1 when the text begins otherwise.
qint64 leadingNumber(const QString& text)
{
    // Eighteen digits always fit a qint64, with room for the caller's n + 1. The test below 128
    // keeps out digits of other scripts, which isDigit accepts as well. "12.bmp" gives 12,
    // "abc.bmp" gives 1.
    qsizetype n = 0;
    while (n < text.size() && n < 18 && text.at(n).isDigit() && text.at(n).unicode() < 128)
        ++n;
    return n == 0 ? 1 : text.left(n).toLongLong();
}

// The naming error message; true when the user chose Cancel.
bool namingError(const QString& description, const QString& path)
{
    return vb::MsgBox(vb::LoadResString(10) + QLatin1Char('\r') + description + QLatin1Char('\r') + path
                          + vb::LoadResString(191),
                      ui::vbOKCancel + ui::vbExclamation, vb::LoadResString(742))
        == ui::vbCancel;
}

void setPasteEnabled(bool enabled)
{
    if (::frmMDI.loaded())
        ::frmMDI->mnuEintrPaste->setEnabled(enabled);
}

// The common closing steps: window gone, clipboard empty, paste disabled.
void closeAndEmpty()
{
    ::frmClipboard.unload();
    QGuiApplication::clipboard()->clear();
    setPasteEnabled(false);
}

// The owner is the connection's context object: when it is destroyed, Qt drops the connection
// together with a call still queued, so no handler runs on a deleted window.
template <class F>
void onClickLater(QPushButton* button, QObject* owner, F handler)
{
    // Handlers that may unload their window run after the click has returned.
    QObject::connect(button, &QPushButton::clicked, owner, handler, Qt::QueuedConnection);
}

}  // namespace

frmClipboard::frmClipboard()
    : doc::ToolWindowForm(QStringLiteral("frmClipboard"), QStringLiteral("Bild in der Zwischenablage"))
{
    ui::giveHelpTopic(this, 28);
    setWindowTitle(QStringLiteral("Bild in der Zwischenablage"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* layout = new QVBoxLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("Was möchten Sie tun?"), this);
    auto* buttons = new QVBoxLayout(Frame1);
    btnInsert = new QPushButton(QStringLiteral("Bild in die Karte einfügen"), Frame1);
    btnInsert->setObjectName(QStringLiteral("btnInsert"));
    btnReplace = new QPushButton(QStringLiteral("bereits vorhandenes Bild ersetzen"), Frame1);
    btnReplace->setObjectName(QStringLiteral("btnReplace"));
    btnDelete = new QPushButton(QStringLiteral("Zwischenablage löschen"), Frame1);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    buttons->addWidget(btnInsert);
    buttons->addWidget(btnReplace);
    buttons->addWidget(btnDelete);
    lblInfo = new QLabel(QStringLiteral("Dieses kopierte Bild befindet sich in der Zwischenablage:"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    imgBild = new QLabel(this);
    imgBild->setObjectName(QStringLiteral("imgBild"));
    // Stretches the preview to the fixed 240 x 180 whatever its proportions; picture_ keeps the
    // full size, and that is what gets saved.
    imgBild->setScaledContents(true);
    imgBild->setFixedSize(240, 180);
    txtBox = new QPlainTextEdit(this);
    txtBox->setObjectName(QStringLiteral("txtBox"));
    txtBox->setFixedSize(240, 180);
    ui::keepPasteKeys(txtBox);
    layout->addWidget(Frame1);
    layout->addWidget(lblInfo);
    layout->addWidget(imgBild);
    layout->addWidget(txtBox);
    onClickLater(btnInsert, this, [this] { btnInsert_Click(); });
    onClickLater(btnReplace, this, [this] { btnReplace_Click(); });
    onClickLater(btnDelete, this, [this] { btnDelete_Click(); });
    // A text shown is the clipboard's text now, the one an insert takes.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        // With a picture shown, or before any content is set, a clipboard change leaves the text
        // box alone.
        if (Tag == QLatin1String("Txt"))
            txtBox->setPlainText(ui::clipboardText());
    });
}

void frmClipboard::Form_Load()
{
    doc::ToolWindowForm::Form_Load();
    setPasteEnabled(true);
    move(0, 0);
    // "In" means loaded but without content; an insert in this state ends in the "leer" message.
    Tag = QStringLiteral("In");
    ::frmMDI->AForm = true;
}

void frmClipboard::setPicture(const QImage& picture)
{
    // Transparency laid over white: a BMP has none.
    picture_ = QImage(picture.size(), QImage::Format_RGB888);
    // A new QImage has undefined pixels, so the fill must come before the drawing. A null picture
    // leaves picture_ null, which savePicture reports as an error.
    picture_.fill(Qt::white);
    QPainter painter(&picture_);
    painter.drawImage(0, 0, picture);
    painter.end();
    imgBild->setPixmap(QPixmap::fromImage(picture_));
}

void frmClipboard::showAtCorner()
{
    show();
    // Again once shown, the frame's place known now; then below the main
    // window's menu bar, as every window opens.
    move(0, 0);
    ui::keepOnScreen(this);
}

void frmClipboard::showPicture(const QImage& picture)
{
    showAtCorner();
    txtBox->hide();
    imgBild->show();
    setPicture(picture);
    // Set last, so that the "In" of Form_Load cannot replace it should the showing load the
    // window.
    Tag = QStringLiteral("Img");
}

void frmClipboard::showText(const QString& text)
{
    showAtCorner();
    imgBild->hide();
    txtBox->show();
    txtBox->clear();
    txtBox->setPlainText(text);
    Tag = QStringLiteral("Txt");
}

void frmClipboard::setKind(const QString& kind)
{
    setWindowTitle(kind + QStringLiteral(" in der Zwischenablage"));
    btnInsert->setText(kind + QStringLiteral(" in die Karte einfügen"));
    btnReplace->setText(kind + QStringLiteral(" ersetzen"));
    lblInfo->setText(kind + QStringLiteral(" in der Zwischenablage:"));
}

// Hands back the next free name through path; the incoming value serves only for the error
// message. The result "0" means that the user cancelled, and callers must test for it before
// saving.
void frmClipboard::Get_PicImportName(QString& path)
{
    const QString base = vb::ProgramFolder() + QLatin1Char('/');
    const QString folder = base + QStringLiteral("PicImport/");
    if (!QFileInfo(base + QStringLiteral("PicImport")).isDir() && !QDir(base).mkdir(QStringLiteral("PicImport"))) {
        if (namingError(QStringLiteral("Der Ordner PicImport kann nicht angelegt werden."), path)) {
            path = QStringLiteral("0");
            return;
        }
    }
    qint64 n = 0;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : names) {
        if (!name.contains(QLatin1String(".bmp")))
            continue;
        // The number is read after the first dash, or from the start of a name without one. With
        // "Pic-3.bmp" and "Pic-7.bmp" present n becomes 7 and the new file is "Pic-8.bmp"; an
        // empty folder gives "Pic-1.bmp". Taking the highest number, not the first gap, means gaps
        // left by deleted files are not refilled.
        const qsizetype dash = name.indexOf(u'-');
        n = std::max(n, leadingNumber(dash < 0 ? name : name.mid(dash + 1)));
    }
    path = folder + QStringLiteral("Pic-") + QString::number(n + 1) + QStringLiteral(".bmp");
}

bool frmClipboard::savePicture(const QString& path)
{
    // A missing picture is thrown here too, so it ends in the same message box as a failed write.
    // Either button in that box leads to false.
    try {
        if (picture_.isNull())
            throw vb::VbError(vb::err::FileNotFound, QStringLiteral("Kein Bild in der Zwischenablage."));
        gdi::saveBmp(picture_, path);
        return true;
    } catch (const vb::VbError& e) {
        namingError(e.description(), path);
        return false;
    }
}

void frmClipboard::btnInsert_Click()
{
    forms::Map* map = ::Map.loaded() ? ::Map.get() : nullptr;
    if (map) {
        // The position must lie within 1 to the map's width or height. At a width of 800, 800 is
        // kept, while 801 and 0 become 50.
        if (map->XCross > doc::nMapWidth || map->XCross < 1)
            map->XCross = 50;
        if (map->YCross > doc::nMapHeight || map->YCross < 1)
            map->YCross = 50;
    }
    if (Tag == QLatin1String("Txt") && map) {
        // Read now: the text stored is the one shown, never a blank one.
        QString text = ui::clipboardText();
        txtBox->setPlainText(text);
        if (vb::Trim(text).isEmpty()) {
            // An empty Tag matches neither kind, so the last branch below shows the message before
            // the window closes.
            Tag.clear();
        } else {
            entries::prepareNewTextColours();
            map->Text2->Tag = QStringLiteral("Neu");
            entries::Save_TextEintrag(map->XCross, map->YCross, text);
            return;
        }
    }
    if (Tag == QLatin1String("Img") && map) {
        QString path;
        Get_PicImportName(path);
        if (path != QLatin1String("0") && savePicture(path)) {
            entries::Insert_Bild(map->XCross, map->YCross, path);
            setPasteEnabled(false);
            return;
        }
    } else if (Tag != QLatin1String("Img") && Tag != QLatin1String("Txt")) {
        vb::MsgBox(Tag + QStringLiteral("\rZwischenablage leer"), ui::vbInformation, QStringLiteral("Kein Import"));
    }
    // Reached with no map loaded, with blank text or no content, and after a cancelled name or a
    // failed save. The two successful inserts return earlier and do not empty the clipboard here.
    closeAndEmpty();
}

// Works on the current record of rsMapData, whose field "Eintrag" holds the picture's path. False
// means the record was not updated.
bool frmClipboard::replaceCurrentPicture()
{
    // Held until the function returns, so it spans the Edit and Update below.
    doc::WriteWithoutUndo noUndo;
    QString path;
    try {
        path = doc::rsMapData.Fields("Eintrag").Value().toString().trimmed();
    } catch (const vb::VbError&) {
        return false;
    }
    // A file outside the picture folder is the user's own: never overwritten.
    const QString folder = QDir::cleanPath(vb::ProgramFolder() + QStringLiteral("/PicImport"));
    // Only a file directly in PicImport is overwritten in place. One in a subfolder has a
    // different absolutePath and gets a new numbered name, as does a file elsewhere. The folder
    // went through cleanPath so that both sides compare in the same form.
    if (QFileInfo(path).absolutePath() != folder) {
        Get_PicImportName(path);
        if (path == QLatin1String("0"))
            return false;
    }
    // The file is written before the record changes, so after a failed save the entry still names
    // its old picture.
    if (!savePicture(path))
        return false;
    try {
        doc::rsMapData.Edit();
        doc::rsMapData.Fields("Eintrag").setValue(path);
        doc::rsMapData.Update();
    } catch (const vb::VbError& e) {
        namingError(e.description(), path);
        return false;
    }
    return true;
}

void frmClipboard::btnReplace_Click()
{
    btnInsert->setEnabled(false);
    forms::Map* map = ::Map.loaded() ? ::Map.get() : nullptr;
    // Replacing needs a picture visible on the map. Without one the window stays open with the
    // insert button disabled and shows a text from the string table instead.
    if (map && map->imgBild->isVisible()) {
        if (replaceCurrentPicture())
            mapview::Redraw_Map();
        ::frmClipboard.unload();
        return;
    }
    lblInfo->setText(vb::LoadResString(970));
}

void frmClipboard::ReplaceImage()
{
    // The replacement runs first, even with no map loaded; only the redraw depends on the map.
    // Unlike btnReplace_Click, this does not ask whether a picture is visible, and it empties the
    // clipboard whatever the outcome.
    if (replaceCurrentPicture() && ::Map.loaded()) {
        ::Map->imgBild->Tag = QStringLiteral("Old");
        mapview::Redraw_Map();
        ::Map->imgBild->setVisible(true);
    }
    closeAndEmpty();
}

void frmClipboard::btnDelete_Click()
{
    QGuiApplication::clipboard()->clear();
    setPasteEnabled(false);
    // Only the picture displayed on the map is cleared; no record or file is changed here.
    if (::Map.loaded()) {
        ::Map->imgBild->setPixmap(QPixmap());
        ::Map->imgBild->hide();
    }
    ::frmClipboard.unload();
}

}  // namespace forms
