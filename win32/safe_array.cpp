/*
 * Builds arrays whose data size is recorded in a table apart from the descriptor, since the
 * descriptor's fields are open to whoever holds it. Creation fills the record, and element access
 * goes through SafeArrayAccessData, which checks the descriptor against it and takes a lock that
 * must be given back. Destruction also goes by the recorded size. What owning an element means for
 * each type is settled in copyElement and releaseElement. The mutex guards the table only, so
 * threads sharing one array must order their own calls.
 */
#include "win32/safe_array.h"

#include "win32/bstr.h"
#include "win32/com_interfaces.h"
#include "win32/live_counts.h"
#include "win32/variant.h"

#include <QHash>
#include <QMutex>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The largest data block, one byte short of 2 GiB.
constexpr std::uint64_t maxDataBytes = 0x7FFFFFFFu;

// Data block sizes of the arrays the layer made, by array.
struct ArrayRecords {
    QMutex mutex;
    QHash<const SAFEARRAY*, std::uint64_t> dataBytes;
};

ArrayRecords& records()
{
    static ArrayRecords value;
    return value;
}

// Also serves as the test for whether the layer made the array. It compares the address without
// reading through it, so it can be asked about an unknown pointer. An empty array is found with 0
// bytes, so callers must go by the return value, not the size.
bool recordedSize(const SAFEARRAY* array, std::uint64_t* bytes)
{
    ArrayRecords& all = records();
    QMutexLocker lock(&all.mutex);
    const auto found = all.dataBytes.constFind(array);
    if (found == all.dataBytes.cend())
        return false;
    *bytes = *found;
    return true;
}

// Bytes per element; 0 marks a type that arrays cannot hold, and createArray refuses it.
ULONG elementSize(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
        return 8;
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return sizeof(void*);
    case VT_VARIANT:
        return sizeof(VARIANT);
    default:
        return 0;
    }
}

// Elements the bounds describe, or false when the count does not fit 2 GiB of data.
bool elementCount(const std::vector<SAFEARRAYBOUND>& bounds, ULONG size, std::uint64_t* count)
{
    std::uint64_t total = 1;
    for (const SAFEARRAYBOUND& bound : bounds) {
        // The product cannot wrap: total times size was within 31 bits after the previous round
        // and cElements has 32, so the result stays below 64 bits. Bounds of 3 and 4 elements of 4
        // bytes give totals 3 and 12, which is 48 bytes. An empty dimension brings the total to 0.
        total *= bound.cElements;
        if (total * size > maxDataBytes)
            return false;
    }
    *count = total;
    return true;
}

// Position of the element at indices, or false when an index is outside its bound.
bool elementOffset(const SAFEARRAY* array, const LONG* indices, std::uint64_t* offset)
{
    // The first dimension varies fastest. Take 4-byte elements with 3 from index 1 in the first
    // dimension and 4 from index 0 in the second: indices 2 and 3 give steps 1 and 3, position 1 +
    // 3 * 3 = 10, and offset 40.
    std::uint64_t position = 0;
    std::uint64_t stride = 1;
    for (std::size_t dimension = 0; dimension < array->rgsabound.size(); ++dimension) {
        const SAFEARRAYBOUND& bound = array->rgsabound[dimension];
        // Computed in 64 bits because the difference of two LONG values may not fit a LONG, as
        // with index 2147483647 and lower bound -1.
        const std::int64_t step = std::int64_t(indices[dimension]) - bound.lLbound;
        if (step < 0 || step >= std::int64_t(bound.cElements))
            return false;
        position += std::uint64_t(step) * stride;
        stride *= bound.cElements;
    }
    *offset = position * array->cbElements;
    return true;
}

void releaseElement(VARTYPE vt, void* slot)
{
    switch (vt) {
    case VT_BSTR:
        SysFreeString(*static_cast<BSTR*>(slot));
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (auto* object = *static_cast<IUnknown**>(slot))
            object->Release();
        break;
    case VT_VARIANT:
        VariantClear(static_cast<VARIANT*>(slot));
        break;
    default:
        break;
    }
    // A cleared slot reads as an empty element, so it can be filled by copyElement or released
    // again without freeing anything twice.
    std::memset(slot, 0, elementSize(vt));
}

// Copies an element from one slot to another, empty one: strings are
// duplicated, variants copied, interfaces referenced, other values copied as bytes.
HRESULT copyElement(VARTYPE vt, const void* from, void* to)
{
    switch (vt) {
    case VT_BSTR: {
        const BSTR text = *static_cast<const BSTR*>(from);
        BSTR copy = text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr;
        if (text && !copy)
            return E_OUTOFMEMORY;
        *static_cast<BSTR*>(to) = copy;
        return S_OK;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        // Both interface kinds are stored as the base interface.
        IUnknown* object = *static_cast<IUnknown* const*>(from);
        if (object)
            object->AddRef();
        *static_cast<IUnknown**>(to) = object;
        return S_OK;
    }
    case VT_VARIANT:
        return VariantCopy(static_cast<VARIANT*>(to), static_cast<const VARIANT*>(from));
    default:
        std::memcpy(to, from, elementSize(vt));
        return S_OK;
    }
}

