/*
 * Checks the helpers that build widgets from positions in twips. The table test runs a builder on
 * a fresh parent and compares name, class, place and text with the case; the tests after it cover
 * captions, labels and menus, whose size, font or nesting the table does not describe. Parents are
 * stack objects that own the widgets made under them, so the raw pointers are good just until the
 * end of a test.
 */
#include "platform/ui/placement.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <functional>

namespace
{

struct PlaceCase {
    const char* name;
    // Makes the control under the parent it is given; the parent then owns it, so the test deletes
    // nothing.
    std::function<QWidget*(QWidget*)> build;
    const char* objectName;
    // Compared with the name in the meta object, so a subclass that declares Q_OBJECT would not
    // pass for the plain Qt class.
    const char* className;
    QRect twips;  // left, top, width, height
    QString text; // button caption, label text or frame title
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

// Reads the text through the getter of the actual type, as QWidget has none in common. A check box
// or a line edit matches no cast and gives an empty string, so their cases leave the text empty.
QString textOf(QWidget* w)
{
    if (auto* b = qobject_cast<QPushButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* f = qobject_cast<QGroupBox*>(w))
        return f->title();
    return {};
}

class Placement : public ::testing::TestWithParam<PlaceCase>
{
};

} // namespace

TEST_P(Placement, NamedControlAtItsTwipsPlace)
{
    const PlaceCase& c = GetParam();
    QWidget parent;
    QWidget* w = c.build(&parent);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parent(), &parent);
    EXPECT_EQ(w->objectName(), QString::fromLatin1(c.objectName));
    EXPECT_STREQ(w->metaObject()->className(), c.className);
    // Both sides go through the same conversion, so this proves that the four numbers arrive in
    // the right order, not that the scale from twips to pixels is right.
    EXPECT_EQ(w->geometry(), ui::fromTwips(c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height()));
    EXPECT_EQ(textOf(w), c.text);
}

