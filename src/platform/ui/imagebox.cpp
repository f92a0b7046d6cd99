#include "platform/ui/imagebox.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace ui
{

ImageBox::ImageBox(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void ImageBox::setEmptySize(const QSize& size)
{
    emptySize_ = size;
    if (picture_.isNull())
        resize(size);
}

bool ImageBox::loadFromData(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    picture_ = QPixmap::fromImage(image);
    setPixmap(picture_);
    resize(picture_.deviceIndependentSize().toSize());
    return true;
}

bool ImageBox::loadFile(const QString& path)
{
    if (path.isEmpty()) {
        clearPicture();
        return true;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return loadFromData(f.readAll());
}

void ImageBox::paintEvent(QPaintEvent* event)
{
    // A label greys its picture when it or a frame around it is disabled; a picture control shows
    // the picture as it is whatever the enabling (the editor disables the question frame while the
    // user only browses).
    if (picture_.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.drawPixmap(contentsRect().topLeft(), picture_);
}

void ImageBox::clearPicture()
{
    picture_ = QPixmap();
    clear();
    if (emptySize_.isValid())
        resize(emptySize_);
}

} // namespace ui
