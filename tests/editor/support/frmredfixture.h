#pragma once

// Shared by the question editor's window tests: a bank per test, the window opened on a test as
// the main menu's "Вопросы" opens it, and helpers that act only through what is shown and enabled.

#include "core/frmmenu.h"
#include "core/navigation.h"
#include "editor/frmred.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/fonts.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/textbox.h"
#include "prompt_qtest.h"
#include "support/editorbank.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace frmredtest
{

using editor::frmred;
using editortest::Bank;

class MenuStandIn : public QMainWindow
{
  public:
    MenuStandIn() { setObjectName(QStringLiteral("frmmenu")); }
};

using windowtest::child;
using windowtest::choose;
using windowtest::press;
using windowtest::reachable;
using windowtest::settle;
using windowtest::usable;

// Opens the editor on the test, as "Вопросы" does.
inline frmred* openEditor(qint32 scenarioid, const QString& name = QStringLiteral("Оптика"))
{
    static const bool fonts = (ui::registerFontSubstitutions(), true);
    (void)fonts;
    core::registerWindow(core::WindowId::frmmenu, [] { return new MenuStandIn; });
    core::registerWindow(core::WindowId::frmred, [] { return new frmred; });
    core::globals().curscenarioid = scenarioid;
    core::globals().curscenario = name;
    auto* w = qobject_cast<frmred*>(core::switchwindow(core::WindowId::frmred));
    settle();
    if (w)
        QTest::qWaitForWindowExposed(w);
    return w;
}

// Opens the main menu window on the current test and chooses "Вопросы" there, as a user does.
inline frmred* openFromMenu(qint32 scenarioid, const QString& name, qint32 disciplinaid)
{
    static const bool fonts = (ui::registerFontSubstitutions(), true);
    (void)fonts;
    core::registerWindow(core::WindowId::frmmenu, [] { return new core::frmmenu; });
    core::registerWindow(core::WindowId::frmred, [] { return new frmred; });
    core::Globals& g = core::globals();
    g.curscenarioid = scenarioid;
    g.curscenario = name;
    g.curdisciplinaid = disciplinaid;
    auto* menu = qobject_cast<core::frmmenu*>(core::switchwindow(core::WindowId::frmmenu));
    settle();
    if (!menu || !menu->menuItem(QStringLiteral("mnuredvopr"))->isEnabled())
        return nullptr;
    menu->menuItem(QStringLiteral("mnuredvopr"))->trigger();
    settle();
    auto* w = qobject_cast<frmred*>(core::currentWindow());
    if (w)
        QTest::qWaitForWindowExposed(w);
    return w;
}

inline void closeEditor()
{
    core::resetNavigation();
    settle();
}

inline QString indexed(const char* name, int i)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
}

// Key presses of the text's characters, as a keyboard with any layout gives them.
inline void keyIn(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        const int key = c == QLatin1Char('\n') ? int(Qt::Key_Return) : 0;
        const QString t = c == QLatin1Char('\n') ? QStringLiteral("\r") : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &release);
    }
}

// The user types into a box: the text replaces what it held.
inline bool type(const QWidget* w, const QString& name, const QString& text)
{
    QWidget* c = child<QWidget>(w, name);
    if (!usable(c))
        return false;
    if (auto* t = qobject_cast<ui::TextBox*>(c)) {
        t->setFocus();
        t->selectAll();
        if (text.isEmpty())
            t->textCursor().removeSelectedText();
        else
            keyIn(t, text);
        return true;
    }
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        e->setFocus();
        e->selectAll();
        if (text.isEmpty())
            e->clear();
        else
            keyIn(e, text);
        return true;
    }
    qFatal("not a text box: %s", qPrintable(name));
}

// The user picks an entry of a drop-down list.
inline bool pick(const QWidget* w, const QString& name, const QString& text)
{
    auto* c = child<QComboBox>(w, name);
    const int i = c->findText(text);
    if (!usable(c) || i < 0)
        return false;
    c->setCurrentIndex(i);
    emit c->activated(i);
    return true;
}

inline bool tick(const QWidget* w, const QString& name)
{
    auto* b = child<QAbstractButton>(w, name);
    if (!usable(b))
        return false;
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    return true;
}

inline QString text(const QWidget* w, const QString& name)
{
    QWidget* c = child<QWidget>(w, name);
    if (auto* t = qobject_cast<ui::TextBox*>(c))
        return t->storedText();
    if (auto* e = qobject_cast<QLineEdit*>(c))
        return e->text();
    if (auto* l = qobject_cast<QLabel*>(c))
        return l->text();
    if (auto* b = qobject_cast<QComboBox*>(c))
        return b->currentText();
    if (auto* k = qobject_cast<QAbstractButton*>(c))
        return k->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    qFatal("unknown control %s", qPrintable(name));
}

inline ui::FlexGrid* grid(const frmred* w)
{
    return child<ui::FlexGrid>(w, QStringLiteral("flxredvoprnum"));
}

// A click on a cell of the number grid.
inline void clickCell(const frmred* w, int column)
{
    ui::FlexGrid* g = grid(w);
    if (column < g->cols())
        g->setCol(column);
    emit g->click();
}

// Cells from..to selected, from being the current one, as a drag does.
inline void selectCells(const frmred* w, int from, int to)
{
    ui::FlexGrid* g = grid(w);
    g->setCol(from);
    g->setColSel(to);
}

// The text colour of a cell as drawn (the grid's own black when none was set).
inline QColor cellColour(const frmred* w, int column)
{
    const QColor c = grid(w)->cellForeColor(0, column);
    return c.isValid() ? c : QColor(0, 0, 0);
}

inline QString status(const frmred* w)
{
    return text(w, QStringLiteral("lblredvoprrecord"));
}

} // namespace frmredtest