// Stores a copy of an element handed over as the value itself (strings and
// interfaces) or by pointer (everything else) in an empty slot.
HRESULT copyElementIn(VARTYPE vt, void* slot, const void* value)
{
    // The argument is the string pointer itself, while copyElement expects the address of a slot,
    // so a local variable stands in as that slot.
    if (vt == VT_BSTR) {
        const BSTR text = static_cast<BSTR>(const_cast<void*>(value));
        return copyElement(vt, &text, slot);
    }
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
        // A cast from void adjusts nothing, so the argument must already point at the interface
        // and not at an object that implements several.
        IUnknown* const object = static_cast<IUnknown*>(const_cast<void*>(value));
        return copyElement(vt, &object, slot);
    }
    return copyElement(vt, value, slot);
}

// The bound record of a dimension (1 for the first), or what answers for its absence.
HRESULT findBound(const SAFEARRAY* array, UINT dimension, const LONG* out, const SAFEARRAYBOUND** bound)
{
    // The output pointer is only tested here, which gives both bound queries the same errors; they
    // write it themselves.
    if (!array || !out)
        return E_INVALIDARG;
    if (dimension < 1 || dimension > array->rgsabound.size())
        return DISP_E_BADINDEX;
    *bound = &array->rgsabound[dimension - 1];
    return S_OK;
}

SAFEARRAY* createArray(VARTYPE vt, std::vector<SAFEARRAYBOUND> bounds)
{
    const ULONG size = elementSize(vt);
    std::uint64_t count = 0;
    // The size test must come first, since with size 0 the limit in elementCount would never be
    // reached.
    if (size == 0 || bounds.empty() || !elementCount(bounds, size, &count))
        return nullptr;
    void* data = nullptr;
    // An array without elements is valid and has a null data pointer.
    if (count > 0) {
        data = std::calloc(count, size);  // zero bytes are empty variants, null strings and pointers
        if (!data)
            return nullptr;
    }
    auto* array = new SAFEARRAY{vt, size, 0, data, std::move(bounds)};
    {
        ArrayRecords& all = records();
        QMutexLocker lock(&all.mutex);
        // Recorded before the array is returned, so that the other calls recognise it from the
        // start.
        all.dataBytes.insert(array, count * size);
    }
    adjustLiveCount(LiveKind::SafeArray, +1);
    return array;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dimensionCount, const SAFEARRAYBOUND* bounds)
{
    if (!bounds)
        return nullptr;
    // A dimension count of 0 makes an empty list of bounds, which createArray refuses.
    return createArray(vt, std::vector<SAFEARRAYBOUND>(bounds, bounds + dimensionCount));
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count)
{
    return createArray(vt, {SAFEARRAYBOUND{count, lowerBound}});
}

HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array)
        return S_OK;
    std::uint64_t bytes = 0;
    // Checked before a field is read, so an unrecorded pointer is refused without being followed.
    if (!recordedSize(array, &bytes))
        return E_INVALIDARG;
    if (array->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    auto* data = static_cast<std::byte*>(array->pvData);
    // Goes by the recorded size, so elements are released even if the bounds were narrowed since.
    // For 12 elements of 4 bytes the offsets run from 0 to 44.
    for (std::uint64_t offset = 0; offset < bytes; offset += array->cbElements)
        releaseElement(array->vt, data + offset);
    std::free(array->pvData);
    {
        ArrayRecords& all = records();
        QMutexLocker lock(&all.mutex);
        // The record must go before the memory does. After the delete another thread could create
        // an array at the same address, and this would remove its record.
        all.dataBytes.remove(array);
    }
    delete array;
    adjustLiveCount(LiveKind::SafeArray, -1);
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy)
{
    if (!copy)
        return E_POINTER;
    *copy = nullptr;
    if (!array)
        return S_OK;
    void* source = nullptr;
    // Checks the source as well as locking it, so its type and bounds can be relied on below.
    HRESULT result = SafeArrayAccessData(array, &source);
    if (FAILED(result))
        return result;
    SAFEARRAY* made = createArray(array->vt, array->rgsabound);
    if (!made) {
        SafeArrayUnaccessData(array);
        return E_OUTOFMEMORY;
    }
    std::uint64_t bytes = 0;
    recordedSize(made, &bytes);
    const auto* from = static_cast<const std::byte*>(source);
    auto* to = static_cast<std::byte*>(made->pvData);
    // The new array's size fits both blocks, because SafeArrayAccessData has confirmed that the
    // same bounds lie within the source.
    for (std::uint64_t offset = 0; offset < bytes && SUCCEEDED(result); offset += made->cbElements)
        result = copyElement(made->vt, from + offset, to + offset);
    SafeArrayUnaccessData(array);
    if (FAILED(result)) {
        // Slots not yet reached are still zero, so this frees just the elements that were copied.
        SafeArrayDestroy(made);
        return result;
    }
    *copy = made;
    return S_OK;
}

