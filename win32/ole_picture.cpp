// Bitmaps and the layer's picture object. A picture of type bitmap measures
// its bitmap in HIMETRIC at the screen's resolution and draws any part of it,
// scaled and mirrored as asked, onto a device context's painter.

#include "win32/live_counts.h"
#include "win32/ole_objects.h"
#include "win32/stock_dispatch.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cmath>

struct BitmapObject {
    QImage image;
};

// A null image gives a null handle and leaves the live count alone. Otherwise the count raised
// here is lowered by DeleteObject, which must run once for each handle.
HBITMAP CreateBitmapFromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    adjustLiveCount(LiveKind::Bitmap, +1);
    return new BitmapObject{image};
}

const QImage* BitmapImage(HBITMAP bitmap)
{
    // The pointer leads into the bitmap object itself, so it is valid only until DeleteObject.
    return bitmap ? &bitmap->image : nullptr;
}

void DeleteObject(HBITMAP bitmap)
{
    if (!bitmap)
        return;
    delete bitmap;
    adjustLiveCount(LiveKind::Bitmap, -1);
}

namespace {

constexpr double himetricPerInch = 2540.0;

enum : DISPID {
    pictureType = 3,
    pictureWidth = 4,
    pictureHeight = 5,
};

// Rounds to the nearest unit. At 96 dots per inch, for example, 96 pixels would give 2540 and one
// pixel 26, from 26.46.
LONG pixelsToHimetric(int pixels)
{
    return LONG(std::lround(pixels * himetricPerInch / pictureDotsPerInch));
}

class PictureObject final : public StockDispatchObject<IPicture, IID_IPicture> {
public:
    explicit PictureObject(HBITMAP bitmap) : bitmap_(bitmap) {}

    // Until this is called the destructor leaves the bitmap alone, so a picture that could not be
    // handed out does not delete its creator's bitmap.
    void takeBitmap() { own_ = true; }

    HRESULT get_Type(SHORT* type) override
    {
        if (!type)
            return E_POINTER;
        *type = PICTYPE_BITMAP;
        return S_OK;
    }
    HRESULT get_Width(LONG* width) override
    {
        if (!width)
            return E_POINTER;
        *width = bitmap_ ? pixelsToHimetric(bitmap_->image.width()) : 0;
        return S_OK;
    }
    HRESULT get_Height(LONG* height) override
    {
        if (!height)
            return E_POINTER;
        *height = bitmap_ ? pixelsToHimetric(bitmap_->image.height()) : 0;
        return S_OK;
    }

    // Converts the source rectangle from HIMETRIC to image pixels, then builds a transform that
    // lays those pixels on the destination. For a 50-row image of height H drawn with cy = 100,
    // ySrc = H and cySrc = -H give rows 0 to 50 and a scale of 2, which is upright; ySrc = 0 and
    // cySrc = H give rows 50 to 0 and a scale of -2, which is upside down.
    HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc, LONG cySrc,
                   const RECT*) override
    {
        // A zero source extent would become a zero divisor in the scales below.
        if (!dc || !dc->painter || cxSrc == 0 || cySrc == 0)
            return E_INVALIDARG;
        if (!bitmap_)
            return S_OK;  // nothing to draw
        const QImage& image = bitmap_->image;
        LONG widthHimetric = 0;
        LONG heightHimetric = 0;
        get_Width(&widthHimetric);
        get_Height(&heightHimetric);
        // Image column and row at the destination's left/right and top/bottom edges;
        // HIMETRIC y counts up from the bottom row.
        const double columnsPerHimetric = double(image.width()) / widthHimetric;
        const double rowsPerHimetric = double(image.height()) / heightHimetric;
        const double leftColumn = xSrc * columnsPerHimetric;
        // Widened before adding, so that a large origin plus extent cannot overflow LONG.
        const double rightColumn = (double(xSrc) + cxSrc) * columnsPerHimetric;
        const double topRow = image.height() - ySrc * rowsPerHimetric;
        const double bottomRow = image.height() - (double(ySrc) + cySrc) * rowsPerHimetric;
        const double scaleX = cx / (rightColumn - leftColumn);
        const double scaleY = cy / (bottomRow - topRow);
        // Negative extents leave the corners swapped. Only the rectangle is put in order here; the
        // mirroring stays in the signs of the scales.
        const QRectF source = QRectF(QPointF(leftColumn, topRow), QPointF(rightColumn, bottomRow)).normalized();

        QPainter& painter = *dc->painter;
        painter.save();
        // The offsets make leftColumn land on x and topRow on y. The last argument combines this
        // with the transform already on the painter instead of replacing it.
        painter.setTransform(QTransform(scaleX, 0, 0, scaleY, x - leftColumn * scaleX, y - topRow * scaleY), true);
        // Target and source are the same rectangle, so the transform alone does the scaling and
        // mirroring.
        painter.drawImage(source, image, source);
        painter.restore();
        return S_OK;
    }

private:
    ~PictureObject() override
    {
        if (own_)
            DeleteObject(bitmap_);
    }

    StockProperties properties() override
    {
        // Wraps a LONG getter as a property reader that tags the variant and lets the getter fill
        // it in place. The readers hold this, so they must not outlive the picture.
        auto measure = [this](HRESULT (PictureObject::*read)(LONG*)) {
            return [this, read](VARIANT* value) {
                value->vt = VT_I4;
                return (this->*read)(&value->lVal);
            };
        };
        return {
            {u"Type", pictureType,
             [this](VARIANT* value) {
                 value->vt = VT_I2;
                 return get_Type(&value->iVal);
             },
             {}},
            {u"Width", pictureWidth, measure(&PictureObject::get_Width), {}},
            {u"Height", pictureHeight, measure(&PictureObject::get_Height), {}},
        };
    }

    HBITMAP bitmap_;
    bool own_ = false;
};

}  // namespace

HRESULT OleCreatePictureIndirect(const PICTDESC* description, const IID& iid, BOOL own, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!description)
        return E_POINTER;
    if (description->cbSizeofstruct != sizeof(PICTDESC) || description->picType != PICTYPE_BITMAP)
        return E_INVALIDARG;
    // The bitmap passes to the picture only when the call succeeds.
    auto* picture = new PictureObject(description->bmp.hbitmap);
    // The creating reference is dropped below. On success the caller's reference keeps the picture
    // alive; on failure the picture goes, with own_ still false, and the bitmap stays with the
    // caller.
    const HRESULT result = picture->QueryInterface(iid, object);
    if (SUCCEEDED(result) && own)
        picture->takeBitmap();
    picture->Release();
    return result;
}
