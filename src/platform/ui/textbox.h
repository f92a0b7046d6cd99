#pragma once

// The one multi-line text box of the windows. The testing stations show the texts of these boxes
// as they are stored, so a box that the user did not change gives back the stored text byte for
// byte, whatever its line ends; a box the user changed gives its lines joined by CR LF, the line
// end of the system's text boxes. CR LF, LF and a lone CR all show as one line break.
//
//     rtbscenparcomment = ui::place<ui::TextBox>(frascenpar, "rtbscenparcomment", 3240, 960, 6015, 975);
//     rtbscenparcomment->setStoredText(row.scencomment.toText());   // showing a stored value
//     in.comment = rtbscenparcomment->storedText();                 // reading it back for a save
//
// "Did not change" compares what the box shows now with what it showed after setStoredText, so
// typing a change and undoing it counts as no change. Text put in with setPlainText or clear()
// (a new record, a test typing) counts as the user's.

#include <QPlainTextEdit>

namespace ui
{

class TextBox : public QPlainTextEdit
{
    Q_OBJECT

  public:
    explicit TextBox(QWidget* parent = nullptr);

    void setStoredText(const QString& text);
    QString storedText() const;

    // The box's text with its line breaks as CR LF.
    static QString withCrLf(const QString& plainText);

  private:
    QString stored_;
    QString shown_; // what the box showed right after setStoredText
    bool holdsStored_ = false;
};

} // namespace ui
