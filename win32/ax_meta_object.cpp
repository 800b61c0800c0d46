/*
 * Builds a QMetaObject at run time by writing the integer, string and meta type tables that moc
 * would otherwise generate. The constructor moves signals in front of slots, layOut() fills
 * strings_, data_ and metaTypes_ and points the base class's d at them, and attachEnumerations()
 * then looks enumerations up through the finished tables. A method has the same position in
 * description_ as in the tables, which lets methodDescription() turn a Qt index back into a
 * description. The vectors behind d must not change once construction ends, as Qt reads them
 * through raw pointers.
 */
#include "win32/ax_meta_object.h"

#include "win32/com_type_names.h"
#include "win32/live_counts.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace {

// Layout of Qt 6.4's meta-object tables (output revision 10).
constexpr uint tableRevision = 10;
// Sizes in uints of the header and of one row of each table. layOut() computes the start offsets
// from them, so each must equal the number of values pushed per row, or the later tables no longer
// sit where the header says.
constexpr int headerSize = 14;
constexpr int classInfoSize = 2;
constexpr int methodSize = 6;
constexpr int propertySize = 5;
constexpr int enumSize = 5;
constexpr uint methodPublic = 0x02;
constexpr uint methodSignal = 0x04;
constexpr uint methodSlot = 0x08;
constexpr uint unresolvedType = 0x80000000u;
constexpr uint noNotifySignal = uint(-1);

// The strings of the tables, each stored once: their index in order of first use.
class StringTable {
public:
    // layOut() adds the class name first, so that it gets index 0, the value the header holds for
    // it.
    uint add(const QByteArray& text)
    {
        const auto found = index_.constFind(text);
        if (found != index_.cend())
            return *found;
        const uint position = uint(texts_.size());
        texts_.append(text);
        index_.insert(text, position);
        return position;
    }

    // Offset and size of each string, then the NUL-terminated characters; the
    // offsets count bytes from the start of the block.
    std::vector<uint> block() const
    {
        // For the texts "A" and "bc" the offset and size pairs take 16 bytes and the characters 2
        // + 3, so 21 bytes round up to 6 uints. The offsets are 16 and 18, the sizes 1 and 2. The
        // block starts zeroed, so the NULs need no write.
        const std::size_t headerBytes = std::size_t(texts_.size()) * 2 * sizeof(uint);
        std::size_t characterBytes = 0;
        for (const QByteArray& text : texts_)
            characterBytes += std::size_t(text.size()) + 1;
        std::vector<uint> block((headerBytes + characterBytes + sizeof(uint) - 1) / sizeof(uint), 0);
        auto* bytes = reinterpret_cast<char*>(block.data());
        std::size_t offset = headerBytes;
        for (qsizetype index = 0; index < texts_.size(); ++index) {
            block[std::size_t(index) * 2] = uint(offset);
            block[std::size_t(index) * 2 + 1] = uint(texts_[index].size());
            std::memcpy(bytes + offset, texts_[index].constData(), std::size_t(texts_[index].size()));
            offset += std::size_t(texts_[index].size()) + 1;
        }
        return block;
    }

private:
    QList<QByteArray> texts_;
    QHash<QByteArray, uint> index_;
};

QByteArray normalised(const QByteArray& typeName)
{
    return QMetaObject::normalizedType(qtTypeName(typeName).constData());
}

// normalizedType() drops "const" and "&" from a const reference, so only the "&" of a non-const
// one, as in "double&", is left to remove.
QByteArray valueTypeName(const QByteArray& typeName)
{
    QByteArray name = normalised(typeName);
    if (name.endsWith('&'))
        name.chop(1);
    return name;
}

bool namesEnumeration(const QByteArray& typeName, const QList<AxEnum>& enums)
{
    const QByteArray name = valueTypeName(typeName);
    return std::any_of(enums.cbegin(), enums.cend(), [&](const AxEnum& candidate) { return candidate.name == name; });
}

// A type as the tables name it: the number of a built-in type, else its name.
uint typeInfo(const QByteArray& typeName, StringTable& strings)
{
    // Ids from QMetaType::User up depend on the order of registration, so those types go by name:
    // string index 5 gives 0x80000005. A non-const reference keeps its "&" here and goes by name
    // as well.
    const QByteArray name = normalised(typeName);
    const QMetaType type = QMetaType::fromName(name);
    if (type.isValid() && type.id() < QMetaType::User)
        return uint(type.id());
    return unresolvedType | strings.add(name);
}

