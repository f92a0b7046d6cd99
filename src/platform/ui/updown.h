#pragma once

// The spin control: two arrow buttons that step a whole number within bounds and write it into
// its buddy, the text box beside it.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ui
{

class UpDown : public QWidget
{
    Q_OBJECT

  public:
    explicit UpDown(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    void setIncrement(int step) { step_ = step; }
    void setBuddy(QLineEdit* buddy) { buddy_ = buddy; }
    int value() const { return value_; }
    // Sets the value without touching the buddy.
    void setValue(int value);

    // One step up or down (what a click on the arrows does): starts from the buddy's number
    // when it holds one, stays within the bounds, writes the result into the buddy.
    void stepBy(int steps);

  signals:
    void valueChanged(int value);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* up_;
    QToolButton* down_;
    QLineEdit* buddy_ = nullptr;
    int value_ = 0;
    int minimum_ = 0;
    int maximum_ = 100;
    int step_ = 1;
};

} // namespace ui
