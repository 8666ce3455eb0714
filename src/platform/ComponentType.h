#pragma once
// The one declaration per component class: its name, the fields scene content may set, and the
// argument-less (or one-argument) methods that buttons, events and delayed calls may call by name.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/Vector3.h"

class Behaviour;
class GameObject;
struct RecordType;

enum class FieldKind { Bool, Int, Float, String, Vector3, Color, Enum, Object, Component, Record, List, Asset, Event };

// How a field's storage is read and written, without knowing its C++ type.
struct FieldType {
    FieldKind kind;
    const char* typeName;
    // Enum: the names of the values 0, 1, 2, ... (may be empty: then only numbers are accepted).
    const std::vector<const char*>* enumNames = nullptr;
    // Object and Component references: bind the field to a target (nullptr clears it).
    void (*assignObject)(void* field, GameObject* target) = nullptr;
    bool (*assignComponent)(void* field, Component* target) = nullptr;  // false: wrong component type
    // Record: the record's own field table.
    const RecordType* (*record)() = nullptr;
    // List: the element type and element access.
    const FieldType* element = nullptr;
    std::size_t (*listSize)(const void* field) = nullptr;
    void (*listResize)(void* field, std::size_t size) = nullptr;
    void* (*listAt)(void* field, std::size_t index) = nullptr;
    // Asset: binds the field to a content resource by name; false when there is none of that type.
    bool (*assignAsset)(void* field, std::string_view name) = nullptr;
    // Event: adds a content-bound listener (target component, its declared method, the argument).
    void (*bindEvent)(void* field, Component& target, const struct MethodInfo& method,
                      const struct MethodArgument& argument) = nullptr;
};

// Enumerations used as fields name their values by specialising this.
template <class E>
struct EnumNames {
    static const std::vector<const char*>* Get() { return nullptr; }
};

template <class T, class = void>
struct FieldTypeOf;

#define ESCAPE_SIMPLE_FIELD(Type, Kind, Name)                    \
    template <>                                                  \
    struct FieldTypeOf<Type> {                                   \
        static const FieldType& Get() {                          \
            static const FieldType type{FieldKind::Kind, Name};  \
            return type;                                         \
        }                                                        \
    };
ESCAPE_SIMPLE_FIELD(bool, Bool, "bool")
ESCAPE_SIMPLE_FIELD(int, Int, "int")
ESCAPE_SIMPLE_FIELD(float, Float, "float")
ESCAPE_SIMPLE_FIELD(std::string, String, "string")
ESCAPE_SIMPLE_FIELD(Vector3, Vector3, "Vector3")
ESCAPE_SIMPLE_FIELD(Color, Color, "Color")
#undef ESCAPE_SIMPLE_FIELD

template <class E>
struct FieldTypeOf<E, std::enable_if_t<std::is_enum_v<E>>> {
    static_assert(sizeof(E) == sizeof(int), "enum fields are stored as int");
    static const FieldType& Get() {
        static const FieldType type{FieldKind::Enum, "enum", EnumNames<E>::Get()};
        return type;
    }
};

template <>
struct FieldTypeOf<Handle<GameObject>> {
    static const FieldType& Get() {
        static const FieldType type{FieldKind::Object, "SceneObject", nullptr,
                                    [](void* field, GameObject* target) {
                                        *static_cast<Handle<GameObject>*>(field) = Handle<GameObject>(target);
                                    }};
        return type;
    }
};

template <class T>
struct FieldTypeOf<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const FieldType& Get() {
        static const FieldType type{FieldKind::Component, "component", nullptr, nullptr,
                                    [](void* field, Component* target) {
                                        T* typed = dynamic_cast<T*>(target);
                                        if (target != nullptr && typed == nullptr) return false;
                                        *static_cast<Handle<T>*>(field) = Handle<T>(typed);
                                        return true;
                                    }};
        return type;
    }
};

template <class T>
struct FieldTypeOf<std::vector<T>> {
    static const FieldType& Get() {
        static const FieldType type = [] {
            FieldType t{FieldKind::List, "list"};
            t.element = &FieldTypeOf<T>::Get();
            t.listSize = [](const void* f) { return static_cast<const std::vector<T>*>(f)->size(); };
            t.listResize = [](void* f, std::size_t n) { static_cast<std::vector<T>*>(f)->resize(n); };
            t.listAt = [](void* f, std::size_t i) -> void* { return &(*static_cast<std::vector<T>*>(f))[i]; };
            return t;
        }();
        return type;
    }
};

// A plain struct used as a field (or a list of them) declares `static const RecordType& Record();`.
template <class T>
struct FieldTypeOf<T, std::enable_if_t<std::is_same_v<decltype(T::Record()), const RecordType&>>> {
    static const FieldType& Get() {
        static const FieldType type = [] {
            FieldType t{FieldKind::Record, "record"};
            t.record = [] { return &T::Record(); };
            return t;
        }();
        return type;
    }
};

struct FieldInfo {
    const char* name;
    const FieldType* type;
    void* (*address)(void* owner);
};

enum class ArgumentKind { None, Bool, Int, Float, String, Object };

struct MethodArgument {
    ArgumentKind kind = ArgumentKind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Handle<GameObject> o;
};

// A routine called by name runs on the behaviour that declares it, as if it had started it itself.
void StartRoutineByName(Component& owner, Routine routine);

struct MethodInfo {
    const char* name;
    ArgumentKind argument;
    void (*invoke)(Component& target, const MethodArgument& argument);
};

