#pragma once

// "Пользователи": the groups of examinees on the left, the members of the selected group on the
// right, each with its own edit, add, save, cancel and delete buttons. The testing stations log
// examinees in from these rows.

#include <QMainWindow>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace db
{
class Database;
}

namespace useraccess
{

class frmpols : public QMainWindow
{
    Q_OBJECT

  public:
    // What the user is doing; each state sets every control, through one table in the source.
    enum class State {
        BrowsingUsers,      // a group with users, its first user shown
        BrowsingEmptyGroup, // a group without users
        NoGroups,
        AddingGroup,
        EditingGroup,
        AddingUser,
        EditingUser,
    };

    explicit frmpols(QWidget* parent = nullptr);
    ~frmpols() override;

    // Runs once per opening of the window (each opening creates a new one).
    void activate();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void groupi();
    void polsovateli();
    QList<QWidget*> userPanel() const;
    void setState(State state);
    void clearUserBoxes();
    // The item data of the current entry; 0 with none.
    static qint32 selectedId(const QListWidget* list);

    void LstgroupClick();
    void LstpolsClick();
    void cmdgroupaddClick();
    void cmdgroupeditClick();
    void cmdgroupupdateClick();
    void cmdgroupcancelClick();
    void cmdgroupdelClick();
    void cmdpolsaddClick();
    void cmdpolseditClick();
    void cmdpolsupdateClick();
    void cmdpolscancelClick();
    void cmdpolsdelClick();
    void mnupolsexitClick();

    std::unique_ptr<db::Database> maindb_;
    // Decides what each side's "Сохранить" does: editing saves over the selected row.
    State state_ = State::NoGroups;
    bool activated_ = false;

    QLabel* lblgrouplst = nullptr;
    QListWidget* Lstgroup = nullptr;
    QPushButton* cmdgroupedit = nullptr;
    QPushButton* cmdgroupadd = nullptr;
    QPushButton* cmdgroupupdate = nullptr;
    QPushButton* cmdgroupcancel = nullptr;
    QPushButton* cmdgroupdel = nullptr;
    QLabel* lblgrouptxt = nullptr;
    QLineEdit* txtgroup = nullptr;
    QLabel* lblpols = nullptr;
    QListWidget* Lstpols = nullptr;
    QPushButton* cmdpolsedit = nullptr;
    QPushButton* cmdpolsadd = nullptr;
    QPushButton* cmdpolsupdate = nullptr;
    QPushButton* cmdpolscancel = nullptr;
    QPushButton* cmdpolsdel = nullptr;
    QLabel* lblfamily = nullptr;
    QLineEdit* txtfamily = nullptr;
    QLabel* lblname = nullptr;
    QLineEdit* txtname = nullptr;
    QLabel* lblotche = nullptr;
    QLineEdit* txtotche = nullptr;
    QLabel* lblparol = nullptr;
    QLineEdit* txtparol = nullptr;
    QMenu* mnupols = nullptr;
    QAction* mnupolsexit = nullptr;
};

} // namespace useraccess
