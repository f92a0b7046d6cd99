#pragma once

// "Системные пароли": the owner password in plain and in scrambled form, and the conversion
// between the two, so that an administrator who changes the owner password by hand can put its
// scrambled form into the testing stations' zmconf10.ini. It writes nothing itself.

#include <QMainWindow>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace core
{

class frmsyspass : public QMainWindow
{
    Q_OBJECT

  public:
    explicit frmsyspass(QWidget* parent = nullptr);

    // Runs once per opening of the window (each opening creates a new one), not whenever the
    // desktop gives it the focus again.
    void activate();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void cmdpassbaseencrClick();
    void cmdpassbasedecrClick();
    void mnusyspassexitClick();

    bool activated_ = false;

    QGroupBox* frapassbase = nullptr;
    QLabel* lblpassbasedecr = nullptr;
    QLineEdit* txtpassbasedecr = nullptr;
    QLabel* lblpassbaseencr = nullptr;
    QLineEdit* txtpassbaseencr = nullptr;
    QPushButton* cmdpassbaseencr = nullptr;
    QPushButton* cmdpassbasedecr = nullptr;
    QLabel* lblpassbasetext = nullptr;
    QMenu* mnusyspass = nullptr;
    QAction* mnusyspassexit = nullptr;
};

} // namespace core
