// The clipboard window: shows a picture or a text from the clipboard and
// puts it into the map as a new entry, puts a picture in place of a picture
// entry's image, or empties the clipboard. Pictures are written as
// PicImport/Pic-n.bmp in the program folder.
#pragma once

#include "document/ToolWindowForm.h"

#include <QImage>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace forms {

class frmClipboard : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmClipboard();
    void Form_Load() override;

    QGroupBox* Frame1 = nullptr;
    QPushButton* btnInsert = nullptr;  // insert it as a new entry
    QPushButton* btnReplace = nullptr;  // replace the active picture (text) by it
    QPushButton* btnDelete = nullptr;  // empty the clipboard and close
    QLabel* lblInfo = nullptr;  // "<kind> in der Zwischenablage:"
    QLabel* imgBild = nullptr;  // the clipboard picture
    QPlainTextEdit* txtBox = nullptr;  // the clipboard text
    // What the window holds: "In" after loading, "Img" a picture, "Txt" a
    // text, "" nothing.
    QString Tag;

    // Shows the window (not modal) with the picture: the text box hidden,
    // the picture shown, the tag "Img".
    void showPicture(const QImage& picture);
    // Puts the picture into imgBild without changing the tag.
    void setPicture(const QImage& picture);
    // Shows the window with the text in its text box, the picture hidden,
    // the tag "Txt".
    void showText(const QString& text);
    // The window's texts for what it holds ("Bild" or "Text").
    void setKind(const QString& kind);
    // Shows the window at the screen's top-left corner, kept below the
    // main window's head.
    void showAtCorner();

    void btnInsert_Click();
    void btnReplace_Click();
    void btnDelete_Click();

    // Puts the window's picture in place of the image of the picture entry
    // at the current row of rsMapData, then empties the clipboard and closes.
    // A file outside PicImport is never overwritten: the entry gets a new one.
    void ReplaceImage();

    // A new picture file: PicImport/Pic-n.bmp with n one above the highest
    // number there. "0" when the user cancelled after an error.
    static void Get_PicImportName(QString& path);

    // The picture as it is saved: 24-bit, transparency laid over white.
    const QImage& picture() const { return picture_; }

private:
    // Writes the picture under the path; false after the naming error
    // message (the caller then changes nothing).
    bool savePicture(const QString& path);
    // Points the current row at a picture file (a new one outside
    // PicImport); false when nothing was written or changed.
    bool replaceCurrentPicture();
    QImage picture_;
};

}  // namespace forms

inline ui::FormRef<forms::frmClipboard> frmClipboard;
