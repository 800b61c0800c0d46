/*
 * Checks the font, picture and colour services of the OLE layer through the interfaces a control
 * would use. Two helpers fill in a description, create the object and return a pointer that owns
 * its reference; the tests then read and change the object through that pointer or, for a font,
 * through its dispatch face. Font sizes travel as CY values in ten-thousandths of a point and
 * picture extents in HIMETRIC, hundredths of a millimetre, so the expected numbers are scaled. The
 * failure cases check the returned code and, for pictures, who owns the bitmap afterwards.
 */
#include "tests/win32/com_test_support.h"

#include "win32/bstr.h"
#include "win32/com_object.h"
#include "win32/ole_objects.h"
#include "win32/value_conversions.h"
#include "win32/variant.h"

#include <QImage>
#include <QPainter>

namespace didevod::test {
namespace {

using OleObjectsTest = ComLayerTest;

// The size is in ten-thousandths of a point, so 125000 stands for 12.5 points. EXPECT is used
// because ASSERT returns without a value and does not compile in a function that returns one.
ComPtr<IFont> makeFont(const char16_t* name, std::int64_t size, SHORT weight)
{
    // The three flags at the end are italic, underline and strikethrough, so fonts made here are
    // italic and struck through but not underlined. The cast is needed because the description's
    // name field is not const.
    FONTDESC description{sizeof(FONTDESC), const_cast<LPOLESTR>(name), CY{size}, weight, 0, true, false, true};
    void* object = nullptr;
    EXPECT_EQ(OleCreateFontIndirect(&description, IID_IFont, &object), S_OK);
    return ComPtr<IFont>(static_cast<IFont*>(object));
}

TEST_F(OleObjectsTest, FontKeepsItsDescriptionAndBoldFollowsTheWeight)
{
    auto font = makeFont(u"Liberation Serif", 125000, 400);
    BSTR name = nullptr;
    CY size{};
    BOOL flag = 0;
    ASSERT_EQ(font->get_Name(&name), S_OK);
    EXPECT_EQ(BSTRToQString(name), QStringLiteral("Liberation Serif"));
    // The getter hands out a string that the caller has to free.
    SysFreeString(name);
    font->get_Size(&size);
    EXPECT_EQ(size.int64, 125000);
    font->get_Italic(&flag);
    EXPECT_TRUE(flag);
    font->get_Strikethrough(&flag);
    EXPECT_TRUE(flag);
    font->get_Bold(&flag);
    EXPECT_FALSE(flag);

    SHORT weight = 0;
    // Boldness is not stored apart from the weight. Setting it writes 700, and reading it compares
    // the weight with a limit that lies above 500 and no higher than 600.
    font->put_Bold(true);
    font->get_Weight(&weight);
    EXPECT_EQ(weight, 700);
    font->put_Weight(500);
    font->get_Bold(&flag);
    EXPECT_FALSE(flag);
    font->put_Weight(600);
    font->get_Bold(&flag);
    EXPECT_TRUE(flag);
}

TEST_F(OleObjectsTest, FontCreationChecksItsDescription)
{
    void* object = nullptr;
    // The size is one byte short, which is enough for a refusal. Once it is corrected, the
    // unsuitable interface is the one thing left to refuse, and the object pointer is still null.
    FONTDESC description{sizeof(FONTDESC) - 1, nullptr, CY{0}, 400, 0, false, false, false};
    EXPECT_EQ(OleCreateFontIndirect(&description, IID_IFont, &object), E_INVALIDARG);
    description.cbSizeofstruct = sizeof(FONTDESC);
    EXPECT_EQ(OleCreateFontIndirect(&description, IID_IStorage, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

// A control may reach a font through its dispatch face, by the stock DISPIDs.
TEST_F(OleObjectsTest, FontPropertiesThroughDispatch)
{
    auto font = makeFont(u"Sans", 100000, 400);
    auto dispatch = queryFace<IDispatch>(font.get(), IID_IDispatch);
    ASSERT_TRUE(dispatch);

    LPOLESTR names[] = {const_cast<LPOLESTR>(u"size")};
    DISPID id = 0;
    // The name is found in lower case and resolves to 2, the stock DISPID of a font's size.
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, 2);

    OwnedVariant points = makeDouble(14.5);
    // A property put has to name its value with this DISPID. The same value sent unnamed further
    // down is answered with DISP_E_PARAMNOTFOUND.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{&points.get(), &named, 1, 1};
    ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    CY size{};
    font->get_Size(&size);
    // The double 14.5 arrives as 14.5 times 10000.
    EXPECT_EQ(size.int64, 145000);

    DISPPARAMS none{nullptr, nullptr, 0, 0};
    OwnedVariant bold;
    ASSERT_EQ(dispatch->Invoke(3, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &bold.get(), nullptr, nullptr), S_OK);
    EXPECT_EQ(bold->vt, VT_BOOL);
    EXPECT_EQ(bold->boolVal, VARIANT_FALSE);

    DISPPARAMS unnamed{&points.get(), nullptr, 1, 0};
    EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr, nullptr),
              DISP_E_PARAMNOTFOUND);
    // A string that does not read as a number cannot become a size.
    OwnedVariant text = makeString(QStringLiteral("large"));
    DISPPARAMS wrongType{&text.get(), &named, 1, 1};
    EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &wrongType, nullptr, nullptr, nullptr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(dispatch->Invoke(99, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &bold.get(), nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

// A 2 x 2 image: red, green on top; blue, white below.
QImage quadrants()
{
    // Four different colours make each corner tell which way up and which way round the picture
    // was drawn.
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    return image;
}

ComPtr<IPicture> makePicture(HBITMAP bitmap)
{
    PICTDESC description{sizeof(PICTDESC), PICTYPE_BITMAP, {bitmap, nullptr}};
    void* object = nullptr;
    // The true argument hands the bitmap to the picture, so the tests that use this helper do not
    // delete it.
    EXPECT_EQ(OleCreatePictureIndirect(&description, IID_IPicture, true, &object), S_OK);
    return ComPtr<IPicture>(static_cast<IPicture*>(object));
}

TEST_F(OleObjectsTest, PictureMeasuresItsBitmapInHimetric)
{
    auto picture = makePicture(CreateBitmapFromImage(QImage(96, 48, QImage::Format_RGB32)));
    LONG width = 0;
    LONG height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    EXPECT_EQ(width, 2540);  // one inch at 96 pixels per inch
    // 48 pixels at 96 per inch are half an inch: 48 * 2540 / 96 = 1270.
    EXPECT_EQ(height, 1270);
}

// Source rectangles count HIMETRIC up from the picture's bottom edge.
TEST_F(OleObjectsTest, PictureRendersUprightOrMirroredAsTheSourceExtentSays)
{
    auto picture = makePicture(CreateBitmapFromImage(quadrants()));
    LONG width = 0;
    LONG height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);

    struct Case {
        LONG ySource;
        LONG cySource;
        QRgb topLeft;
    };
    // Starting at the top edge with a negative extent reads downwards, so red stays top left.
    // Starting at 0 with a positive extent reads upwards from the bottom edge, so the blue bottom
    // row lands on top.
    for (const Case& entry : {Case{height, -height, qRgb(255, 0, 0)}, Case{0, height, qRgb(0, 0, 255)}}) {
        QImage target(2, 2, QImage::Format_RGB32);
        target.fill(Qt::black);
        QPainter painter(&target);
        DeviceContext context{&painter};
        ASSERT_EQ(picture->Render(&context, 0, 0, 2, 2, 0, entry.ySource, width, entry.cySource, nullptr), S_OK);
        painter.end();
        EXPECT_EQ(target.pixel(0, 0), entry.topLeft) << entry.cySource;
    }

    QImage target(2, 2, QImage::Format_RGB32);
    QPainter painter(&target);
    DeviceContext context{&painter};
    // A source width of zero gives no scale to draw at, and without a context there is nothing to
    // draw on.
    EXPECT_EQ(picture->Render(&context, 0, 0, 2, 2, 0, 0, 0, height, nullptr), E_INVALIDARG);
    EXPECT_EQ(picture->Render(nullptr, 0, 0, 2, 2, 0, 0, width, height, nullptr), E_INVALIDARG);
}

TEST_F(OleObjectsTest, PictureTakesItsBitmapOnlyWhenMade)
{
    HBITMAP bitmap = CreateBitmapFromImage(quadrants());
    PICTDESC description{sizeof(PICTDESC), PICTYPE_BITMAP, {bitmap, nullptr}};
    void* object = nullptr;
    // Ownership is offered here too, but passes only on success. After both refusals the bitmap is
    // still the caller's, which is why the test deletes it at the end.
    EXPECT_EQ(OleCreatePictureIndirect(&description, IID_IFont, true, &object), E_NOINTERFACE);
    EXPECT_EQ(BitmapImage(bitmap)->width(), 2);  // still the caller's
    description.picType = 4;
    EXPECT_EQ(OleCreatePictureIndirect(&description, IID_IPicture, true, &object), E_INVALIDARG);
    DeleteObject(bitmap);
}

TEST_F(OleObjectsTest, ColoursTranslateToRgb)
{
    struct Case {
        OLE_COLOR color;
        HRESULT result;
        COLORREF rgb;
    };
    // The top byte selects the kind of colour: 0x00 is a plain RGB value, 0x02 one whose low three
    // bytes are used as they are, and 0x80 an index into the system colours. Results are laid out
    // as 0x00BBGGRR, so 0xD77800 is blue 0xD7, green 0x78 and red 0.
    const Case cases[] = {
        {0x00123456, S_OK, 0x123456},
        {0x02123456, S_OK, 0x123456},  // palette-relative RGB
        {0x80000005, S_OK, 0xFFFFFF},  // window background
        {0x80000008, S_OK, 0x000000},  // window text
        {0x8000000D, S_OK, 0xD77800},  // highlight
        {0x8000001F, E_INVALIDARG, 0},
        {0x01000003, E_INVALIDARG, 0},  // palette index: the layer has no palettes
        {0x40000000, E_INVALIDARG, 0},
    };
    for (const Case& entry : cases) {
        // Starts from a value that no case expects, so a call that reports success without writing
        // a colour fails the comparison.
        COLORREF rgb = 0xDEADBEEF;
        EXPECT_EQ(OleTranslateColor(entry.color, nullptr, &rgb), entry.result) << std::hex << entry.color;
        if (entry.result == S_OK) {
            EXPECT_EQ(rgb, entry.rgb) << std::hex << entry.color;
        }
    }
}

}  // namespace
}  // namespace didevod::test
