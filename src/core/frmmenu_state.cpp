// The enabling of the main menu window: for each state of the window, which menu items and
// commands are enabled and which frames and boxes show. Every command that changes what the user
// is doing ends by setting the state; nothing else in the window enables or shows these controls.

#include "core/frmmenu.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <array>

namespace core
{

namespace
{

using State = frmmenu::State;
constexpr std::size_t stateCount = std::size_t(State::EditingTest) + 1;

enum Cell : char {
    Off,
    On,
    // As it was when the catalogue was opened: export, statistics and the text writer stay
    // available in the catalogue only when a test was current before it.
    Kept,
    // Only while a test is selected in the list; the list selects none when the current test is
    // no longer in it.
    WithTest,
    // Only while a discipline is selected in the combo: a test needs one to belong to.
    WithDiscipline,
};

enum Property : char { Enabled, Shown };

struct Rule {
    const char* control; // a menu item or a control, by its name
    Property property;
    std::array<Cell, stateCount> in; // by state, in the order of frmmenu::State
};

// Commands in a hidden frame are off, so that nothing can run them; opening the catalogue sets
// every one of them again.
// clang-format off
constexpr Rule rules[] = {
    //                               MenuBar  TestShown Rating    Browsing  EmptyDisc       NoDisc AddDisc EditDisc AddTest EditTest
    {"mnuscenword",       Enabled, {{Off,     On,       On,       Off,      Off,            Off,   Off,    Off,     Off,    Off}}},
    {"mnuscenexport",     Enabled, {{Off,     On,       On,       Kept,     Kept,           Kept,  Kept,   Kept,    Kept,   Kept}}},
    {"mnuscenimport",     Enabled, {{On,      On,       On,       Off,      Off,            Off,   Off,    Off,     Off,    Off}}},
    {"mnured",            Enabled, {{Off,     On,       On,       Off,      Off,            Off,   Off,    Off,     Off,    Off}}},
    {"mnures",            Enabled, {{On,      On,       On,       Off,      Off,            Off,   Off,    Off,     Off,    Off}}},
    {"mnuresstat",        Enabled, {{Off,     On,       On,       Kept,     Kept,           Kept,  Kept,   Kept,    Kept,   Kept}}},
    {"mnusys",            Enabled, {{On,      On,       On,       Off,      Off,            Off,   Off,    Off,     Off,    Off}}},
    {"mnutools",          Enabled, {{On,      On,       On,       Off,      Off,            Off,   Off,    Off,     Off,    Off}}},
    {"mnutoolsconvtotxt", Enabled, {{Off,     On,       On,       Kept,     Kept,           Kept,  Kept,   Kept,    Kept,   Kept}}},
    {"mnuraiting",        Enabled, {{Off,     On,       On,       Off,      Off,            Off,   Off,    Off,     Off,    Off}}},
    {"mnuhelp",           Enabled, {{On,      On,       On,       Off,      Off,            Off,   Off,    Off,     Off,    Off}}},

    {"Fradisciplina",     Shown,   {{Off,     Off,      Off,      On,       On,             On,    On,     On,      On,     On}}},
    {"Fradisciplina",     Enabled, {{On,      On,       On,       On,       On,             On,    On,     On,      Off,    Off}}},
    {"Cbodisciplina",     Shown,   {{On,      On,       On,       On,       On,             On,    Off,    Off,     On,     On}}},
    {"txtdisciplina",     Shown,   {{Off,     Off,      Off,      Off,      Off,            Off,   On,     On,      Off,    Off}}},
    {"cmddiscadd",        Enabled, {{Off,     Off,      Off,      On,       On,             On,    Off,    Off,     Off,    Off}}},
    {"cmddiscedit",       Enabled, {{Off,     Off,      Off,      On,       On,             Off,   Off,    Off,     Off,    Off}}},
    {"cmddiscdelete",     Enabled, {{Off,     Off,      Off,      On,       On,             Off,   Off,    Off,     Off,    Off}}},
    {"cmddiscupdate",     Enabled, {{Off,     Off,      Off,      Off,      Off,            Off,   On,     On,      Off,    Off}}},
    {"cmddisccancel",     Enabled, {{Off,     Off,      Off,      Off,      Off,            Off,   On,     On,      Off,    Off}}},

    {"frascenlist",       Shown,   {{Off,     Off,      Off,      On,       On,             On,    Off,    Off,     On,     On}}},
    {"lstscenlist",       Enabled, {{Off,     Off,      Off,      On,       Off,            Off,   Off,    Off,     Off,    Off}}},
    {"cmdscenselect",     Enabled, {{Off,     Off,      Off,      On,       Off,            Off,   Off,    Off,     Off,    Off}}},
    {"cmdscenadd",        Enabled, {{Off,     Off,      Off,      On,       WithDiscipline, Off,   Off,    Off,     Off,    Off}}},
    {"cmdscenedit",       Enabled, {{Off,     Off,      Off,      On,       Off,            Off,   Off,    Off,     Off,    Off}}},
    {"cmdscendelete",     Enabled, {{Off,     Off,      Off,      On,       Off,            Off,   Off,    Off,     Off,    Off}}},
    {"cmdscenupdate",     Enabled, {{Off,     Off,      Off,      Off,      Off,            Off,   Off,    Off,     On,     On}}},
    {"cmdscencancel",     Enabled, {{Off,     Off,      Off,      Off,      Off,            Off,   Off,    Off,     On,     On}}},

    {"frascenpar",        Shown,   {{Off,     WithTest, WithTest, WithTest, Off,            Off,   Off,    Off,     On,     On}}},
    {"frascenpar",        Enabled, {{Off,     Off,      Off,      Off,      Off,            Off,   Off,    Off,     On,     On}}},
    {"frascenraiting",    Shown,   {{Off,     Off,      On,       Off,      Off,            Off,   Off,    Off,     Off,    Off}}},
    {"lblscenparstatus",  Shown,   {{Off,     Off,      Off,      Off,      Off,            Off,   Off,    Off,     On,     On}}},
};
// clang-format on

} // namespace

void frmmenu::setState(State state)
{
    state_ = state;
    const auto column = std::size_t(state);
    for (const Rule& rule : rules) {
        bool on = false;
        switch (rule.in[column]) {
        case Off:
            break;
        case On:
            on = true;
            break;
        case Kept:
            continue;
        case WithTest:
            on = lstscenlist->currentRow() >= 0;
            break;
        case WithDiscipline:
            on = disciplineSelected();
            break;
        }
        const QString name = QString::fromLatin1(rule.control);
        // A menu title and its menu share the name; the title's item carries the enabling.
        if (QAction* item = menuItem(name)) {
            item->setEnabled(on);
        } else if (auto* control = findChild<QWidget*>(name)) {
            if (rule.property == Enabled)
                control->setEnabled(on);
            else
                control->setVisible(on);
        } else {
            Q_ASSERT_X(false, "frmmenu::setState", rule.control);
        }
    }
}

// The state of the open catalogue as its lists hold it after a fill.
frmmenu::State frmmenu::catalogueState() const
{
    if (Cbodisciplina->count() == 0)
        return State::NoDiscipline;
    return lstscenlist->count() > 0 ? State::Browsing : State::EmptyDiscipline;
}

bool frmmenu::catalogueOpen() const
{
    return state_ != State::MenuBarOnly && state_ != State::TestShown && state_ != State::RatingCaptions;
}

} // namespace core
