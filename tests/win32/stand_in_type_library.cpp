/*
 * Builds a type library in memory from a list of control members and serves it through ITypeLib
 * and ITypeInfo. makeStandInTypeLibrary fills a list of TypeSpec entries, which is then shared
 * read-only by the library object and the type infos made from it. An HREFTYPE is simply a
 * position in that list, so references between types resolve by index. Descriptions handed to a
 * caller are allocated per call and kept by the type info until the matching Release call. A
 * counter across all type infos lets tests notice records that were not handed back.
 */
#include "tests/win32/stand_in_type_library.h"

#include "win32/bstr.h"
#include "win32/value_conversions.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace didevod::test {

namespace {

struct ParameterSpec {
    StandInType type;
    USHORT flags;
};

// One entry describes one way of calling a member, so a readable and writable property has two
// entries with the same memid. The names list must not be empty, because GetDocumentation takes
// its first entry.
struct FunctionSpec {
    MEMBERID memid;
    INVOKEKIND invkind;
    QList<ParameterSpec> parameters;
    // Number of trailing parameters that may be left out, reported as cParamsOpt.
    short optional = 0;
    StandInType result;
    WORD flags = 0;
    QStringList names;  // the member, then its named parameters
};

struct VariableSpec {
    MEMBERID memid;
    VARKIND kind;
    StandInType type;
    WORD flags = 0;
    QString name;  // empty: unnamed
    // Set for enum items only; GetVarDesc then reports it as a VT_I4 value.
    std::optional<int> constant;
};

struct TypeSpec {
    GUID guid;
    TYPEKIND kind;
    QString name;
    QList<FunctionSpec> functions;
    QList<VariableSpec> variables;
    // Positions in the library list of the types this one implements or derives from.
    QList<HREFTYPE> implemented;
    // Read only when kind is TKIND_ALIAS.
    StandInType alias;
    WORD major = 0;
    WORD minor = 0;
};

using LibrarySpec = QList<TypeSpec>;
using SharedLibrary = std::shared_ptr<const LibrarySpec>;

// Positions of the fixed descriptions.
enum : HREFTYPE { coclassIndex, dispatchIndex, baseIndex, eventsIndex, idispatchIndex };

// Larger than any position in the list, so GetTypeInfo and GetRefTypeInfo answer it with
// TYPE_E_ELEMENTNOTFOUND. interfaceSpec also takes it to mean that there is no base interface.
constexpr HREFTYPE unresolvedType = 0xFFFFFFFFu;

// The first entry with exactly this name wins, with case taken into account.
HREFTYPE indexNamed(const LibrarySpec& library, const QString& name)
{
    for (qsizetype index = 0; index < library.size(); ++index) {
        if (library[index].name == name)
            return HREFTYPE(index);
    }
    return unresolvedType;
}

BSTR textOf(const QString& text)
{
    return text.isEmpty() ? nullptr : QStringToBSTR(text);
}

// Records handed out and not yet handed back, across all descriptions.
int outstandingRecords = 0;

// Owns what one handed-out record points into, and the record.
struct RecordStore {
    // A deque keeps its elements in place when more are appended. The lptdesc pointers lead into
    // it, and a vector could move the elements and leave those pointers dangling.
    std::deque<TYPEDESC> types;
    std::vector<ELEMDESC> parameters;
    // Lives here because VARDESC holds only a pointer to its constant, which must stay valid as
    // long as the record.
    std::optional<VARIANT> constant;
    // Remembers the record's real type for deletion, as the map of stores knows records only by
    // void pointer.
    std::function<void()> freeRecord;
};

// Turns a flat VARTYPE into the nested form type libraries use. VT_BYREF | VT_R8 becomes VT_PTR
// whose lptdesc leads to VT_R8, and VT_ARRAY | VT_VARIANT becomes VT_SAFEARRAY leading to
// VT_VARIANT. The inner descriptions go into the store, so the result is valid only while the
// store lives.
TYPEDESC describe(const StandInType& type, const LibrarySpec& library, RecordStore& store)
{
    TYPEDESC described{};
    if (type.vt & (VT_BYREF | VT_ARRAY)) {
        const StandInType inner(VARTYPE(type.vt & ~(VT_BYREF | VT_ARRAY)), type.named);
        // Both flags are stripped from the inner type, so the recursion ends after one step.
        store.types.push_back(describe(inner, library, store));
        described.vt = (type.vt & VT_BYREF) ? VT_PTR : VT_SAFEARRAY;
        described.lptdesc = &store.types.back();
        return described;
    }
    // A member declared without a result has VT_EMPTY, which a function description must show as
    // VT_VOID.
    described.vt = type.vt == VT_EMPTY ? VARTYPE(VT_VOID) : type.vt;
    // A name that the library lacks yields unresolvedType, so the failure appears only when the
    // caller follows the reference.
    if (type.vt == VT_USERDEFINED)
        described.hreftype = indexNamed(library, type.named);
    return described;
}

class StandInTypeLib;

// Presents one entry of the shared list as an ITypeInfo. It holds a share of the list itself, so
// it remains usable after the library object that made it is released. Records must be released
// through the same object that handed them out, since each object tracks its own.
class StandInTypeInfo final : public ComObject<ITypeInfo> {
public:
    StandInTypeInfo(SharedLibrary library, HREFTYPE index) : library_(std::move(library)), index_(index) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ITypeInfo)
            return answerFace(static_cast<ITypeInfo*>(this), object);
        return noFace(object);
    }

    HRESULT GetTypeAttr(TYPEATTR** attributes) override
    {
        if (!attributes)
            return E_POINTER;
        auto store = std::make_unique<RecordStore>();
        auto* made = new TYPEATTR{};
        made->guid = spec().guid;
        made->typekind = spec().kind;
        made->cFuncs = WORD(spec().functions.size());
        made->cVars = WORD(spec().variables.size());
        made->cImplTypes = WORD(spec().implemented.size());
        made->wMajorVerNum = spec().major;
        made->wMinorVerNum = spec().minor;
        // For other kinds tdescAlias stays zeroed.
        if (spec().kind == TKIND_ALIAS)
            made->tdescAlias = describe(spec().alias, *library_, *store);
        keep(made, std::move(store));
        *attributes = made;
        return S_OK;
    }

    HRESULT GetFuncDesc(UINT index, FUNCDESC** function) override
    {
        if (!function)
            return E_POINTER;
        if (index >= UINT(spec().functions.size()))
            return TYPE_E_ELEMENTNOTFOUND;
        const FunctionSpec& source = spec().functions[index];
        auto store = std::make_unique<RecordStore>();
        // All parameters are added before data() is taken below, because growing the vector may
        // move its elements.
        for (const ParameterSpec& parameter : source.parameters)
            store->parameters.push_back({describe(parameter.type, *library_, *store), {parameter.flags}});
        auto* made = new FUNCDESC{};
        made->memid = source.memid;
        made->funckind = FUNC_DISPATCH;
        made->invkind = source.invkind;
        made->cParams = SHORT(source.parameters.size());
        made->cParamsOpt = source.optional;
        made->lprgelemdescParam = store->parameters.empty() ? nullptr : store->parameters.data();
        // Must be described before keep moves the store away.
        made->elemdescFunc = {describe(source.result, *library_, *store), {PARAMFLAG_NONE}};
        made->wFuncFlags = source.flags;
        keep(made, std::move(store));
        *function = made;
        return S_OK;
    }

    HRESULT GetVarDesc(UINT index, VARDESC** variable) override
    {
        if (!variable)
            return E_POINTER;
        if (index >= UINT(spec().variables.size()))
            return TYPE_E_ELEMENTNOTFOUND;
        const VariableSpec& source = spec().variables[index];
        auto store = std::make_unique<RecordStore>();
        auto* made = new VARDESC{};
        made->memid = source.memid;
        made->varkind = source.kind;
        made->wVarFlags = source.flags;
        made->elemdescVar = {describe(source.type, *library_, *store), {PARAMFLAG_NONE}};
        if (source.constant) {
            // The value is built inside the store rather than in a local, so lpvarValue still
            // points to it after this method returns.
            store->constant = VARIANT{};
            store->constant->vt = VT_I4;
            store->constant->lVal = *source.constant;
            made->lpvarValue = &*store->constant;
        }
        keep(made, std::move(store));
        *variable = made;
        return S_OK;
    }

    // Returns the member's name followed by its parameter names, cut off at maxNames. For
    // Compute(a, b) a limit of 1 gives only "Compute" and a count of 1. The caller frees the
    // strings. Only this type's own members are searched, not those of a base interface.
    HRESULT GetNames(MEMBERID member, BSTR* names, UINT maxNames, UINT* count) override
    {
        if (!names || !count)
            return E_POINTER;
        *count = 0;
        QStringList found;
        for (const FunctionSpec& function : spec().functions) {
            if (function.memid == member) {
                found = function.names;
                break;
            }
        }
        for (const VariableSpec& variable : spec().variables) {
            // A function with the same memid takes precedence, and an unnamed variable counts as
            // not found.
            if (found.isEmpty() && variable.memid == member && !variable.name.isEmpty())
                found = {variable.name};
        }
        if (found.isEmpty())
            return TYPE_E_ELEMENTNOTFOUND;
        for (const QString& name : found) {
            if (*count == maxNames)
                break;
            names[(*count)++] = QStringToBSTR(name);
        }
        return S_OK;
    }

    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* reference) override
    {
        if (!reference)
            return E_POINTER;
        if (index >= UINT(spec().implemented.size()))
            return TYPE_E_ELEMENTNOTFOUND;
        *reference = spec().implemented[index];
        return S_OK;
    }

    // Accepts any position in the list, whether or not it was handed out before. Each successful
    // call makes a new object, so two pointers to the same type need not be equal.
    HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** info) override
    {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        if (reference >= HREFTYPE(library_->size()))
            return TYPE_E_ELEMENTNOTFOUND;
        *info = new StandInTypeInfo(library_, reference);
        return S_OK;
    }

    // MEMBERID_NIL asks for the name of the type itself. A memid that matches no function still
    // gives S_OK, with a null name. Outputs the caller passes are cleared first, and null ones are
    // skipped.
    HRESULT GetDocumentation(MEMBERID member, BSTR* name, BSTR* documentation, DWORD* helpContext,
                             BSTR* helpFile) override
    {
        if (documentation)
            *documentation = nullptr;
        if (helpContext)
            *helpContext = 0;
        if (helpFile)
            *helpFile = nullptr;
        if (!name)
            return S_OK;
        QString text = member == MEMBERID_NIL ? spec().name : QString();
        for (const FunctionSpec& function : spec().functions) {
            if (text.isEmpty() && function.memid == member)
                text = function.names.first();
        }
        *name = textOf(text);
        return S_OK;
    }

    HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) override;

    void ReleaseTypeAttr(TYPEATTR* attributes) override { release(attributes); }
    void ReleaseFuncDesc(FUNCDESC* function) override { release(function); }
    void ReleaseVarDesc(VARDESC* variable) override { release(variable); }

