#pragma once

// Acting as a user on the users and access windows: a click on a list entry, typing into a box.

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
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

} // namespace accesstest
