#pragma once

// The paths dialog "Параметры": opened at start instead of the main menu window when a
// configured file is missing. The user names the one folder of the databases, the workgroup file
// and the linked documents; "OK" writes velrconf.ini for the next start and the program ends.
// It never connects to a database.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core
{

class Frmpath : public QWidget
{
    Q_OBJECT

  public:
    // Load: reads velrconf.ini (ProgramEnd when it is missing) and shows its PATHPICTURE.
    explicit Frmpath(QWidget* parent = nullptr);

  private:
    void load();
    void cmdpatheditClick();
    void cmdpathOKClick();
    void cmdpathcloseClick();

    QLabel* Lblpath = nullptr;
    QLineEdit* Txtpath = nullptr;
    QPushButton* Cmdpathedit = nullptr;
    QPushButton* CmdpathOK = nullptr;
    QPushButton* Cmdpathclose = nullptr;
};

} // namespace core