private:
    // Records never handed back are freed with the description, but stay
    // counted as outstanding.
    ~StandInTypeInfo() override
    {
        // Destroying the map frees the stores but not the records, which are deleted only through
        // freeRecord.
        for (auto& [record, store] : stores_)
            store->freeRecord();
    }

    const TypeSpec& spec() const { return (*library_)[index_]; }

    // Ties the record to the memory it points into and counts it as outstanding. It must run
    // before the record reaches the caller, or release would not recognise it.
    template <class Record>
    void keep(Record* record, std::unique_ptr<RecordStore> store)
    {
        store->freeRecord = [record] { delete record; };
        stores_[record] = std::move(store);
        ++outstandingRecords;
    }

    // A null, foreign or already released pointer is not in the map and is ignored, leaving the
    // count unchanged. The record is deleted before its entry is erased, because erasing destroys
    // the function that does the deleting.
    template <class Record>
    void release(Record* record)
    {
        const auto found = stores_.find(record);
        if (found == stores_.end())
            return;
        found->second->freeRecord();
        stores_.erase(found);
        --outstandingRecords;
    }

    SharedLibrary library_;
    HREFTYPE index_;
    std::map<const void*, std::unique_ptr<RecordStore>> stores_;
};

// Presents the whole list as an ITypeLib. It keeps no record of the type infos it creates; they
// share the list and live on their own.
class StandInTypeLib final : public ComObject<ITypeLib> {
public:
    explicit StandInTypeLib(SharedLibrary library) : library_(std::move(library)) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ITypeLib)
            return answerFace(static_cast<ITypeLib*>(this), object);
        return noFace(object);
    }

    UINT GetTypeInfoCount() override { return UINT(library_->size()); }

    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override
    {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        if (index >= GetTypeInfoCount())
            return TYPE_E_ELEMENTNOTFOUND;
        *info = new StandInTypeInfo(library_, index);
        return S_OK;
    }

    HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) override
    {
        if (!kind)
            return E_POINTER;
        if (index >= GetTypeInfoCount())
            return TYPE_E_ELEMENTNOTFOUND;
        *kind = (*library_)[index].kind;
        return S_OK;
    }

    HRESULT GetTypeInfoOfGuid(const GUID& guid, ITypeInfo** info) override
    {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        for (qsizetype index = 0; index < library_->size(); ++index) {
            // Aliases, records and enums all have a null GUID, so a search for one must fail
            // instead of returning the first of them.
            if ((*library_)[index].guid == guid && !guid.isNull())
                return GetTypeInfo(UINT(index), info);
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }

    // A negative index asks for the library's own name, and other indexes name the type at that
    // position.
    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* documentation, DWORD* helpContext, BSTR* helpFile) override
    {
        if (documentation)
            *documentation = nullptr;
        if (helpContext)
            *helpContext = 0;
        if (helpFile)
            *helpFile = nullptr;
        if (index >= int(library_->size()))
            return TYPE_E_ELEMENTNOTFOUND;
        if (name)
            *name = textOf(index < 0 ? QStringLiteral("RecordingControlLib") : (*library_)[index].name);
        return S_OK;
    }

