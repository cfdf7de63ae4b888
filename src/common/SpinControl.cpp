/*
 * Two stacked arrow buttons step a bounded integer. Clicks and calls from code both end in
 * setValue, the one place that stores the value and emits Change.
 */
#include "common/SpinControl.h"

#include <QVBoxLayout>

#include <algorithm>

namespace common {

SpinControl::SpinControl(QWidget* parent) : QWidget(parent)
{
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("up"));
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setObjectName(QStringLiteral("down"));
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRaise(false);
        b->setFixedSize(20, 12);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, &SpinControl::clickUp);
    connect(down_, &QToolButton::clicked, this, &SpinControl::clickDown);
}

void SpinControl::setValue(int value)
{
    // std::clamp needs ordered bounds, so the inner max covers a Max set below Min; Min then wins.
    value = std::clamp(value, Min, std::max(Min, Max));
    if (value == value_)
        return;
    // Stored before the signal, so a slot reading Value() sees the new number. A slot that moves
    // the value back re-enters here and causes a second Change.
    value_ = value;
    Q_EMIT Change();
}

void SpinControl::clickUp()
{
    if (isEnabled() && value_ > Min)
        setValue(value_ - 1);
}

void SpinControl::clickDown()
{
    if (isEnabled() && value_ < Max)
        setValue(value_ + 1);
}

}  // namespace common