namespace detail {
template <auto Member>
struct MemberTraits;
template <class C, class F, F C::*Member>
struct MemberTraits<Member> {
    using Class = C;
    using Type = F;
};

template <class A>
constexpr ArgumentKind ArgumentKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgumentKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ArgumentKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgumentKind::Float;
    else if constexpr (std::is_same_v<D, Handle<GameObject>>) return ArgumentKind::Object;
    else {
        static_assert(std::is_same_v<D, std::string>,
                      "by-name methods take no argument, or one bool, int, float, string or scene object");
        return ArgumentKind::String;
    }
}
template <class A>
decltype(auto) ArgumentValue(const MethodArgument& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return a.b;
    else if constexpr (std::is_same_v<D, int>) return a.i;
    else if constexpr (std::is_same_v<D, float>) return a.f;
    else if constexpr (std::is_same_v<D, Handle<GameObject>>) return (a.o);
    else return (a.s);
}

template <class R, class Call>
void InvokeReturning(Component& c, Call&& call) {
    if constexpr (std::is_same_v<R, Routine>) StartRoutineByName(c, call());
    else call();
}

template <auto Method>
struct MethodTraits;
template <class C, class R, R (C::*Method)()>
struct MethodTraits<Method> {
    static constexpr ArgumentKind kind = ArgumentKind::None;
    template <class Owner>
    static void Invoke(Component& c, const MethodArgument&) {
        InvokeReturning<R>(c, [&] { return (static_cast<Owner&>(c).*Method)(); });
    }
};
template <class C, class R, class A, R (C::*Method)(A)>
struct MethodTraits<Method> {
    static constexpr ArgumentKind kind = ArgumentKindOf<A>();
    template <class Owner>
    static void Invoke(Component& c, const MethodArgument& a) {
        InvokeReturning<R>(c, [&] { return (static_cast<Owner&>(c).*Method)(ArgumentValue<A>(a)); });
    }
};
}  // namespace detail

// Field table of a plain record struct.
struct RecordType {
    const char* name;
    std::vector<FieldInfo> fields;

    template <class R>
    static RecordType Of(const char* name) { return RecordType{name, {}}; }
    template <auto Member>
    RecordType& Field(const char* fieldName) {
        using R = typename detail::MemberTraits<Member>::Class;
        using F = typename detail::MemberTraits<Member>::Type;
        fields.push_back({fieldName, &FieldTypeOf<F>::Get(), [](void* o) -> void* { return &(static_cast<R*>(o)->*Member); }});
        return *this;
    }
    const FieldInfo* FindField(std::string_view fieldName) const;
};

class ComponentType {
public:
    // `Owner` is the declaring class; fields inherited from a base class may be listed as well.
    template <class Owner>
    static ComponentType Of(const char* name) {
        ComponentType type;
        type.name_ = name;
        // Known at compile time: the frame loop visits only behaviours that override the hook.
        if constexpr (requires { &Owner::Update; })
            type.updates_ = !std::is_same_v<decltype(&Owner::Update), void (Behaviour::*)()>;
        if constexpr (requires { &Owner::LateUpdate; })
            type.lateUpdates_ = !std::is_same_v<decltype(&Owner::LateUpdate), void (Behaviour::*)()>;
        if constexpr (requires { &Owner::FetchAhead; })
            type.fetchesAhead_ = !std::is_same_v<decltype(&Owner::FetchAhead), void (Behaviour::*)() const>;
        if constexpr (std::is_default_constructible_v<Owner> && !std::is_abstract_v<Owner>)
            type.create_ = [] { return std::unique_ptr<Component>(new Owner()); };
        return type;
    }
    template <auto Member>
    ComponentType& Field(const char* fieldName) {
        using C = typename detail::MemberTraits<Member>::Class;
        using F = typename detail::MemberTraits<Member>::Type;
        fields_.push_back({fieldName, &FieldTypeOf<F>::Get(),
                           [](void* o) -> void* { return &(static_cast<C*>(static_cast<Component*>(o))->*Member); }});
        return *this;
    }
    template <auto M>
    ComponentType& Method(const char* methodName) {
        using Traits = detail::MethodTraits<M>;
        methods_.push_back({methodName, Traits::kind, &Traits::template Invoke<typename MethodOwner<M>::Class>});
        return *this;
    }
    // Copies a base class's declaration into this one.
    ComponentType& Inherit(const ComponentType& base);

    const char* name() const { return name_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<MethodInfo>& methods() const { return methods_; }
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    // Field address inside a component of this type.
    void* FieldAddress(Component& component, const FieldInfo& field) const { return field.address(&component); }
    std::unique_ptr<Component> Create() const { return create_ ? create_() : nullptr; }
    // Whether the class (or a base below Behaviour) overrides Update / LateUpdate / FetchAhead.
    bool updates() const { return updates_; }
    bool lateUpdates() const { return lateUpdates_; }
    bool fetchesAhead() const { return fetchesAhead_; }
    // Name of the field (or list element) stored at `address` inside `component`, or empty.
    std::string FieldNameAt(Component& component, const void* address) const;

private:
    template <auto M>
    struct MethodOwner;
    template <class C, class R, R (C::*M)()>
    struct MethodOwner<M> { using Class = C; };
    template <class C, class R, class A, R (C::*M)(A)>
    struct MethodOwner<M> { using Class = C; };

    const char* name_ = "";
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::unique_ptr<Component> (*create_)() = nullptr;
    bool updates_ = false;
    bool lateUpdates_ = false;
    bool fetchesAhead_ = false;
};