private:
    SharedLibrary library_;
};

// Defined here because StandInTypeLib has to be complete before one can be created. The result is
// a new library object over the same list, not the one this type info came from.
HRESULT StandInTypeInfo::GetContainingTypeLib(ITypeLib** library, UINT* index)
{
    if (!library)
        return E_POINTER;
    *library = new StandInTypeLib(library_);
    if (index)
        *index = index_;
    return S_OK;
}

// Parameters without a given name are numbered from 1. A method with two parameters and only "a"
// named gives its own name, "a" and "p2". Properties list just their own name.
QStringList namesOf(const ControlMember& member)
{
    QStringList names{member.name};
    if (member.kind != MemberKind::Method && member.kind != MemberKind::Event)
        return names;
    for (qsizetype position = 0; position < member.types.size(); ++position)
        names.append(position < member.parameterNames.size() ? member.parameterNames[position]
                                                             : QStringLiteral("p%1").arg(position + 1));
    return names;
}

FunctionSpec functionOf(const ControlMember& member)
{
    FunctionSpec function{member.dispid, INVOKE_FUNC, {}, member.optionalCount, member.result, member.flags,
                          namesOf(member)};
    switch (member.kind) {
    case MemberKind::Get:
        function.invkind = INVOKE_PROPERTYGET;
        // A getter's first type is its result, while a setter's is its only parameter. value(0)
        // gives a default type when the list is empty.
        function.result = member.types.value(0);
        return function;
    case MemberKind::Put:
        function.invkind = INVOKE_PROPERTYPUT;
        function.parameters.append({member.types.value(0), PARAMFLAG_FIN});
        return function;
    default:
        for (qsizetype position = 0; position < member.types.size(); ++position) {
            const StandInType& type = member.types[position];
            USHORT flags = (type.vt & VT_BYREF) ? PARAMFLAG_FIN | PARAMFLAG_FOUT : PARAMFLAG_FIN;
            // Optional parameters are the last ones: with three types and an optionalCount of 1,
            // only position 2 gets the flag.
            if (position >= member.types.size() - member.optionalCount)
                flags |= PARAMFLAG_FOPT;
            function.parameters.append({type, flags});
        }
        return function;
    }
}

