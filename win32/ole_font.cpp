// The layer's font object: a name, a size in points as currency, a weight,
// a character set and three style flags, with an IFont face and a dispatch
// face whose properties carry the stock font DISPIDs.

#include "win32/bstr.h"
#include "win32/ole_objects.h"
#include "win32/stock_dispatch.h"

#include <QString>

#include <cmath>

namespace {

constexpr SHORT normalWeight = 400;
constexpr SHORT boldWeight = 700;
// The comparison is strict: a weight of 500 is still plain, 501 is bold.
constexpr SHORT boldThreshold = 500;

// These numbers are the dispatch ids callers use, so they must not be renumbered; 1 is left out.
enum : DISPID {
    fontName = 0,
    fontSize = 2,
    fontBold = 3,
    fontItalic = 4,
    fontUnderline = 5,
    fontStrikethrough = 6,
    fontWeight = 7,
    fontCharset = 8,
};

// Boldness has no field of its own but is read from the weight, so put_Weight can change what
// get_Bold answers. The IFont methods and the dispatch properties work on the same fields.
class FontObject final : public StockDispatchObject<IFont, IID_IFont> {
public:
    // Takes its own copy of the name, with null becoming an empty name. The size is not checked
    // here; OleCreateFontIndirect turns negative ones away first.
    explicit FontObject(const FONTDESC& description)
        : name_(description.lpstrName ? QString::fromUtf16(description.lpstrName) : QString()),
          size_(description.cySize), weight_(description.sWeight), charset_(description.sCharset),
          italic_(description.fItalic != 0), underline_(description.fUnderline != 0),
          strikethrough_(description.fStrikethrough != 0)
    {
    }

    // The caller owns the string returned and frees it with SysFreeString. An empty name still
    // yields a string, so null means that memory ran out.
    HRESULT get_Name(BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(name_.utf16()), UINT(name_.size()));
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT put_Name(BSTR name) override
    {
        if (!name)
            return E_INVALIDARG;
        // The length comes from the BSTR itself, so a null character inside the name does not cut
        // it short.
        name_ = QString::fromUtf16(name, SysStringLen(name));
        return S_OK;
    }
    HRESULT get_Size(CY* size) override { return answer(size, size_); }
    HRESULT put_Size(CY size) override
    {
        // Zero is accepted; only negative sizes are refused, and the old size then stays.
        if (size.int64 < 0)
            return E_INVALIDARG;
        size_ = size;
        return S_OK;
    }
    HRESULT get_Bold(BOOL* bold) override { return answer(bold, BOOL(weight_ > boldThreshold)); }
    HRESULT put_Bold(BOOL bold) override
    {
        // The former weight is lost: a font of weight 900 made bold again ends at 700, and
        // switching bold off gives 400 whatever it was before.
        weight_ = bold ? boldWeight : normalWeight;
        return S_OK;
    }
    HRESULT get_Italic(BOOL* italic) override { return answer(italic, BOOL(italic_)); }
    HRESULT put_Italic(BOOL italic) override { return store(italic_, italic != 0); }
    HRESULT get_Underline(BOOL* underline) override { return answer(underline, BOOL(underline_)); }
    HRESULT put_Underline(BOOL underline) override { return store(underline_, underline != 0); }
    HRESULT get_Strikethrough(BOOL* strikethrough) override { return answer(strikethrough, BOOL(strikethrough_)); }
    HRESULT put_Strikethrough(BOOL strikethrough) override { return store(strikethrough_, strikethrough != 0); }
    HRESULT get_Weight(SHORT* weight) override { return answer(weight, weight_); }
    HRESULT put_Weight(SHORT weight) override { return store(weight_, weight); }
    HRESULT get_Charset(SHORT* charset) override { return answer(charset, charset_); }
    HRESULT put_Charset(SHORT charset) override { return store(charset_, charset); }

private:
    // Shared by the getters of plain values, so that a null out pointer is refused in one place.
    template <class T>
    static HRESULT answer(T* out, T value)
    {
        if (!out)
            return E_POINTER;
        *out = value;
        return S_OK;
    }
    template <class T>
    static HRESULT store(T& field, T value)
    {
        field = value;
        return S_OK;
    }

