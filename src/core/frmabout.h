#pragma once

// The about box: title, version and a line on what the program is. "OK", Enter and Escape
// return to the main menu window; the close box, as for every window, ends the program.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace core
{

struct ProgramVersion {
    int major = 1;
    int minor = 45;
    int revision = 0;
};
inline constexpr ProgramVersion programVersion{};

class frmAbout : public QDialog
{
    Q_OBJECT

  public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Escape presses "OK".
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void load();
    void cmdOKClick();

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QFrame* Line1_1 = nullptr;
    QFrame* Line1_0 = nullptr;
    QPushButton* cmdOK = nullptr;
};

} // namespace core