// The methods of IUnknown and IDispatch, listed first by a dispatch interface.
QList<FunctionSpec> inheritedFunctions()
{
    const QList<QStringList> names{
        {"QueryInterface", "riid", "ppvObj"},
        {"AddRef"},
        {"Release"},
        {"GetTypeInfoCount", "pctinfo"},
        {"GetTypeInfo", "itinfo", "lcid", "pptinfo"},
        {"GetIDsOfNames", "riid", "rgszNames", "cNames", "lcid", "rgdispid"},
        {"Invoke", "dispidMember", "riid", "lcid", "wFlags", "pdispparams", "pvarResult", "pexcepinfo", "puArgErr"},
    };
    QList<FunctionSpec> functions;
    MEMBERID memid = 0x60000000;
    for (const QStringList& entry : names) {
        FunctionSpec function{memid++, INVOKE_FUNC, {}, 0, VT_VOID, FUNCFLAG_FRESTRICTED, entry};
        // Starts at 1 because the first string is the method's name. The parameters are all
        // described as VT_I4, so only their number and names reflect the real signatures.
        for (qsizetype position = 1; position < entry.size(); ++position)
            function.parameters.append({VT_I4, PARAMFLAG_FIN});
        functions.append(function);
    }
    return functions;
}

TypeSpec interfaceSpec(const GUID& guid, const QString& name, HREFTYPE derivesFrom)
{
    TypeSpec spec{guid, TKIND_DISPATCH, name, {}, {}, {}, {}};
    if (derivesFrom != unresolvedType)
        spec.implemented = {derivesFrom};
    return spec;
}

