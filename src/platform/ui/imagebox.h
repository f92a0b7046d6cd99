#pragma once

// The image control: shows a picture at its natural size (it does not stretch it). Pictures are
// decoded in memory from their bytes with Qt's image readers, so a stored picture never passes
// through a file that another user could read or replace. Without a picture it keeps its design
// size and shows nothing.

#include <QByteArray>
#include <QLabel>
#include <QSize>

namespace ui
{

class ImageBox : public QLabel
{
    Q_OBJECT

  public:
    explicit ImageBox(QWidget* parent = nullptr);

    // The size it has without a picture (its design size); also applied at once when empty.
    void setEmptySize(const QSize& size);

    // Decodes the bytes of an image file. False, and the picture it held kept, when no image
    // reader of Qt takes them.
    bool loadFromData(const QByteArray& bytes);
    // Reads and decodes a file; an empty name gives an empty picture. False (picture kept) when the
    // file cannot be read or is not a picture.
    bool loadFile(const QString& path);
    void clearPicture();

    bool hasPicture() const { return !picture_.isNull(); }
    QSize pictureSize() const { return picture_.size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap picture_;
    QSize emptySize_;
};

} // namespace ui
