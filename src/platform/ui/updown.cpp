/*
 * Steps a whole number with two arrow buttons and keeps a linked line edit in step. Clicks go
 * through stepBy, which takes its start from the buddy's text, hands the sum to setValue for
 * clamping and the change signal, then writes the result back.
 */
#include "platform/ui/updown.h"

#include <QLineEdit>
#include <QToolButton>

namespace ui
{

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    up_->setObjectName(QStringLiteral("up"));
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    down_->setObjectName(QStringLiteral("down"));
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDown::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    // Pulls the current value into the new bounds; valueChanged goes out only when that moves it.
    setValue(qBound(minimum_, value_, maximum_));
}

void UpDown::setValue(int value)
{
    value = qBound(minimum_, value, maximum_);
    if (value == value_)
        return;
    value_ = value;
    emit valueChanged(value_);
}

void UpDown::stepBy(int steps)
{
    int from = value_;
    if (buddy_) {
        bool ok = false;
        const int typed = buddy_->text().trimmed().toInt(&ok);
        // The typed number is clamped before the step: with bounds 0 to 100, "250" and one step
        // down gives 99.
        if (ok)
            from = qBound(minimum_, typed, maximum_);
    }
    setValue(from + steps * step_);
    // Written even when value_ did not change, so an out-of-range or unreadable entry is still
    // replaced.
    if (buddy_)
        buddy_->setText(QString::number(value_));
}

void UpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 25 splits into 12 and 13.
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace ui