TypeSpec aliasSpec(const QString& name, const StandInType& aliased)
{
    TypeSpec spec{GUID{}, TKIND_ALIAS, name, {}, {}, {}, {}};
    spec.alias = aliased;
    return spec;
}

}  // namespace

// The first five entries must be appended in the order of the index enum above, because the
// coclass, the base references and the member loop address them by those positions. Later entries
// are found by name or GUID, so they can be added freely after them.
ComPtr<ITypeLib> makeStandInTypeLibrary(const CLSID& classId, const QList<ControlMember>& members,
                                        const StandInLibraryExtras& extras)
{
    auto library = std::make_shared<LibrarySpec>();
    // With a member on the base interface, IRecordingControl derives from IRecordingBase;
    // otherwise it derives directly from IDispatch and the base entry is not part of its chain.
    const bool hasBase = std::any_of(members.cbegin(), members.cend(),
                                     [](const ControlMember& member) { return member.onBaseInterface; });
    TypeSpec coclass{classId, TKIND_COCLASS, QStringLiteral("RecordingControl"), {}, {}, {dispatchIndex, eventsIndex}, {}};
    coclass.major = extras.majorVersion;
    coclass.minor = extras.minorVersion;
    library->append(coclass);
    library->append(interfaceSpec(IID_RecordingDispatch, QStringLiteral("IRecordingControl"),
                                  hasBase ? baseIndex : idispatchIndex));
    // Combined with a base member, cyclicInterfaces makes the two interfaces derive from each
    // other, so a reader that walks the chain must have its own way to stop.
    library->append(interfaceSpec(IID_RecordingBase, QStringLiteral("IRecordingBase"),
                                  extras.cyclicInterfaces ? dispatchIndex : idispatchIndex));
    library->append(interfaceSpec(IID_RecordingEvents, QStringLiteral("IRecordingEvents"), unresolvedType));
    library->append(interfaceSpec(IID_IDispatch, QStringLiteral("IDispatch"), unresolvedType));
    library->append(aliasSpec(QStringLiteral("OLE_COLOR"), VT_UI4));
    library->append(aliasSpec(QStringLiteral("Length"), VT_R8));
    // Loop1 may name Loop2 before that entry exists, since names are looked up only when a
    // description is requested. describe resolves a single step, so the loop is met only by a
    // caller that follows the references.
    library->append(aliasSpec(QStringLiteral("Loop1"), userType(QStringLiteral("Loop2"))));
    library->append(aliasSpec(QStringLiteral("Loop2"), userType(QStringLiteral("Loop1"))));
    library->append(TypeSpec{GUID{}, TKIND_RECORD, QStringLiteral("QRect"), {}, {}, {}, {}});
    library->append(aliasSpec(QStringLiteral("VB_OLE_COLOR"), VT_UI4));
    // The GUID is new for every library, so these two entries have to be looked up by name.
    library->append(interfaceSpec(QUuid::createUuid(), QStringLiteral("IFontDisp"), idispatchIndex));
    library->append(interfaceSpec(QUuid::createUuid(), QStringLiteral("Picture"), idispatchIndex));

    (*library)[dispatchIndex].functions = inheritedFunctions();
    // Events go to the event interface, variables to the dispatch interface, and methods and
    // properties to the dispatch or base interface. They follow the inherited functions, so in the
    // dispatch interface the first member function has index 7.
    for (const ControlMember& member : members) {
        if (member.kind == MemberKind::Event) {
            (*library)[eventsIndex].functions.append(functionOf(member));
        } else if (member.kind == MemberKind::Variable) {
            (*library)[dispatchIndex].variables.append(
                {member.dispid, VAR_DISPATCH, member.types.value(0), member.flags, member.name, std::nullopt});
        } else {
            (*library)[member.onBaseInterface ? baseIndex : dispatchIndex].functions.append(functionOf(member));
        }
    }
    // Enums come last, which leaves the fixed positions intact. Items are numbered from 0 in list
    // order, and that number is separate from the value: a first item worth 5 has memid 0 and
    // constant 5.
    for (const StandInEnum& enumeration : extras.enums) {
        TypeSpec spec{GUID{}, TKIND_ENUM, enumeration.name, {}, {}, {}, {}};
        MEMBERID memid = 0;
        for (const auto& [name, value] : enumeration.items)
            spec.variables.append({memid++, VAR_CONST, VT_I4, 0, name, value});
        library->append(spec);
    }
    return ComPtr<ITypeLib>(new StandInTypeLib(std::move(library)));
}

