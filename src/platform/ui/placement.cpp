/*
 * Builds named controls and menu entries for a window's layout code, turning design places in
 * twips into pixel geometry. Controls of a fixed size go through place, which creates them and
 * hands them to placeWidget; caption creates its label itself, because its size comes from its
 * text. The parent of a control, or the menu an entry is added to, owns the result, so the
 * returned pointers are not for the caller to delete.
 */
#include "platform/ui/placement.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace ui
{

QWidget* placeWidget(QWidget* widget, QAnyStringView name, int left, int top, int width, int height)
{
    widget->setObjectName(name.toString());
    widget->setGeometry(fromTwips(left, top, width, height));
    return widget;
}

QPushButton* button(QWidget* parent, QAnyStringView name, QAnyStringView caption, int left, int top, int width,
                    int height)
{
    auto* b = place<QPushButton>(parent, name, left, top, width, height);
    b->setText(caption.toString());
    return b;
}

namespace
{

void applyStyle(QLabel* l, CaptionStyle style)
{
    if (style == Underlined) {
        // font() is read-only, so a changed copy is set back; Plain leaves the font alone.
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
    }
}

} // namespace

QLabel* label(QWidget* parent, QAnyStringView name, QAnyStringView text, int left, int top, int width, int height,
              CaptionStyle style)
{
    auto* l = place<QLabel>(parent, name, left, top, width, height);
    l->setText(text.toString());
    applyStyle(l, style);
    return l;
}

QLabel* caption(QWidget* parent, QAnyStringView name, QAnyStringView text, int left, int top, CaptionStyle style)
{
    auto* l = new QLabel(parent);
    // Set here because this label does not come from place, which would do it; a "<b>" in the text
    // then shows as typed.
    l->setTextFormat(Qt::PlainText);
    l->setText(text.toString());
    l->setObjectName(name.toString());
    applyStyle(l, style);
    l->move(twipsToPixels(left), twipsToPixels(top));
    // Comes after the text and the style, because adjustSize measures the label as it is at that
    // moment.
    l->adjustSize();
    return l;
}

QGroupBox* frame(QWidget* parent, QAnyStringView name, int left, int top, int width, int height, QAnyStringView title)
{
    auto* f = place<QGroupBox>(parent, name, left, top, width, height);
    f->setTitle(title.toString());
    return f;
}

QMenu* menuTitle(QMenuBar* bar, QAnyStringView name, QAnyStringView text)
{
    QMenu* m = bar->addMenu(text.toString());
    m->setObjectName(name.toString());
    m->menuAction()->setObjectName(name.toString());
    return m;
}

QMenu* submenu(QMenu* menu, QAnyStringView name, QAnyStringView text)
{
    QMenu* m = menu->addMenu(text.toString());
    m->setObjectName(name.toString());
    m->menuAction()->setObjectName(name.toString());
    return m;
}

QAction* menuItem(QMenu* menu, QAnyStringView name, QAnyStringView text)
{
    QAction* a = menu->addAction(text.toString());
    a->setObjectName(name.toString());
    return a;
}

QAction* menuSeparator(QMenu* menu, QAnyStringView name)
{
    QAction* a = menu->addSeparator();
    a->setObjectName(name.toString());
    return a;
}

void growToText(QWidget* widget)
{
    // Call it once the text is set: a control 97 pixels wide whose hint is 120 becomes 120 wide,
    // one whose hint is 80 stays at 97.
    if (widget->sizeHint().width() > widget->width())
        widget->resize(widget->sizeHint().width(), widget->height());
}

QString indexedName(QAnyStringView name, int index)
{
    return name.toString() + QLatin1Char('_') + QString::number(index);
}

} // namespace ui
