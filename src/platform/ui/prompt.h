#pragma once

// Every question to the user and every file choice goes through the prompt, so that a test can
// script the answers and no window ever blocks it.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace ui
{

enum class Buttons { Ok, OkCancel }; // OkCancel has Cancel as the default button
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Ok, Cancel };
enum class FileDialog { Open, Save, Folder };

struct FileRequest {
    QString title;
    QString filter;      // common-dialog form: "Базы данных (*.mdb)|*.mdb|Все файлы (*.*)|*.*"
    int filterIndex = 1; // 1-based, as the common dialog counts
    QString initialDir;
    QString fileName; // proposed name
    QString defaultExt;
};

class Prompt
{
  public:
    virtual ~Prompt() = default;
    // The caption is the application title "Ruvidadi" when empty.
    virtual Answer message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                           const QString& caption = {}) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> openFile(const FileRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileRequest& request) = 0;
    virtual std::optional<QString> chooseFolder(const FileRequest& request) = 0;
};

// The prompt in use: the real one (message boxes and dialogs over the active window) unless a
// test installed another.
Prompt& prompt();
void setPrompt(std::unique_ptr<Prompt> p);
// Installs p (nullptr: the real one) and hands back the one installed before (nullptr when that
// was the real one), so that a test can put it back.
std::unique_ptr<Prompt> replacePrompt(std::unique_ptr<Prompt> p);

// The common-dialog filter "Описание|*.a;*.b|..." as Qt's name filters "Описание (*.a *.b)"; a
// description that already ends with its patterns in parentheses is kept as it is. A description
// without its pattern at the end is dropped.
QStringList qtNameFilters(const QString& filter);

// The message box and the file dialog as the real prompt sets them up before it shows them, so
// that a test can check the default button or the filters without anybody having to click.
std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, Buttons buttons, Icon icon, const QString& caption,
                                            QWidget* parent = nullptr);
void setUpFileDialog(QFileDialog& dialog, FileDialog kind, const FileRequest& request);

inline const QString applicationTitle = QStringLiteral("Ruvidadi");

} // namespace ui