// The value type of a type name; an enumeration's values are ints.
const QtPrivate::QMetaTypeInterface* interfaceOf(const QByteArray& typeName, const QList<AxEnum>& enums)
{
    if (namesEnumeration(typeName, enums))
        return QMetaType::fromType<int>().iface();
    return QMetaType::fromName(valueTypeName(typeName)).iface();
}

}  // namespace

AxMethod describeMethod(const QByteArray& name, const QByteArray& returnType,
                        const QList<std::pair<QByteArray, QByteArray>>& typesAndNames, bool isSignal)
{
    // describeParameter() yields "in" or "in and out", so the return value's direction is set to
    // "out" afterwards.
    AxMethod method;
    method.name = name;
    method.returnValue = describeParameter("return", returnType);
    method.returnValue.direction = ParameterOut;
    for (const auto& [type, parameterName] : typesAndNames)
        method.parameters.append(describeParameter(parameterName, type));
    method.isSignal = isSignal;
    return method;
}

void addBuiltInMembers(AxClassDescription& description)
{
    const QList<AxMethod> builtIns{
        describeMethod("signal", "void", {{"const QString&", "name"}, {"int", "argc"}, {"void*", "argv"}}, true),
        describeMethod("propertyChanged", "void", {{"const QString&", "name"}}, true),
        describeMethod("exception", "void",
                       {{"int", "code"},
                        {"const QString&", "source"},
                        {"const QString&", "description"},
                        {"const QString&", "help"}},
                       true),
    };
    // The built-in signals take positions 0 to 2, so the description's own signals start at 3. No
    // notifySignal is adjusted here; a property's value has to count these three already.
    description.methods = builtIns + description.methods;
    AxProperty control{"control", "QString", PropertyReadable | PropertyWritable | PropertyStdCppSet |
                                                 PropertyDesignable | PropertyScriptable | PropertyStored};
    description.properties.prepend(control);
}

AxMetaObject::AxMetaObject(AxClassDescription description) : description_(std::move(description)), counted_(true)
{
    adjustLiveCount(LiveKind::MetaObject, +1);
    // Must come before layOut(), which looks meta types up by name and stores null for a name it
    // can't find.
    registerComMetaTypes();
    // Qt numbers signals from the start of the method table, so they have to come first. The
    // partition is stable to keep the order within signals and within slots, on which notifySignal
    // positions rest.
    std::stable_partition(description_.methods.begin(), description_.methods.end(),
                          [](const AxMethod& method) { return method.isSignal; });
    layOut();
    attachEnumerations();
}

AxMetaObject::AxMetaObject(AxClassDescription description, ProcessLifetime) : AxMetaObject(std::move(description))
{
    // The delegated constructor has already counted this object; take that back, and clear
    // counted_ so that the destructor doesn't subtract a second time.
    adjustLiveCount(LiveKind::MetaObject, -1);
    counted_ = false;
}

AxMetaObject::~AxMetaObject()
{
    if (counted_)
        adjustLiveCount(LiveKind::MetaObject, -1);
}

const AxMethod* AxMetaObject::methodDescription(int index) const
{
    // methodOffset() is the number of inherited methods, so a parent's method gives a negative
    // local index. The pointer returned is into description_ and lives as long as this object.
    const int local = index - methodOffset();
    if (local < 0 || local >= description_.methods.size())
        return nullptr;
    return &description_.methods[local];
}

const AxProperty* AxMetaObject::propertyDescription(const QByteArray& name) const
{
    for (const AxProperty& property : description_.properties) {
        if (property.name == name)
            return &property;
    }
    return nullptr;
}