// The numbers appear twice in a case, once in the builder call and once in the QRect, and have to
// be changed together. Text left as {} is a null QString, which compares equal to an empty one. An
// element of a control array is named by base name and index: "txtraiting" with 3 becomes
// "txtraiting_3".
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlaceCase{"text_box",
                  [](QWidget* p) { return ui::place<QLineEdit>(p, "txtscenparname", 1200, 240, 8055, 285); },
                  "txtscenparname",
                  "QLineEdit",
                  QRect(1200, 240, 8055, 285),
                  {}},
        PlaceCase{"check_box",
                  [](QWidget* p) { return ui::place<QCheckBox>(p, "chkscenparprevent", 8880, 2760, 375, 375); },
                  "chkscenparprevent",
                  "QCheckBox",
                  QRect(8880, 2760, 375, 375),
                  {}},
        PlaceCase{"button_with_caption",
                  [](QWidget* p) { return ui::button(p, "cmdscenadd", "Добавить", 7800, 600, 1455, 255); },
                  "cmdscenadd", "QPushButton", QRect(7800, 600, 1455, 255), QStringLiteral("Добавить")},
        PlaceCase{"fixed_label",
                  [](QWidget* p) { return ui::label(p, "lbldisciplin", "Выберите дисциплину:", 120, 120, 4695, 255); },
                  "lbldisciplin", "QLabel", QRect(120, 120, 4695, 255), QStringLiteral("Выберите дисциплину:")},
        PlaceCase{"frame_without_title",
                  [](QWidget* p) { return ui::frame(p, "frascenlist", 0, 720, 9375, 2415); },
                  "frascenlist",
                  "QGroupBox",
                  QRect(0, 720, 9375, 2415),
                  {}},
        PlaceCase{"frame_with_title",
                  [](QWidget* p) { return ui::frame(p, "frapassbase", 120, 240, 9375, 2535, "Пароль"); }, "frapassbase",
                  "QGroupBox", QRect(120, 240, 9375, 2535), QStringLiteral("Пароль")},
        PlaceCase{
            "element_of_a_control_array",
            [](QWidget* p) { return ui::place<QLineEdit>(p, ui::indexedName("txtraiting", 3), 1080, 2160, 1455, 375); },
            "txtraiting_3",
            "QLineEdit",
            QRect(1080, 2160, 1455, 375),
            {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Caption, PlacedByItsCornerAndAsWideAsItsText)
{
    QWidget parent;
    QLabel* shortCaption = ui::caption(&parent, "lblscenparnumproc", "Процент", 120, 2160, ui::Underlined);
    // An empty name is allowed and leaves objectName empty, for captions that nothing looks up.
    QLabel* longCaption = ui::caption(&parent, {}, "Лимиты  на вопросы, длинная подпись", 2640, 2880);
    EXPECT_EQ(shortCaption->objectName(), QStringLiteral("lblscenparnumproc"));
    EXPECT_TRUE(longCaption->objectName().isEmpty());
    EXPECT_EQ(shortCaption->pos(), QPoint(ui::twipsToPixels(120), ui::twipsToPixels(2160)));
    EXPECT_EQ(shortCaption->text(), QStringLiteral("Процент"));
    EXPECT_TRUE(shortCaption->font().underline());
    EXPECT_FALSE(longCaption->font().underline());
    // A caption is given no width or height; it takes its size hint, which must already include
    // the font and text set on it. A label, in contrast, keeps the size passed in.
    EXPECT_EQ(shortCaption->size(), shortCaption->sizeHint());
    EXPECT_GT(longCaption->width(), shortCaption->width());
}

TEST(Label, FixedSizeAndUnderlinedWhenAsked)
{
    QWidget parent;
    QLabel* plain = ui::label(&parent, "lblscenmsgraiting", "Надпись:", 240, 120, 735, 255);
    QLabel* underlined =
        ui::label(&parent, "lbldisciplin", "Выберите дисциплину:", 120, 120, 4695, 255, ui::Underlined);
    EXPECT_FALSE(plain->font().underline());
    EXPECT_TRUE(underlined->font().underline());
    // Underlining must not disturb the given size, even where the text would want another one.
    EXPECT_EQ(underlined->geometry(), ui::fromTwips(120, 120, 4695, 255));
}

TEST(Menus, TitlesSubmenusAndItemsCarryTheirNames)
{
    QMenuBar bar;
    QMenu* title = ui::menuTitle(&bar, "mnutools", "Сервис");
    QAction* item = ui::menuItem(title, "mnutoolsmonit", "Мониторинг");
    QAction* line = ui::menuSeparator(title, "mnutoolsdefice1");
    QMenu* sub = ui::submenu(title, "mnutoolsbd", "Обслуживание баз данных");
    QAction* subItem = ui::menuItem(sub, "mnutoolsbdcompact", "Сжатие баз данных");

    EXPECT_EQ(title->objectName(), QStringLiteral("mnutools"));
    // The name is set on the menu and also on its action, so a search for either type finds it.
    EXPECT_EQ(title->menuAction()->objectName(), QStringLiteral("mnutools"));
    EXPECT_EQ(title->title(), QStringLiteral("Сервис"));
    // findChild searches the whole tree below the bar, so this also proves that the item is owned
    // somewhere under it. The same search further down reaches an item two menus deep.
    EXPECT_EQ(bar.findChild<QAction*>(QStringLiteral("mnutoolsmonit")), item);
    EXPECT_EQ(item->text(), QStringLiteral("Мониторинг"));
    EXPECT_TRUE(line->isSeparator());
    EXPECT_EQ(line->objectName(), QStringLiteral("mnutoolsdefice1"));
    EXPECT_EQ(sub->menuAction()->objectName(), QStringLiteral("mnutoolsbd"));
    EXPECT_EQ(bar.findChild<QAction*>(QStringLiteral("mnutoolsbdcompact")), subItem);
    // Entries keep the order in which they were made, and a submenu appears among them as its
    // menuAction.
    EXPECT_EQ(title->actions(), (QList<QAction*>{item, line, sub->menuAction()}));
}

// Labels often show stored texts; a question about "<b>" must show the tag, not bold type.
TEST(Label, StoredTextWithTagsShowsAsTyped)
{
    QWidget parent;
    const QString stored = QStringLiteral("Что делает тег <b>жирный</b>?");
    const std::vector<QLabel*> labels = {ui::label(&parent, "lblappvopros", stored, 0, 0, 3000, 255),
                                         ui::caption(&parent, {}, stored, 0, 300),
                                         ui::place<QLabel>(&parent, "lblstatvopros", 0, 600, 3000, 255)};
    // place() takes no text, so the last label gets it afterwards; its format must therefore be
    // fixed at creation.
    labels.back()->setText(stored);
    for (QLabel* l : labels) {
        // The default format of a QLabel guesses from the content and would take "<b>" for markup.
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();
        EXPECT_EQ(l->text().toStdString(), stored.toStdString());
        // Shown as plain text the tags take room of their own, so the label is wider than rich text.
        EXPECT_GT(l->sizeHint().width(),
                  QFontMetrics(l->font()).horizontalAdvance(QStringLiteral("Что делает тег жирный?")));
    }
}
