#pragma once

// Acting as a user on the users and access windows: a click on a list entry, typing into a box,
// a scripted step of either or of a button; and reading which named controls a state offers.

#include "core/frmmenufixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace accesstest
{

// False when the list is hidden, disabled or has no such entry.
inline bool clickEntry(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (!list->isVisible() || !list->isEnabled() || found.isEmpty())
        return false;
    list->scrollToItem(found.first());
    QCoreApplication::processEvents(); // the list lays its items out on the next turn
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    return true;
}

// Replaces the box's text as typing does (keyClicks takes Latin letters only); false when the
// box cannot be typed into.
inline bool typeInto(QLineEdit* box, const QString& text)
{
    if (!box->isVisible() || !box->isEnabled())
        return false;
    box->selectAll();
    box->insert(text);
    return true;
}

// The same on a window's list or box found by its name.
inline bool clickEntry(QWidget* window, const char* listName, const QString& text)
{
    auto* list = window->findChild<QListWidget*>(QString::fromLatin1(listName));
    return list && clickEntry(list, text);
}

inline void type(QWidget* window, const char* boxName, const QString& text)
{
    auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(boxName));
    QVERIFY2(box && typeInto(box, text), boxName);
}

// One user step: "Lstgroup=Б" clicks an entry, "txtgroup:=text" types, a bare name presses a
// button. False when the step cannot be taken as a user could not.
inline bool act(QWidget* window, const QString& step)
{
    if (const qsizetype typed = step.indexOf(QStringLiteral(":=")); typed > 0) {
        auto* box = window->findChild<QLineEdit*>(step.left(typed));
        return box && typeInto(box, step.mid(typed + 2));
    }
    if (const qsizetype entry = step.indexOf(u'='); entry > 0)
        return clickEntry(window, qPrintable(step.left(entry)), step.mid(entry + 1));
    return frmmenutest::press(window, step);
}

inline QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Those of the named controls or menu items that are enabled, in name order.
inline QStringList enabledOf(const QWidget* window, const QStringList& names)
{
    QStringList out;
    for (const QString& name : names) {
        if (auto* a = window->findChild<QAction*>(name)) {
            if (a->isEnabled())
                out << name;
        } else if (frmmenutest::child<QWidget>(window, name)->isEnabled()) {
            out << name;
        }
    }
    return sorted(out);
}

// Those of the named controls the window has hidden itself, in name order.
inline QStringList hiddenOf(const QWidget* window, const QStringList& names)
{
    QStringList out;
    for (const QString& name : names) {
        if (window->findChild<QAction*>(name) == nullptr && frmmenutest::child<QWidget>(window, name)->isHidden())
            out << name;
    }
    return sorted(out);
}

// A group of that name on the bank's main database; its id.
inline qint32 addGroup(const frmmenutest::Bank& bank, const QString& name)
{
    bank.main()->execute(QStringLiteral("insert into groupi(groupname) values ('%1')").arg(name));
    return bank.value(QStringLiteral("select max(groupid) as m from groupi"), QStringLiteral("m")).toLong();
}

// Every label and button of the window shows whole at the size it has.
inline void verifyNothingCutOff(const QWidget* window)
{
    for (QLabel* l : window->findChildren<QLabel*>())
        QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(l->objectName()));
    for (QPushButton* b : window->findChildren<QPushButton*>())
        QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->objectName()));
}

} // namespace accesstest