void AxMetaObject::layOut()
{
    StringTable strings;
    strings.add(description_.className);
    const auto& classInfo = description_.classInfo;
    const auto& methods = description_.methods;
    const auto& properties = description_.properties;
    const auto& enums = description_.enums;

    const auto signalCount = uint(std::count_if(methods.cbegin(), methods.cend(), [](const AxMethod& method) {
        return method.isSignal;
    }));
    const uint classInfoStart = headerSize;
    const uint methodStart = classInfoStart + uint(classInfo.size()) * classInfoSize;
    uint parameterStart = methodStart + uint(methods.size()) * methodSize;
    // A method's parameter block holds its return type, then n types, then n names: 1 + 2n uints.
    // With one class info and two methods of one and no parameters, methods start at 16,
    // parameters at 28 and properties at 28 + 3 + 1 = 32.
    uint parameterBlocks = 0;
    for (const AxMethod& method : methods)
        parameterBlocks += 1 + 2 * uint(method.parameters.size());
    const uint propertyStart = parameterStart + parameterBlocks;
    const uint enumStart = propertyStart + uint(properties.size()) * propertySize;
    uint enumDataStart = enumStart + uint(enums.size()) * enumSize;

    data_ = {tableRevision,
             0,
             uint(classInfo.size()),
             classInfo.isEmpty() ? 0 : classInfoStart,
             uint(methods.size()),
             methods.isEmpty() ? 0 : methodStart,
             uint(properties.size()),
             properties.isEmpty() ? 0 : propertyStart,
             uint(enums.size()),
             enums.isEmpty() ? 0 : enumStart,
             0,
             0,
             0,
             signalCount};
    for (const auto& [key, value] : classInfo) {
        data_.push_back(strings.add(key));
        data_.push_back(strings.add(value));
    }

    // Meta types: one per property, one for the class itself (none: it has no
    // C++ type), then each method's return type and parameter types.
    for (const AxProperty& property : properties)
        metaTypes_.push_back(interfaceOf(property.typeName, enums));
    metaTypes_.push_back(nullptr);

    // Collected apart while the method rows are written, because the rows must be contiguous and
    // the parameter blocks come after the last of them.
    std::vector<uint> parameterData;
    const uint emptyTag = strings.add(QByteArray(""));
    for (const AxMethod& method : methods) {
        // The last value is the index in metaTypes_ of the method's return type, read before that
        // type is pushed below. With two properties, entry 2 is the class's null and the first
        // method starts at 3.
        data_.insert(data_.end(), {strings.add(method.name), uint(method.parameters.size()), parameterStart,
                                   emptyTag, methodPublic | (method.isSignal ? methodSignal : methodSlot),
                                   uint(metaTypes_.size())});
        parameterData.push_back(typeInfo(method.returnValue.typeName, strings));
        metaTypes_.push_back(interfaceOf(method.returnValue.typeName, enums));
        for (const CallParameter& parameter : method.parameters) {
            parameterData.push_back(typeInfo(parameter.typeName, strings));
            metaTypes_.push_back(interfaceOf(parameter.typeName, enums));
        }
        for (const CallParameter& parameter : method.parameters)
            parameterData.push_back(strings.add(parameter.name));
        parameterStart += 1 + 2 * uint(method.parameters.size());
    }
    data_.insert(data_.end(), parameterData.cbegin(), parameterData.cend());

    // For a property of an enumeration type this row keeps the enumeration's name, while its entry
    // in metaTypes_ is int.
    for (const AxProperty& property : properties) {
        data_.insert(data_.end(), {strings.add(property.name), typeInfo(property.typeName, strings), property.flags,
                                   property.notifySignal < 0 ? noNotifySignal : uint(property.notifySignal), 0});
    }
    // The name appears twice because Qt keeps an enumeration's name and its alias apart.
    // enumDataStart moves on by two uints per item, matching the key and value pairs written by
    // the next loop.
    for (const AxEnum& enumeration : enums) {
        const uint name = strings.add(enumeration.name);
        data_.insert(data_.end(), {name, name, 0, uint(enumeration.items.size()), enumDataStart});
        enumDataStart += 2 * uint(enumeration.items.size());
    }
    for (const AxEnum& enumeration : enums) {
        for (const auto& [key, value] : enumeration.items)
            data_.insert(data_.end(), {strings.add(key), uint(value)});
    }
    data_.push_back(0);  // end of data

    // Taken only after the last add(), since the block is a snapshot. The pointers below lead into
    // this object's own vectors, which is why it can't be copied.
    strings_ = strings.block();
    d.superdata = description_.parent;
    d.stringdata = strings_.data();
    d.data = data_.data();
    d.static_metacall = nullptr;
    d.relatedMetaObjects = nullptr;
    d.metaTypes = metaTypes_.data();
    d.extradata = nullptr;
}

// Parameters of an enumeration's type read item names through it.
void AxMetaObject::attachEnumerations()
{
    // Runs after layOut() because enumerator() reads the finished tables. An enumeration's name is
    // no registered type, so the parameter's type is set to int here, which makes storage for it
    // possible in a CallFrame. The QMetaEnum refers to this meta object and must not be used after
    // it is gone.
    for (AxMethod& method : description_.methods) {
        for (CallParameter& parameter : method.parameters) {
            if (!namesEnumeration(parameter.typeName, description_.enums))
                continue;
            parameter.type = QMetaType::fromType<int>();
            parameter.enumeration = enumerator(indexOfEnumerator(valueTypeName(parameter.typeName).constData()));
        }
    }
}