UINT SafeArrayGetDim(const SAFEARRAY* array)
{
    return array ? static_cast<UINT>(array->rgsabound.size()) : 0;
}

UINT SafeArrayGetElemsize(const SAFEARRAY* array)
{
    return array ? array->cbElements : 0;
}

HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt)
{
    if (!array || !vt)
        return E_INVALIDARG;
    *vt = array->vt;
    return S_OK;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, UINT dimension, LONG* bound)
{
    const SAFEARRAYBOUND* range = nullptr;
    const HRESULT found = findBound(array, dimension, bound, &range);
    if (SUCCEEDED(found))
        *bound = range->lLbound;
    return found;
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* array, UINT dimension, LONG* bound)
{
    const SAFEARRAYBOUND* range = nullptr;
    const HRESULT found = findBound(array, dimension, bound, &range);
    if (FAILED(found))
        return found;
    // Lower bound 5 with 3 elements gives 7. An empty dimension gives one less than its lower
    // bound, so 0 with no elements gives -1.
    const std::int64_t upper = std::int64_t(range->lLbound) + range->cElements - 1;
    if (upper > std::numeric_limits<LONG>::max())
        return DISP_E_OVERFLOW;
    *bound = static_cast<LONG>(upper);
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array)
{
    std::uint64_t bytes = 0;
    if (!array || !recordedSize(array, &bytes))
        return E_INVALIDARG;
    // Locks nest: SafeArrayDestroy refuses the array until each one has been matched by an unlock.
    ++array->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array)
{
    std::uint64_t bytes = 0;
    if (!array || !recordedSize(array, &bytes))
        return E_INVALIDARG;
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data)
{
    if (!data)
        return E_INVALIDARG;
    *data = nullptr;
    std::uint64_t bytes = 0;
    if (!array || !recordedSize(array, &bytes))
        return E_INVALIDARG;
    std::uint64_t count = 0;
    // The element size must match the type, or offsets would use the wrong stride. The bounds may
    // describe less than the block but not more: with 48 recorded bytes, 10 elements of 4 bytes
    // pass and 13, needing 52, do not.
    if (array->cbElements != elementSize(array->vt) || !elementCount(array->rgsabound, array->cbElements, &count) ||
        count * array->cbElements > bytes)
        return E_INVALIDARG;
    // Locked only after the checks, so a failed call leaves nothing to unlock. The data pointer
    // lent for an empty array is null.
    ++array->cLocks;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array)
{
    return SafeArrayUnlock(array);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* element)
{
    if (!indices)
        return E_INVALIDARG;
    void* data = nullptr;
    HRESULT result = SafeArrayAccessData(array, &data);
    if (FAILED(result))
        return result;
    std::uint64_t offset = 0;
    if (!elementOffset(array, indices, &offset)) {
        result = DISP_E_BADINDEX;
    } else if (!element && array->vt != VT_BSTR && array->vt != VT_DISPATCH && array->vt != VT_UNKNOWN) {
        // Null is a value that string and interface slots can hold; for the other types there
        // would be nothing to read from.
        result = E_INVALIDARG;
    } else {
        void* slot = static_cast<std::byte*>(data) + offset;
        // copyElement overwrites the slot without freeing its content, so the old element has to
        // go first. If duplicating a string then fails, the slot stays null.
        releaseElement(array->vt, slot);
        result = copyElementIn(array->vt, slot, element);
    }
    // Reached on failure too, since the lock taken above would otherwise keep the array from being
    // destroyed.
    SafeArrayUnaccessData(array);
    return result;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indices, void* element)
{
    if (!indices || !element)
        return E_INVALIDARG;
    void* data = nullptr;
    HRESULT result = SafeArrayAccessData(array, &data);
    if (FAILED(result))
        return result;
    std::uint64_t offset = 0;
    // Strings and interfaces overwrite the caller's variable without releasing it, so it should
    // not own anything on entry.
    if (!elementOffset(array, indices, &offset))
        result = DISP_E_BADINDEX;
    else
        result = copyElement(array->vt, static_cast<const std::byte*>(data) + offset, element);
    SafeArrayUnaccessData(array);
    return result;
}