    // Puts through the dispatch face take any numeric or boolean variant.
    HRESULT putFlag(bool& flag, const VARIANT& value)
    {
        double number = 0;
        // On a variant that is not numeric the flag keeps its value.
        if (!numericValue(value, &number))
            return DISP_E_TYPEMISMATCH;
        flag = number != 0;
        return S_OK;
    }
    HRESULT putShort(SHORT& field, const VARIANT& value)
    {
        double number = 0;
        // The range is tested before the conversion because casting a double outside SHORT's range
        // is undefined. A fraction is cut off: 400.9 stores 400.
        if (!numericValue(value, &number) || number < -32768 || number > 32767)
            return DISP_E_TYPEMISMATCH;
        field = SHORT(number);
        return S_OK;
    }

    // Builds the table the dispatch face works from. The flag, weight and charset getters hold the
    // value from the moment the table is built, while Name and Size read the object when called; a
    // table kept across a put would therefore answer old flags. The lambdas capture this, so the
    // table must not outlive the object.
    StockProperties properties() override
    {
        auto boolean = [](bool flag) {
            return [flag](VARIANT* value) {
                value->vt = VT_BOOL;
                value->boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
                return S_OK;
            };
        };
        auto shortValue = [](SHORT number) {
            return [number](VARIANT* value) {
                value->vt = VT_I2;
                value->iVal = number;
                return S_OK;
            };
        };
        return {
            {u"Name", fontName,
             [this](VARIANT* value) {
                 value->vt = VT_BSTR;
                 return get_Name(&value->bstrVal);
             },
             [this](const VARIANT& value) { return value.vt == VT_BSTR ? put_Name(value.bstrVal) : DISP_E_TYPEMISMATCH; }},
            {u"Size", fontSize,
             [this](VARIANT* value) {
                 value->vt = VT_CY;
                 value->cyVal = size_;
                 return S_OK;
             },
             [this](const VARIANT& value) {
                 double points = 0;
                 if (!numericValue(value, &points))
                     return DISP_E_TYPEMISMATCH;
                 // Currency counts ten-thousandths: 8.25 points becomes 82500. Rounding rather
                 // than truncating keeps a product just under a whole number from losing a unit.
                 // Negative sizes are refused by put_Size.
                 return put_Size(CY{std::llround(points * 10000.0)});
             }},
            {u"Bold", fontBold, boolean(weight_ > boldThreshold),
             [this](const VARIANT& value) {
                 // Bold goes through a local flag and put_Bold, since what has to change is the
                 // weight.
                 bool bold = false;
                 const HRESULT result = putFlag(bold, value);
                 return SUCCEEDED(result) ? put_Bold(bold) : result;
             }},
            {u"Italic", fontItalic, boolean(italic_), [this](const VARIANT& value) { return putFlag(italic_, value); }},
            {u"Underline", fontUnderline, boolean(underline_),
             [this](const VARIANT& value) { return putFlag(underline_, value); }},
            {u"Strikethrough", fontStrikethrough, boolean(strikethrough_),
             [this](const VARIANT& value) { return putFlag(strikethrough_, value); }},
            {u"Weight", fontWeight, shortValue(weight_), [this](const VARIANT& value) { return putShort(weight_, value); }},
            {u"Charset", fontCharset, shortValue(charset_),
             [this](const VARIANT& value) { return putShort(charset_, value); }},
        };
    }

    QString name_;
    // Points times 10000, never negative: 12 points are 120000.
    CY size_;
    SHORT weight_;
    SHORT charset_;
    bool italic_;
    bool underline_;
    bool strikethrough_;
};

}  // namespace

HRESULT OleCreateFontIndirect(const FONTDESC* description, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!description)
        return E_POINTER;
    // A record whose stated size differs has another layout, so its other fields are not used.
    if (description->cbSizeofstruct != sizeof(FONTDESC) || description->cySize.int64 < 0)
        return E_INVALIDARG;
    auto* font = new FontObject(*description);
    const HRESULT result = font->QueryInterface(iid, object);
    // Gives up the creator's reference. On success the caller's reference from QueryInterface
    // remains; for an unsupported iid nothing else holds the font and it is destroyed here.
    font->Release();
    return result;
}
