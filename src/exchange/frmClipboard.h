// The clipboard window: shows a picture or a text from the clipboard for
// placing it in the map. Least form until the clipboard commands land: its
// open flag, its picture, its text box, its content word and its buttons;
// inserting and ReplaceImage wait for the clipboard commands.
#pragma once

#include "document/ToolWindowForm.h"

#include <QWidget>

class QImage;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace forms {

class frmClipboard : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmClipboard();

    QLabel* lblInfo = nullptr;  // "<kind> in der Zwischenablage:"
    QLabel* imgBild = nullptr;  // the clipboard picture
    QPlainTextEdit* txtBox = nullptr;  // the clipboard text
    QPushButton* btnReplace = nullptr;  // replace the active picture (text) by it
    QPushButton* btnInsert = nullptr;  // insert it as a new entry
    // What the window holds: "Img" a picture, "Txt" a text, "" nothing.
    QString Tag;

    // Shows the window (not modal) with the picture: the text box hidden,
    // the picture shown, the tag "Img".
    void showPicture(const QImage& picture);
    // Shows the window with the text in its text box, the picture hidden,
    // the tag "Txt".
    void showText(const QString& text);
    // The window's texts for what it holds ("Bild" or "Text").
    void setKind(const QString& kind);

    // Replaces the picture of the picture entry at the current row of
    // rsMapData by the window's picture.
    void ReplaceImage();
};

}  // namespace forms

inline ui::FormRef<forms::frmClipboard> frmClipboard;
