/*
 * Turns a control's type information into a meta object with enumerations, properties, slots and
 * signals. One builder serves one build: it finds the class, dispatch and library descriptions,
 * then either reuses a cached meta object or reads enumerations, members and events, in that
 * order, into tables that makeMetaObject lays out. The tables refer to each other by name,
 * prototype and position, so the order of insertion becomes part of the result. Along the way
 * event sinks are created on the client and told which member ids stand for which signals; a
 * cached result has those maps replayed onto new sinks.
 */
#include "win32/type_info_meta_builder.h"

#include "win32/ax_client_base.h"
#include "win32/ax_client_base_data.h"
#include "win32/ax_event_sink.h"
#include "win32/ax_meta_object.h"
#include "win32/bstr.h"
#include "win32/emulated_registry.h"
#include "win32/meta_object_cache.h"
#include "win32/type_info_names.h"
#include "win32/type_info_records.h"
#include "win32/value_conversions.h"
#include "win32/variant.h"

#include <QHash>
#include <QSet>

#include <array>

namespace {

// Class-information entries "Interface %1" and "Event Interface %1" given so
// far; only changed under the cache lock.
int interfaceEntries = 0;
int eventInterfaceEntries = 0;

// Bounds on what a control's type information can make the builder walk.
constexpr int maxInterfaceChain = 64;
// Both limits end a walk quietly: what was collected up to then is kept, and the build goes on.
constexpr int maxConnectionPoints = 256;

// makeMetaObject adds this to a change signal's position among the collected signals to get its
// notify index, so it must match the number of signals that addBuiltInMembers puts ahead of them.
constexpr int builtInSignalCount = 3;  // signal, propertyChanged, exception

// Entries by key in the order they were first inserted.
template <class Value>
class OrderedTable {
public:
    bool contains(const QByteArray& key) const { return index_.contains(key); }
    // The pointer reaches into entries_ and holds only until the next insert, which may move the
    // list's storage.
    Value* find(const QByteArray& key)
    {
        const auto found = index_.constFind(key);
        return found == index_.cend() ? nullptr : &entries_[*found].second;
    }
    // Gives -1 for an absent key, which makeMetaObject relies on for properties that have no
    // change signal.
    qsizetype position(const QByteArray& key) const { return index_.value(key, -1); }
    // Inserts a new key; an existing key keeps its value.
    Value& insert(const QByteArray& key, Value value)
    {
        if (Value* existing = find(key))
            return *existing;
        // The size is read before the append, so it is the position the new entry is about to
        // take. Entries are not removed or reordered, so a position once given stays right.
        index_.insert(key, entries_.size());
        entries_.append({key, std::move(value)});
        return entries_.back().second;
    }
    const QList<std::pair<QByteArray, Value>>& entries() const { return entries_; }

private:
    QList<std::pair<QByteArray, Value>> entries_;
    QHash<QByteArray, qsizetype> index_;
};

// The members of IUnknown and IDispatch, as a dispatch interface lists them.
struct InheritedMember {
    const char* name;
    // Counts the member's own name and its parameters' names, so QueryInterface with two
    // parameters has 3.
    qsizetype names;
};
constexpr std::array<InheritedMember, 7> inheritedMembers{{
    {"QueryInterface", 3},
    {"AddRef", 1},
    {"Release", 1},
    {"Invoke", 9},
    {"GetIDsOfNames", 6},
    {"GetTypeInfoCount", 2},
    {"GetTypeInfo", 4},
}};

// Name and name count must both match, so a control's own Invoke with, say, two names is still
// collected. The list must not be empty, as the first name is read without a check.
bool isInheritedMember(const QByteArrayList& names)
{
    return std::any_of(inheritedMembers.cbegin(), inheritedMembers.cend(), [&](const InheritedMember& member) {
        return names.first() == member.name && names.size() == member.names;
    });
}

// An entry that exists but is empty counts as absent and gives the fallback too.
QString registryText(const QString& path, const QString& fallback)
{
    const QString text = EmulatedRegistry::value(path);
    return text.isEmpty() ? fallback : text;
}

// QUuid writes the braces but lower-case digits; registry paths, class information and cache keys
// here use the upper-case form.
QString upperBraced(const QUuid& id)
{
    return id.toString().toUpper();
}

QByteArray documentationNameAt(ITypeLib* library, UINT index)
{
    BSTR name = nullptr;
    if (FAILED(library->GetDocumentation(INT(index), &name, nullptr, nullptr, nullptr)))
        return {};
    // The conversion copies the text, so the string, which belongs to the caller, can be freed
    // right after it. Characters outside Latin-1 do not survive.
    const QByteArray text = BSTRToQString(name).toLatin1();
    SysFreeString(name);
    return text;
}

// The integer value of an enumeration's constant.
bool integerConstant(const VARIANT* constant, int* value)
{
    VARIANT view;
    if (!constant || !dereferenceVariant(*constant, &view))
        return false;
    // Unsigned 32-bit values keep their bits, so 0xFFFFFFFF becomes -1. A type without a case,
    // such as a string or a 64-bit integer, answers false and collectEnums leaves that constant
    // out.
    switch (view.vt) {
    case VT_I1: *value = view.cVal; return true;
    case VT_UI1: *value = view.bVal; return true;
    case VT_I2: *value = view.iVal; return true;
    case VT_UI2: *value = view.uiVal; return true;
    case VT_I4: *value = view.lVal; return true;
    case VT_UI4: *value = int(view.ulVal); return true;
    case VT_INT: *value = view.intVal; return true;
    case VT_UINT: *value = int(view.uintVal); return true;
    default: return false;
    }
}

// How a parameter is written in a prototype.
QByteArray spelledParameter(const QByteArray& type, USHORT flags)
{
    // An out parameter must be writable by the callee, so the six characters of "const " are cut:
    // "const QString&" becomes "QString&". Any other spelling goes through constRefTypeName.
    if ((flags & PARAMFLAG_FOUT) && type.startsWith("const "))
        return type.mid(6);
    return constRefTypeName(type);
}

// Declared flags decide when there are any. Without them the spelling does: "int&" counts as in
// and out, while "int" and "const QString&" are in only.
int directionOf(const QByteArray& type, USHORT flags)
{
    int direction = 0;
    if (flags & PARAMFLAG_FIN)
        direction |= ParameterIn;
    if (flags & PARAMFLAG_FOUT)
        direction |= ParameterOut;
    if (direction == 0) {
        direction = ParameterIn;
        if (type.endsWith('&') && !type.startsWith("const"))
            direction |= ParameterOut;
    }
    return direction;
}

QByteArray capitalised(const QByteArray& name)
{
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

// Follows the case of the property's first letter: "text" gives "setText", "Text" gives "SetText".
// The cast to uchar keeps a byte above 0x7F from turning into a negative character value.
QByteArray setterName(const QByteArray& property)
{
    if (!property.isEmpty() && QChar::isUpper(uchar(property.front())))
        return "Set" + property;
    return "set" + capitalised(property);
}

// One parameter of a function or event as its type information declares it.
struct DeclaredParameter {
    QByteArray name;
    // The name as typeNameFor gives it; the const and reference spelling is only settled later, in
    // spelledParameter.
    QByteArray type;
    USHORT flags = 0;
    bool optional = false;
};

// A function read from its type information: its member name, result and parameters.
struct DeclaredFunction {
    QByteArray name;
    QByteArray returnType;  // empty for none
    QList<DeclaredParameter> parameters;
};

// Holds the state of a single build. Each collect step fills members that later steps read, so the
// object is meant for one call of build and is not reset afterwards.
class TypeInfoMetaBuilder {
public:
    TypeInfoMetaBuilder(AxClientBase& client) : client_(client), d_(client.clientData()) {}

    AxMetaObject* build(const QMetaObject* parent);

private:
    void collectClassInfo();
    void loadLibraryFromRegistry();
    AxMetaObject* takeCachedMetaObject();
    void collectEnums();
    void collectMembers();
    ComPtr<ITypeInfo> collectInterface(ITypeInfo* info, QSet<QUuid>& visited);
    void collectFunctions(ITypeInfo* info, UINT count);
    void collectVariables(ITypeInfo* info, UINT count);
    void collectEvents();
    void collectEventInterface(IConnectionPoint* point, const QUuid& connection, ITypeInfo* info);
    AxMetaObject* makeMetaObject(const QMetaObject* parent);

    DeclaredFunction declareFunction(ITypeInfo* info, const FunctionRecord& function,
                                     const QByteArrayList& names) const;
    void addSlots(const DeclaredFunction& function);
    AxProperty* addProperty(const QByteArray& name, const QByteArray& type, WORD memberFlags, DISPID member,
                            bool isVariable);
    void addSetter(const AxProperty& property, const QByteArray& parameterName, USHORT valueFlags);
    void addChangeSignal(const AxProperty& property, DISPID member);
    CallParameter describeDeclared(const DeclaredParameter& parameter) const;
    void addClassInfo(const QByteArray& name, const QString& text);
    QString cacheKeyFor(const QString& classId) const;
    AxEventSink* sinkFor(const QUuid& connection);

    AxClientBase& client_;
    AxClientBaseData& d_;
    // Either the control's own dispatch description or the one the library holds under the
    // control's class id; in the latter case it may describe a class rather than an interface.
    ComPtr<ITypeInfo> dispatchInfo_;
    ComPtr<ITypeLib> library_;
    // Empty when the result is not to be cached, or when no class or interface id could be read.
    QString cacheKey_;

    QList<std::pair<QByteArray, AxMethod>> slots_;  // a member met twice gives two entries
    // Holds every prototype in slots_. Only addSetter consults it, to leave out a setter that
    // already exists; addSlots records its prototypes without checking.
    QSet<QByteArray> slotPrototypes_;
    // A signal's position here becomes part of the notify index of its property, so entries must
    // keep their order.
    OrderedTable<AxMethod> signals_;
    OrderedTable<AxProperty> properties_;
    QHash<QByteArray, QByteArray> changeSignalOf_;  // property name → change-signal prototype
    OrderedTable<QByteArray> classInfo_;
    QList<AxEnum> enums_;
    // The names of enums_ for quick lookup. typeNameFor and describeParameterType take it to
    // recognise enumeration types, so it has to be filled before any member is read.
    EnumNames enumNames_;
    QSet<QUuid> handledEventInterfaces_;
};

// The order matters. Class information supplies the library, the dispatch description and the
// cache key; enumerations must be known before member types are named; members come before events
// because bindable properties create the notification sink that collectEvents connects. On a cache
// hit nothing is enumerated and parent is not used.
AxMetaObject* TypeInfoMetaBuilder::build(const QMetaObject* parent)
{
    // The reference is detached from the smart pointer and kept in the client's data, so it
    // outlives this builder.
    if (!d_.disp)
        d_.disp = queryFace<IDispatch>(d_.ptr, IID_IDispatch).detach();
    collectClassInfo();
    if (d_.cacheAllowed) {
        if (AxMetaObject* cached = takeCachedMetaObject())
            return cached;
    }
    collectEnums();
    collectMembers();
    collectEvents();
    return makeMetaObject(parent);
}

// Looks for each description in turn of preference and falls back when one is absent. The control
// may fail any of these calls: results are judged by whether the pointer was filled, and a build
// without any description still ends in a meta object with the built-in members.
void TypeInfoMetaBuilder::collectClassInfo()
{
    QString classId;
    if (auto provider = queryFace<IProvideClassInfo>(d_.ptr, IID_IProvideClassInfo)) {
        ComPtr<ITypeInfo> classInfo;
        if (SUCCEEDED(provider->GetClassInfo(classInfo.put())) && classInfo) {
            const TypeAttributes attributes(classInfo.get());
            if (attributes) {
                classId = upperBraced(attributes->guid);
                if (d_.classInfoEnabled && !classInfo_.contains("CoClass")) {
                    addClassInfo("CoClass",
                                 registryText(QStringLiteral("/Classes/CLSID/") + classId + QStringLiteral("/Default"),
                                              classId));
                    addClassInfo("Version", QStringLiteral("%1.%2")
                                                .arg(attributes->wMajorVerNum)
                                                .arg(attributes->wMinorVerNum));
                }
            }
        }
    }
    if (d_.cacheAllowed && !classId.isEmpty())
        cacheKey_ = cacheKeyFor(classId);

    if (d_.disp && !dispatchInfo_) {
        d_.disp->GetTypeInfo(0, LOCALE_SYSTEM_DEFAULT, dispatchInfo_.put());
        UINT index = 0;
        if (dispatchInfo_ && !library_)
            dispatchInfo_->GetContainingTypeLib(library_.put(), &index);
    }
    if (!library_)
        loadLibraryFromRegistry();
    // The library is asked for the control's class id, so the answer can be a class description.
    // collectInterface copes with that by taking no members from it and moving on to the first
    // interface it implements.
    if (!dispatchInfo_ && library_)
        library_->GetTypeInfoOfGuid(QUuid(client_.controlString()), dispatchInfo_.put());
    // A control that does not tell its class is cached under the id of its dispatch interface
    // instead.
    if (cacheKey_.isEmpty() && d_.cacheAllowed && dispatchInfo_) {
        const TypeAttributes attributes(dispatchInfo_.get());
        if (attributes)
            cacheKey_ = cacheKeyFor(upperBraced(attributes->guid));
    }
}

// The library registered for the control's class: by its type-library
// identifier and version, else the file of its server.
void TypeInfoMetaBuilder::loadLibraryFromRegistry()
{
    const QString classKey = QStringLiteral("/Classes/CLSID/") + client_.controlString();
    const QString libraryId = EmulatedRegistry::value(classKey + QStringLiteral("/TypeLib/."));
    QString path;
    if (!libraryId.isEmpty()) {
        // The first version with a non-empty path wins, in the order the registry lists them. When
        // a library id is registered but no version has a path, the server's file is not tried and
        // no library is loaded.
        for (const QString& version : EmulatedRegistry::subkeys(QStringLiteral("/Classes/TypeLib/") + libraryId)) {
            path = EmulatedRegistry::value(QStringLiteral("/Classes/Typelib/%1/%2/0/win32/.").arg(libraryId, version));
            if (!path.isEmpty())
                break;
        }
    } else {
        path = EmulatedRegistry::value(classKey + QStringLiteral("/InprocServer32/."));
        if (path.isEmpty())
            path = EmulatedRegistry::value(classKey + QStringLiteral("/LocalServer32/."));
    }
    if (path.isEmpty())
        return;
    if (FAILED(LoadTypeLib(reinterpret_cast<LPCOLESTR>(path.utf16()), library_.put()))) {
        // A server file that holds no library may have one beside it under the same name:
        // "dir/control.ocx" leads to "dir/control.tlb". The second result is not checked, because
        // library_ simply stays empty on failure and its users test for that.
        const QString typeLibraryPath = path.left(path.lastIndexOf(u'.')) + QStringLiteral(".tlb");
        LoadTypeLib(reinterpret_cast<LPCOLESTR>(typeLibraryPath.utf16()), library_.put());
    }
}

// The class, whether events and class information are made, and the class
// that carries the client: a widget's meta object derives from QWidget's.
QString TypeInfoMetaBuilder::cacheKeyFor(const QString& classId) const
{
    // With events on and class information off, the key reads as the class id followed by "$1$0$"
    // and the client's class name. Any further setting that changes the content of a meta object
    // has to join the key, or clients would share one that does not fit them.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(classId)
        .arg(int(d_.eventsEnabled))
        .arg(int(d_.classInfoEnabled))
        .arg(QLatin1String(client_.className()));
}

// The meta object is shared between clients but event sinks are not, so each connection recorded
// by makeMetaObject is made again for this client. The recorded maps tie member ids to signals
// without another reading of the type information.
AxMetaObject* TypeInfoMetaBuilder::takeCachedMetaObject()
{
    if (cacheKey_.isEmpty())
        return nullptr;
    AxMetaObject* cached = MetaObjectCache::find(cacheKey_);
    if (!cached)
        return nullptr;
    d_.sharedMetaObject = true;
    auto container = queryFace<IConnectionPointContainer>(d_.ptr, IID_IConnectionPointContainer);
    // A control without connection points still gets the cached meta object, just without sinks.
    // Likewise, a recorded connection the control does not offer is skipped below.
    if (!container)
        return cached;
    for (const AxSinkMaps& maps : cached->connections()) {
        ComPtr<IConnectionPoint> point;
        if (FAILED(container->FindConnectionPoint(maps.connection, point.put())) || !point)
            continue;
        auto* sink = new AxEventSink(&client_);
        sink->connectTo(point.get(), maps.connection);
        client_.insertEventSink(maps.connection, sink);
        sink->adoptMaps(maps);
    }
    return cached;
}

void TypeInfoMetaBuilder::collectEnums()
{
    if (!library_)
        return;
    const UINT count = library_->GetTypeInfoCount();
    for (UINT index = 0; index < count; ++index) {
        TYPEKIND kind = TKIND_ENUM;
        ComPtr<ITypeInfo> info;
        // The kind is asked first, so the full description is fetched only for enumerations. A
        // failure of any call skips this index alone.
        if (FAILED(library_->GetTypeInfoType(index, &kind)) || kind != TKIND_ENUM ||
            FAILED(library_->GetTypeInfo(index, info.put())) || !info)
            continue;
        AxEnum enumeration{documentationNameAt(library_.get(), index), {}};
        // An unnamed enumeration is numbered by how many were accepted before it: after two, it
        // becomes "enum2". Unnamed constants below are numbered by their position in the
        // description instead, counting skipped ones.
        if (enumeration.name.isEmpty())
            enumeration.name = "enum" + QByteArray::number(enums_.size());
        const TypeAttributes attributes(info.get());
        const UINT variables = attributes ? attributes->cVars : 0;
        for (UINT position = 0; position < variables; ++position) {
            const VariableRecord variable(info.get(), position);
            int value = 0;
            if (!variable || variable->varkind != VAR_CONST || !integerConstant(variable->lpvarValue, &value))
                continue;
            const QByteArrayList names = memberNames(info.get(), variable->memid, 1);
            const QByteArray key = names.isEmpty() || names.first().isEmpty() ? "value" + QByteArray::number(position)
                                                                             : names.first();
            enumeration.items.append({key, value});
        }
        // The first enumeration of a name wins; a later one is dropped with its constants, which
        // keeps enums_ and enumNames_ in step.
        if (enumNames_.contains(enumeration.name))
            continue;
        enumNames_.insert(enumeration.name);
        enums_.append(enumeration);
    }
}

// The members of the dispatch interface and of the interfaces it derives
// from; the walk ends at an interface met before.
void TypeInfoMetaBuilder::collectMembers()
{
    if (!dispatchInfo_)
        return;
    // ComPtr takes over the reference it is constructed with, so one is added here; without it
    // dispatchInfo_ and current would release the same reference.
    dispatchInfo_->AddRef();
    ComPtr<ITypeInfo> current(dispatchInfo_.get());
    QSet<QUuid> visited;
    for (int step = 0; step < maxInterfaceChain && current; ++step)
        current = collectInterface(current.get(), visited);
}

// The members of one interface; answers the interface it derives from, or none.
ComPtr<ITypeInfo> TypeInfoMetaBuilder::collectInterface(ITypeInfo* info, QSet<QUuid>& visited)
{
    // The record must stay alive to the end, since the attributes belong to the description until
    // they are released and are still read after the members are collected.
    const TypeAttributes attributes(info);
    if (!attributes || visited.contains(attributes->guid))
        return {};
    visited.insert(attributes->guid);
    // Other kinds, such as a class, contribute no members, yet the walk below still continues to
    // their first implemented type.
    const bool isInterface = attributes->typekind == TKIND_INTERFACE || attributes->typekind == TKIND_DISPATCH;
    if (isInterface && attributes->guid != IID_IDispatch && attributes->guid != IID_IUnknown) {
        if (d_.classInfoEnabled) {
            const QString id = upperBraced(attributes->guid);
            // The numbering runs on across all controls built in this process, so the first
            // interface of a second control does not start at 1 again.
            addClassInfo("Interface " + QByteArray::number(++interfaceEntries),
                         registryText(QStringLiteral("/Classes/Interface/") + id + QStringLiteral("/Default"), id));
        }
        collectFunctions(info, attributes->cFuncs);
        collectVariables(info, attributes->cVars);
    }
    HREFTYPE reference = 0;
    ComPtr<ITypeInfo> next;
    // Only the first implemented type is followed. A description that refers to itself ends the
    // walk here, longer loops end at the visited set.
    if (attributes->cImplTypes == 0 || FAILED(info->GetRefTypeOfImplType(0, &reference)) ||
        FAILED(info->GetRefTypeInfo(reference, next.put())) || next.get() == info)
        return {};
    return next;
}

void TypeInfoMetaBuilder::collectFunctions(ITypeInfo* info, UINT count)
{
    for (UINT index = 0; index < count; ++index) {
        const FunctionRecord function(info, index);
        if (!function)
            continue;
        const QByteArrayList names = memberNames(info, function->memid);
        // The empty checks must come first, as isInheritedMember reads the first name. A
        // put-by-reference accessor is left out altogether, so it gives neither a slot nor a
        // writable property.
        if (names.isEmpty() || names.first().isEmpty() || isInheritedMember(names) ||
            (function->wFuncFlags & FUNCFLAG_FHIDDEN) || function->invkind == INVOKE_PROPERTYPUTREF)
            continue;
        const DeclaredFunction declared = declareFunction(info, function, names);
        const bool isGet = function->invkind == INVOKE_PROPERTYGET;
        const bool isPut = function->invkind == INVOKE_PROPERTYPUT;
        // An accessor with two or more parameters cannot be a plain property, so it is offered as
        // slots under its own name.
        if ((!isGet && !isPut) || declared.parameters.size() > 1) {
            addSlots(declared);
            continue;
        }
        const QByteArray type = declared.parameters.isEmpty() ? declared.returnType : declared.parameters.first().type;
        AxProperty* property = addProperty(declared.name, type, function->wFuncFlags, function->memid, false);
        if (!property)
            continue;
        // Get and put accessors of one name meet in the same property, whichever comes first; the
        // type and the other flags stay those of the first.
        property->flags |= isGet ? PropertyReadable : PropertyWritable;
        if (isPut) {
            // The value is the last parameter of a put accessor. Its own flags go to the setter,
            // so the setter's parameter is spelled and directed as the control declared it;
            // without an element it counts as an in parameter.
            const ELEMDESC* value = parameterOf(function, function->cParams - 1);
            addSetter(*property, property->name, value ? value->paramdesc.wParamFlags : PARAMFLAG_FIN);
        }
    }
}

// A function's result and parameters, read by the positions of its names.
// The position of a name decides which element description it reads; one
// outside the function's parameters ends the list unread. A put accessor's
// value has no name of its own: when no name reads it, it is read as "value".
DeclaredFunction TypeInfoMetaBuilder::declareFunction(ITypeInfo* info, const FunctionRecord& function,
                                                      const QByteArrayList& names) const
{
    const bool isAccessor = function->invkind != INVOKE_FUNC;
    DeclaredFunction declared{names.first(), typeNameFor(function->elemdescFunc.tdesc, info, enumNames_), {}};
    // For an accessor HRESULT is only the status of the call, so it counts as no result; a plain
    // method returns it as "long". A parameter marked as the return value replaces either below.
    if (declared.returnType == "void" || (isAccessor && declared.returnType == "HRESULT"))
        declared.returnType.clear();
    else if (declared.returnType == "HRESULT")
        declared.returnType = "long";
    // With 4 parameters of which 1 is optional, required is 3, so only index 3 is optional by
    // count (3 + 1 > 3). A flag or a default value can make earlier ones optional too.
    const qsizetype required = function->cParams - function->cParamsOpt;
    qsizetype lastRead = -1;
    for (qsizetype position = 1; position < names.size(); ++position) {
        // names[0] is the member itself, so a plain method's names[1] reads element 0. An accessor
        // with no parameter collected yet reads the element at the name's own position: names[1]
        // reads element 1.
        const qsizetype index = (!isAccessor || !declared.parameters.isEmpty()) ? position - 1 : position;
        const ELEMDESC* element = parameterOf(function, index);
        if (!element)
            break;
        lastRead = index;
        DeclaredParameter parameter{names[position], {}, element->paramdesc.wParamFlags, false};
        parameter.type = typeNameFor(element->tdesc, info, enumNames_);
        if (parameter.type.isEmpty())
            parameter.type = "int";
        // The return value is not a parameter of the slot: "int&" becomes the result type "int"
        // and nothing is appended. lastRead has already moved past it, which keeps the value
        // fallback below from reading it again.
        if (parameter.flags & PARAMFLAG_FRETVAL) {
            declared.returnType = parameter.type.endsWith('&') ? parameter.type.chopped(1) : parameter.type;
            continue;
        }
        parameter.optional = index + 1 > required || (parameter.flags & (PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT));
        declared.parameters.append(parameter);
    }
    // For a put with the single name "Text" and one parameter, lastRead is still -1 and valueIndex
    // is 0, so element 0 is read as "value". With no parameters valueIndex is -1, the comparison
    // fails and the list stays empty.
    if (function->invkind == INVOKE_PROPERTYPUT && declared.parameters.isEmpty()) {
        const qsizetype valueIndex = function->cParams - 1;
        if (const ELEMDESC* value = valueIndex > lastRead ? parameterOf(function, valueIndex) : nullptr) {
            const QByteArray type = typeNameFor(value->tdesc, info, enumNames_);
            declared.parameters.append({"value", type.isEmpty() ? "int" : type, value->paramdesc.wParamFlags, false});
        }
    }
    return declared;
}

// Two views of one parameter are joined: the type name used in prototypes is the widened one,
// while type and extra come from the spelling before widening, so the value is still passed as the
// control declared it.
CallParameter TypeInfoMetaBuilder::describeDeclared(const DeclaredParameter& parameter) const
{
    const QByteArray spelled = spelledParameter(parameter.type, parameter.flags);
    CallParameter described = describeParameter(parameter.name, widenedTypeName(spelled));
    const ParameterType passed = describeParameterType(spelled, enumNames_);
    described.type = passed.type;
    described.extra = passed.extra;
    described.direction = directionOf(spelled, parameter.flags);
    return described;
}

// A method with k optional parameters gives k + 1 slots: cut before each
// optional parameter, then whole.
void TypeInfoMetaBuilder::addSlots(const DeclaredFunction& function)
{
    QList<CallParameter> parameters;
    for (const DeclaredParameter& parameter : function.parameters)
        parameters.append(describeDeclared(parameter));
    AxMethod method = describeMethod(function.name, widenedTypeName(function.returnType.isEmpty() ? "void"
                                                                                                  : function.returnType),
                                     {}, false);
    // The one method object is reused: its parameters are replaced for each cut and the append
    // stores a copy, so earlier slots are not affected by later cuts.
    auto addSlot = [&](qsizetype count) {
        method.parameters = parameters.mid(0, count);
        QByteArrayList types;
        for (const CallParameter& parameter : std::as_const(method.parameters))
            types.append(parameter.typeName);
        const QByteArray prototype = function.name + '(' + types.join(',') + ')';
        slotPrototypes_.insert(prototype);
        slots_.append({prototype, method});
    };
    // For f(a, b, c) with b and c optional this adds f(a) at position 1 and f(a,b) at position 2;
    // the call after the loop adds f(a,b,c).
    for (qsizetype position = 0; position < function.parameters.size(); ++position) {
        if (function.parameters[position].optional)
            addSlot(position);
    }
    addSlot(parameters.size());
}

// The property of a member, made on first sight from its type; null for a
// member without a type.
AxProperty* TypeInfoMetaBuilder::addProperty(const QByteArray& name, const QByteArray& type, WORD memberFlags,
                                             DISPID member, bool isVariable)
{
    // Flags and type of a later member with the same name are ignored here; its caller can still
    // add to the flags of the property it gets back.
    if (AxProperty* existing = properties_.find(name))
        return existing;
    if (type.isEmpty() || type == "void")
        return nullptr;
    // Variable and function flags must not be mixed: 0x0001 means read-only for a variable but
    // restricted for a function, and a restricted variable has 0x0080.
    const bool nonBrowsable = memberFlags & (isVariable ? VARFLAG_FNONBROWSABLE : FUNCFLAG_FNONBROWSABLE);
    const bool restricted = memberFlags & (isVariable ? VARFLAG_FRESTRICTED : FUNCFLAG_FRESTRICTED);
    AxProperty property{name, type};
    property.flags = PropertyReadable | PropertyStored;
    if (!nonBrowsable)
        property.flags |= PropertyDesignable;
    if (!restricted)
        property.flags |= PropertyScriptable;
    if (enumNames_.contains(type))
        property.flags |= PropertyEnumOrFlag;
    property.requestsEdit = memberFlags & (isVariable ? VARFLAG_FREQUESTEDIT : FUNCFLAG_FREQUESTEDIT);
    property.bindable = memberFlags & (isVariable ? VARFLAG_FBINDABLE : FUNCFLAG_FBINDABLE);
    // The reference and the returned pointer last until the next property is inserted, so callers
    // must finish with them before adding another.
    AxProperty& added = properties_.insert(name, property);
    if (added.bindable)
        addChangeSignal(added, member);
    return &added;
}

// A bindable property's change signal; its notifications come through the
// client's property-notification sink.
void TypeInfoMetaBuilder::addChangeSignal(const AxProperty& property, DISPID member)
{
    const QByteArray name = property.name + "Changed";
    const QByteArray prototype = widenedPrototype(name + '(' + constRefTypeName(property.typeName) + ')');
    if (!signals_.contains(prototype))
        signals_.insert(prototype, describeMethod(name, "void", {{widenedTypeName(constRefTypeName(property.typeName)),
                                                                  "value"}},
                                                  true));
    // The link goes by prototype, not by position, and is only resolved in makeMetaObject, when
    // all signals are in place.
    changeSignalOf_.insert(property.name, prototype);
    // With events off the signal still exists but has no sink behind it. The sink made here is not
    // connected yet; collectEvents does that when it meets the control's notification point.
    if (d_.eventsEnabled)
        sinkFor(IID_IPropertyNotifySink)->mapProperty(member, property.name, prototype);
}

void TypeInfoMetaBuilder::addSetter(const AxProperty& property, const QByteArray& parameterName, USHORT valueFlags)
{
    const QByteArray name = setterName(property.name);
    const DeclaredParameter value{parameterName, property.typeName, valueFlags, false};
    CallParameter parameter = describeDeclared(value);
    const QByteArray prototype = name + '(' + parameter.typeName + ')';
    // A method the control declared earlier with this prototype takes the setter's place, and a
    // property written by several members gets one setter.
    if (slotPrototypes_.contains(prototype))
        return;
    AxMethod setter = describeMethod(name, "void", {}, false);
    setter.parameters.append(parameter);
    slotPrototypes_.insert(prototype);
    slots_.append({prototype, setter});
}

void TypeInfoMetaBuilder::collectVariables(ITypeInfo* info, UINT count)
{
    for (UINT index = 0; index < count; ++index) {
        const VariableRecord variable(info, index);
        // Only dispatch properties pass; constants and other kinds of variable are not readable
        // through the control's dispatch interface.
        if (!variable || variable->varkind != VAR_DISPATCH || (variable->wVarFlags & VARFLAG_FHIDDEN))
            continue;
        const QByteArrayList names = memberNames(info, variable->memid, 1);
        if (names.size() != 1 || names.first().isEmpty())
            continue;
        const QByteArray type = typeNameFor(variable->elemdescVar.tdesc, info, enumNames_);
        const bool readOnly = variable->wVarFlags & VARFLAG_FREADONLY;
        AxProperty* property = addProperty(names.first(), type, variable->wVarFlags, variable->memid, true);
        if (!property)
            continue;
        // A variable has no accessors, so a writable one gets its setter here, marked as a plain
        // in parameter. The parameter is named after the property, with its first letter in upper
        // case.
        if (!readOnly) {
            property->flags |= PropertyWritable;
            addSetter(*property, capitalised(property->name), PARAMFLAG_FIN);
        }
    }
}

void TypeInfoMetaBuilder::collectEvents()
{
    if (!d_.eventsEnabled)
        return;
    auto container = queryFace<IConnectionPointContainer>(d_.ptr, IID_IConnectionPointContainer);
    ComPtr<IEnumConnectionPoints> points;
    if (!container || FAILED(container->EnumConnectionPoints(points.put())) || !points)
        return;
    // The enumerator comes from the control and may not stand at its start.
    points->Reset();
    for (int step = 0; step < maxConnectionPoints; ++step) {
        IConnectionPoint* next = nullptr;
        ULONG fetched = 0;
        if (points->Next(1, &next, &fetched) != S_OK || fetched != 1 || !next)
            return;
        // Next hands over a reference with the pointer, which ComPtr takes over, so none is added
        // here.
        ComPtr<IConnectionPoint> point(next);
        IID connection;
        // An interface offered by several connection points is read once. It joins the handled set
        // only after its description is found, so a failed lookup does not block a later point.
        if (FAILED(point->GetConnectionInterface(&connection)) || handledEventInterfaces_.contains(connection))
            continue;
        if (d_.classInfoEnabled) {
            const QString id = upperBraced(connection);
            // The entry is made before the description is looked up, so event interfaces without
            // type information are listed too.
            addClassInfo("Event Interface " + QByteArray::number(++eventInterfaceEntries),
                         registryText(QStringLiteral("/Classes/Interface/") + id + QStringLiteral("/Default"), id));
        }
        if (connection == IID_IPropertyNotifySink) {
            // This sink exists only when a bindable property was found, so without one the
            // control's property notifications are not subscribed to. The connected check keeps a
            // second such point from connecting it again.
            AxEventSink* sink = client_.eventSink(connection);
            if (sink && !sink->isConnected())
                sink->connectTo(point.get(), connection);
            continue;
        }
        ComPtr<ITypeInfo> info;
        if (!library_ || FAILED(library_->GetTypeInfoOfGuid(connection, info.put())) || !info)
            continue;
        handledEventInterfaces_.insert(connection);
        collectEventInterface(point.get(), connection, info.get());
    }
}

void TypeInfoMetaBuilder::collectEventInterface(IConnectionPoint* point, const QUuid& connection, ITypeInfo* info)
{
    const TypeAttributes attributes(info);
    if (!attributes || attributes->typekind != TKIND_DISPATCH)
        return;
    // A sink the client already has for this interface is reused as it stands; only a new one is
    // connected here.
    AxEventSink* sink = client_.eventSink(connection);
    if (!sink) {
        sink = sinkFor(connection);
        sink->connectTo(point, connection);
    }
    AxEventSink* notifications = client_.eventSink(IID_IPropertyNotifySink);
    for (UINT index = 0; index < attributes->cFuncs; ++index) {
        const FunctionRecord function(info, index);
        if (!function || function->invkind != INVOKE_FUNC || function->funckind != FUNC_DISPATCH)
            continue;
        const QByteArrayList names = memberNames(info, function->memid);
        if (names.isEmpty() || names.first().isEmpty())
            continue;
        AxMethod signal = describeMethod(names.first(), "void", {}, true);
        QByteArrayList types;
        for (qsizetype position = 1; position < names.size(); ++position) {
            // Events map names to elements directly: names[1] reads element 0. A name beyond the
            // declared parameters ends the list.
            const ELEMDESC* element = parameterOf(function, position - 1);
            if (!element)
                break;
            QByteArray type = typeNameFor(element->tdesc, info, enumNames_);
            const DeclaredParameter parameter{names[position], type.isEmpty() ? "int" : type,
                                              element->paramdesc.wParamFlags, false};
            signal.parameters.append(describeDeclared(parameter));
            types.append(signal.parameters.back().typeName);
        }
        const QByteArray prototype = names.first() + '(' + types.join(',') + ')';
        // When a change signal already has this prototype it is kept, and the event is mapped to
        // that same signal.
        signals_.insert(prototype, signal);
        sink->mapEvent(function->memid, prototype);
        // An event can share its prototype with a bindable property's change signal, so the
        // notification sink is told of each event prototype that another sink now serves.
        if (notifications && notifications != sink)
            notifications->yieldChangeSignal(prototype);
    }
}

// Finds or makes the client's sink for an interface. A new one is registered with the client but
// not connected, which is left to the caller.
AxEventSink* TypeInfoMetaBuilder::sinkFor(const QUuid& connection)
{
    AxEventSink* sink = client_.eventSink(connection);
    if (!sink) {
        sink = new AxEventSink(&client_);
        client_.insertEventSink(connection, sink);
    }
    return sink;
}

void TypeInfoMetaBuilder::addClassInfo(const QByteArray& name, const QString& text)
{
    classInfo_.insert(name, text.toUtf8());
}

AxMetaObject* TypeInfoMetaBuilder::makeMetaObject(const QMetaObject* parent)
{
    AxClassDescription description{client_.className(), parent, {}, {}, {}, enums_};
    for (const auto& [name, text] : classInfo_.entries())
        description.classInfo.append({name, text});
    // Signals go first and in table order, because the notify indexes computed below count on
    // their positions.
    for (const auto& [prototype, signal] : signals_.entries())
        description.methods.append(signal);
    for (const auto& [prototype, slot] : slots_)
        description.methods.append(slot);
    for (const auto& [name, property] : properties_.entries()) {
        AxProperty laidOut = property;
        // A change signal at position 2 gets notify index 5, after the three built-in signals. A
        // property without one looks up an empty prototype, which no signal has, gets -1 and keeps
        // its notify signal unset here.
        const qsizetype changeSignal = signals_.position(changeSignalOf_.value(name));
        if (changeSignal >= 0)
            laidOut.notifySignal = builtInSignalCount + int(changeSignal);
        description.properties.append(laidOut);
    }
    addBuiltInMembers(description);
    auto* meta = new AxMetaObject(std::move(description));
    if (!cacheKey_.isEmpty()) {
        MetaObjectCache::insert(cacheKey_, meta);
        d_.sharedMetaObject = true;
        // Runs after all events are collected, so the maps are complete. Unconnected sinks are
        // left out, and takeCachedMetaObject will connect later clients to just the interfaces
        // recorded here.
        for (const AxEventSink* sink : std::as_const(d_.eventSinks)) {
            if (sink->isConnected())
                meta->recordConnection(sink->maps());
        }
    }
    return meta;
}

}  // namespace

// Takes no lock itself, although a build can change the cache and the entry counters, so the
// caller must hold the cache lock.
AxMetaObject* buildMetaObjectFromTypeInfo(AxClientBase& client, const QMetaObject* parent)
{
    return TypeInfoMetaBuilder(client).build(parent);
}

// The last number given to an "Interface" entry, or 0 before the first. A build answered from the
// cache adds none.
int numberedInterfaceEntries()
{
    return interfaceEntries;
}

int numberedEventInterfaceEntries()
{
    return eventInterfaceEntries;
}
