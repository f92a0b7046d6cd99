#include "platform/ui/imagebox.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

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

void ImageBox::clearPicture()
{
    picture_ = QPixmap();
    clear();
    if (emptySize_.isValid())
        resize(emptySize_);
}

} // namespace ui
