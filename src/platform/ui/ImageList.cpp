#include "platform/ui/ImageList.h"

#include "platform/runtime/VbError.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// The pictures are resources of the static platform library; referencing
// them keeps the linker from dropping them. Must run in the global namespace.
static void initPictureResources()
{
    Q_INIT_RESOURCE(velkor);
}

namespace ui {

ImageList::ImageList(QList<Picture> pictures) : pictures_(std::move(pictures))
{
    initPictureResources();
}

namespace {

constexpr int errIndexOutOfBounds = 35600;

// Draws the SVG at the size asked for, so no picture is ever scaled from a
// smaller raster.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString file) : file_(std::move(file)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QSvgRenderer renderer(file_);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        renderer.render(painter, rect);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Asked at no size (a collapsed button): no image to paint on.
        if (size.isEmpty())
            return {};
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(), size), mode, state);
        painter.end();
        return QPixmap::fromImage(image);
    }

    QIconEngine* clone() const override { return new SvgIconEngine(file_); }

private:
    QString file_;
};

}  // namespace

const ImageList::Picture& ImageList::at(int index) const
{
    if (index < 1 || index > count())
        vb::raise(errIndexOutOfBounds, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return pictures_[index - 1];
}

QString ImageList::key(int index) const
{
    return at(index).key;
}

QString ImageList::tag(int index) const
{
    return at(index).tag;
}

QIcon ImageList::icon(int index) const
{
    return QIcon(new SvgIconEngine(at(index).file));
}

QImage ImageList::image(int index, int size) const
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(at(index).file);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return image;
}

}  // namespace ui
