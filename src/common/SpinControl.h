// A small up/down control shared by the tool windows.
#pragma once

#include <QToolButton>
#include <QWidget>

namespace common {

// An up/down control that rests between clicks (the zoom-factor window's and
// the neighbour window's spins): its upper arrow lowers the value by 1, its
// lower arrow raises it by 1, within Min to Max. Every change of the value,
// also one made by code, reports Change. The owner moves it back to its rest
// after each click.
class SpinControl : public QWidget {
    Q_OBJECT
public:
    explicit SpinControl(QWidget* parent = nullptr);

    int Value() const { return value_; }
    // Sets the value (bounded to Min to Max); reports Change when it differs.
    void setValue(int value);
    int Min = -1;
    int Max = 10;

    void clickUp();
    void clickDown();

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

Q_SIGNALS:
    void Change();

private:
    int value_ = 0;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

}  // namespace common
