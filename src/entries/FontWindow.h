// The font window "Schrift": font, size, style, transparency, "perspex",
// colours, character set and rotation of the text being edited in the map
// window's in-place box; "Übernehmen" stores them in the entry. It is also
// the font chooser of the waypoint import and of the grid-square wizard.
// The window's handlers run for changes made by code too (Qt's toggled and
// currentIndexChanged); `Ini` keeps those of loading from counting as a
// change by the user.
#pragma once

#include "document/ToolWindowForm.h"

#include <QPlainTextEdit>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace common {
class PictureBox;
}

namespace forms {

// The sample box: the entry's text in the chosen font. It keeps the stored
// text (Windows-1252 characters) and shows it through the symbol and
// code-page tables of its face and character set, so a Wingdings "J" shows
// the smiley and stays "J".
class SampleBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SampleBox(QWidget* parent);

    // The stored text, lines ended by CR LF.
    QString text() const;
    void setText(const QString& text);

    QString face() const { return face_; }
    void setFace(const QString& face);
    int charset() const { return charset_; }
    void setCharset(int charset);
    double size() const { return font().pointSizeF(); }
    void setSize(double points);
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);

    void setColours(QColor text, QColor back);
    QColor textColour() const;
    QColor backColour() const;

private:
    void redisplay(const QString& stored);
    void changeFont(const std::function<void(QFont&)>& change);
    QString face_ = QStringLiteral("Arial");
    int charset_ = 0;
};

class frmSchrift : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmSchrift();

    // True while code fills the controls: the handlers then leave the take
    // button and the edit state alone.
    bool Ini = false;
    // An entry is active for the window (Get_Schrift_Eintrag).
    bool Eintrag_Active = false;

    QLabel* lblFontname = nullptr;
    QComboBox* cmbFont = nullptr;
    QLabel* lblFontSize = nullptr;
    QComboBox* cmbFontsize = nullptr;
    QLabel* lblfontStyle = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optNorm = nullptr;
    QRadioButton* optKursiv = nullptr;
    QCheckBox* chkFett = nullptr;
    QCheckBox* chkUnterstr = nullptr;
    QCheckBox* chkTransp = nullptr;
    QCheckBox* chkPerspex = nullptr;
    SampleBox* txtMuster = nullptr;
    QPushButton* cmdFarbe = nullptr;
    QPushButton* cmdZeichen = nullptr;
    QPushButton* cmdTake = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdRotate = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lblWinkel = nullptr;
    QComboBox* cmbWinkel = nullptr;
    common::PictureBox* pic = nullptr;
    // The text font last chosen in the font list (the symbol window's tab
    // "Schriftzeichen" goes back to it).
    QString Tag;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    // Enables "Übernehmen" and moves the edit state: "Neu" stays, any other
    // becomes "Change" (true) or "Old" (false).
    void Set_Buttons(bool enable);
    // Draws the sample text turned by nWinkel into the preview.
    void Dreh_Text();

    void cmbFont_Click();
    void cmbFontsize_Click();
    void chkFett_Click();
    void chkUnterstr_Click();
    void chkTransp_Click();
    void chkPerspex_Click();
    void optNorm_Click();
    void optKursiv_Click();
    void txtMuster_Change();
    void cmdFarbe_Click();
    void cmdZeichen_Click();
    void cmdTake_Click();
    void cmdHelp_Click();
    void cmdRotate_Click();
    void cmbWinkel_Click();
    void cmbWinkel_Change();
    // A new entry starts unturned: the angle list shows 0 and the preview
    // is drawn so, without counting as a change.
    void showUnturned();

private:
    void markChange();
    // The window's height with the rotation part shown or hidden.
    void showRotation(bool show);
};

}  // namespace forms

inline ui::FormRef<forms::frmSchrift> frmSchrift;

namespace entries {

// The font command: without a map message 238; otherwise strSchrift and
// nSchriftGroesse from the in-place box and the font window shown.
void Show_Schrift();
// Fills the loading or open font window from the active entry.
void Get_Schrift_Eintrag();

// The sizes of the size list: 8 to 12, then 14 to 72 in steps of 2.
int fontSizeIndex(int size);

}  // namespace entries