// Records that a type info freed on its own destruction are still included, so a missing Release
// shows up even after the object is gone.
int outstandingTypeRecords()
{
    return outstandingRecords;
}

// An unknown or null GUID gives an empty pointer, because the lookup clears its output before it
// fails.
ComPtr<ITypeInfo> typeInfoOf(ITypeLib* library, const GUID& guid)
{
    ComPtr<ITypeInfo> info;
    library->GetTypeInfoOfGuid(guid, info.put());
    return info;
}

// The position doubles as the reference value, so the result can be passed to GetRefTypeInfo. The
// name is freed before the early return, so a match does not leak it.
HREFTYPE referenceTo(ITypeLib* library, const QString& name)
{
    for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
        BSTR text = nullptr;
        library->GetDocumentation(INT(index), &text, nullptr, nullptr, nullptr);
        const bool matches = BSTRToQString(text) == name;
        SysFreeString(text);
        if (matches)
            return index;
    }
    return unresolvedType;
}

ComPtr<ITypeInfo> typeInfoNamed(ITypeLib* library, const QString& name)
{
    ComPtr<ITypeInfo> info;
    // An unknown name becomes unresolvedType, which GetTypeInfo refuses as out of range, so the
    // caller gets an empty pointer.
    library->GetTypeInfo(referenceTo(library, name), info.put());
    return info;
}

}  // namespace didevod::test
