// The calibration tool's yes/no window: asks whether the current reference
// point is to move to the position just clicked, with its old and new pixel
// position, and leaves "Ja" or "Nein" in the calibration dialog's tag. It
// lies over the lower part of the dialog, on top of every other window.
#pragma once

#include "platform/ui/Forms.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace tiklon::forms {

class frmInfo : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmInfo();

    QPushButton* cmdHelp = nullptr;  // "Ja", or "Ok" when there is nothing to ask
    QPushButton* cmdInfo = nullptr;  // "Nein"
    QLabel* Label1 = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void cmdHelp_Click();
    void cmdInfo_Click();
    // Label1's text: a CR, an LF or both start a new line. Once the window
    // is placed, it is sized and placed again for the new text.
    void setMessage(const QString& text);
    QString message() const { return message_; }

    // Shows the window modally until a button or the title bar closes it.
    // The dialog's answer is cleared first, and a close without a button
    // answers "Nein": an answer left from an earlier question never moves
    // a point.
    void showModal();

private:
    // Sizes the window to the text and the buttons (over the calibration
    // dialog's lower part while that is open) and keeps it on the screen.
    void fitToMessage();

    QString message_;
    bool placed_ = false;
};

}  // namespace tiklon::forms

namespace tiklon {
inline ui::FormRef<forms::frmInfo> frmInfo;
}
