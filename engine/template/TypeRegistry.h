#pragma once
// The type registry: the one way content reaches code.
//
// Every class a template may hold declares, once, its fields and its bindable methods. The
// registry creates components by type name, sets fields from JSON, and calls declared methods by
// name (button bindings, animation events, actions named in content, native messages). Nothing
// that is not declared can be set or called.
//
//   // Header, inside the class (gives the declaration access to private members):
//   static void Reflect(engine::TypeBuilder<LockBase>& t);
//   // Source file, at namespace scope:
//   ENGINE_REGISTER_TYPE(LockBase, PopBase)        // type name "LockBase"; base fields and methods inherited
//   void LockBase::Reflect(engine::TypeBuilder<LockBase>& t) {
//       t.Field("m_OpreationName", &LockBase::m_OpreationName)
//        .Field("m_Triggers", &LockBase::m_Triggers)            // std::vector<engine::Ref<engine::Image>>
//        .Method("Btn_TriggerClick", &LockBase::Btn_TriggerClick);  // void(int)
//   }
//   ENGINE_REGISTER_TYPE_AS(K_SDK::Foo, engine::Behaviour, "Foo")   // another name in content
//   ENGINE_REGISTER_RECORD(ChapterLock)     // a plain struct held inline; it declares Reflect too
//
// Field types: bool, integers, enums (as integers), float, double, std::string, Vector2, Vector3,
// Color, Rect, Ref<GameObject>, Ref<T> for a registered component T (Transform and RectTransform
// included), std::shared_ptr<A> for an asset type A, registered records, BoundEvent, and
// std::vector of any of these. Methods: void() or taking one int, float or std::string.
//
// Registration runs during static initialisation. A class whose object file nothing else
// references is dropped by the linker from a static library, and its registration with it:
// link such libraries whole (or reference the class) so that content can find it.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeName.h"
#include "engine/template/BoundEvent.h"
#include "engine/template/MethodArg.h"

namespace engine {

class TypeInfo;

// While a template is read: resolves references against it and collects errors.
struct FieldCompileContext {
    // Null outside a template (setting a field from code): references are refused.
    std::function<int(std::string_view path, std::string& error)> resolveNode;
    // Index of a component on the node that is a `wanted` (optionally the named type); -2 is the
    // node's transform; -1 with an error when there is none.
    std::function<int(int node, const TypeInfo* wanted, std::string_view typeName, std::string& error)> resolveComponent;
    // Index of the component on the node that has the method for this argument; the kind may be
    // widened (an int literal for a float method).
    std::function<int(int node, std::string_view typeName, std::string_view method, MethodArgKind& kind,
                      std::string& error)>
        resolveMethod;
    std::string where;
    std::vector<std::string> errors;

    void Error(const std::string& message) { errors.push_back(where + ": " + message); }
};

// While an instance is built: the new objects and the assets.
struct FieldApplyContext {
    std::function<GameObject*(int node)> node;
    std::function<Component*(int node, int component)> component;
    // Logs and returns null when the asset cannot be found.
    std::function<AssetPtr(const std::string& ref, const std::string& type)> asset;
};

template <class T, class Enable = void>
struct FieldCodec;

struct FieldInfo {
    std::string name;
    std::string (*label)() = nullptr;  // the value type as content sees it; asked late (it may look up types)
    bool (*compile)(nlohmann::json& value, FieldCompileContext& ctx) = nullptr;
    // object: the declaring class's object; a component is passed as its Component*.
    std::function<void(void* object, const nlohmann::json& value, FieldApplyContext& ctx)> apply;
};

struct MethodInfo {
    std::string name;
    MethodArgKind arg = MethodArgKind::None;
    std::function<void(Component* target, const MethodArg& arg)> invoke;
};

struct NoBase {};
struct TypeRegistrar;

class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type) : m_name(std::move(name)), m_type(type) {}

    const std::string& name() const { return m_name; }
    std::type_index cppType() const { return m_type; }
    const TypeInfo* base() const { return m_base; }
    bool isRecord() const { return m_record; }
    bool canCreate() const { return static_cast<bool>(m_create); }
    Component* Create(GameObject* object) const { return m_create ? m_create(object) : nullptr; }
    bool IsA(const TypeInfo* other) const;

    // Own first, then the bases'.
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name, MethodArgKind arg) const;
    bool HasMethod(std::string_view name) const;
    const std::vector<FieldInfo>& ownFields() const { return m_fields; }
    const std::vector<MethodInfo>& ownMethods() const { return m_methods; }

private:
    friend class TypeRegistry;
    friend struct TypeRegistrar;
    template <class C>
    friend class TypeBuilder;
    std::string m_name;
    std::type_index m_type;
    std::type_index m_baseType = typeid(NoBase);
    const TypeInfo* m_base = nullptr;
    bool m_record = false;
    Component* (*m_create)(GameObject*) = nullptr;
    std::vector<FieldInfo> m_fields;
    std::vector<MethodInfo> m_methods;
};

class TypeRegistry {
public:
    static void Register(std::unique_ptr<TypeInfo> type);

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Of(std::type_index type);
    template <class T>
    static const TypeInfo* Of() { return Of(std::type_index(typeid(T))); }
    // The registered type of the component's own class (null when that class is not registered).
    static const TypeInfo* TypeOf(const Component* component);

    static Component* Create(std::string_view typeName, GameObject* object, std::string& error);
    // Sets a field from a JSON value (no references: there is no template to point into).
    static bool SetField(Component* component, std::string_view field, const nlohmann::json& value, std::string& error);
    // Calls a declared method; false (and nothing called) when the component's type lacks it.
    static bool Invoke(Component* target, std::string_view method, const MethodArg& arg = {});
    static bool HasMethod(const Component* target, std::string_view method);
    // Calls the method on every enabled component of the object that declares it; how many did.
    static int SendMessage(GameObject* object, std::string_view method, const MethodArg& arg = {});

    static std::vector<const TypeInfo*> All();
    // Types, bases, fields and methods as JSON, for content checks outside the game.
    static nlohmann::ordered_json Dump();
    // Registration faults (duplicate names, unregistered bases), for a test to assert empty.
    static std::vector<std::string> Problems();

    // Registers the engine's own types and links bases; every lookup does this first.
    static void EnsureReady();
};

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    template <class Owner, class F>
    TypeBuilder& Field(const char* name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>, "the field must belong to the class or a base");
        m_info.m_fields.push_back({name, &FieldCodec<F>::Label, &FieldCodec<F>::Compile,
                                   [member](void* object, const nlohmann::json& v, FieldApplyContext& ctx) {
                                       FieldCodec<F>::Apply(Self(object)->*member, v, ctx);
                                   }});
        return *this;
    }

    // A field set through a setter (for values whose change must be seen).
    template <class Owner, class R, class V>
    TypeBuilder& Property(const char* name, R (Owner::*setter)(V)) {
        static_assert(std::is_base_of_v<Owner, C>, "the setter must belong to the class or a base");
        using Value = std::remove_cv_t<std::remove_reference_t<V>>;
        m_info.m_fields.push_back({name, &FieldCodec<Value>::Label, &FieldCodec<Value>::Compile,
                                   [setter](void* object, const nlohmann::json& v, FieldApplyContext& ctx) {
                                       Value value{};
                                       FieldCodec<Value>::Apply(value, v, ctx);
                                       (Self(object)->*setter)(value);
                                   }});
        return *this;
    }

    template <class Owner, class R>
    TypeBuilder& Method(const char* name, R (Owner::*fn)()) {
        static_assert(std::is_base_of_v<Owner, C> && std::is_base_of_v<Component, C>, "methods belong to components");
        m_info.m_methods.push_back({name, MethodArgKind::None, [fn](Component* target, const MethodArg&) {
                                        (static_cast<C*>(target)->*fn)();
                                    }});
        return *this;
    }

    template <class Owner, class R, class A>
    TypeBuilder& Method(const char* name, R (Owner::*fn)(A)) {
        static_assert(std::is_base_of_v<Owner, C> && std::is_base_of_v<Component, C>, "methods belong to components");
        using Arg = std::remove_cv_t<std::remove_reference_t<A>>;
        constexpr MethodArgKind kind = std::is_same_v<Arg, int>           ? MethodArgKind::Int
                                       : std::is_same_v<Arg, float>       ? MethodArgKind::Float
                                       : std::is_same_v<Arg, std::string> ? MethodArgKind::String
                                                                          : MethodArgKind::None;
        static_assert(kind != MethodArgKind::None, "a bindable method takes nothing, an int, a float or a std::string");
        m_info.m_methods.push_back({name, kind, [fn](Component* target, const MethodArg& arg) {
                                        if (auto* v = std::get_if<Arg>(&arg)) (static_cast<C*>(target)->*fn)(*v);
                                    }});
        return *this;
    }

private:
    static C* Self(void* object) {
        if constexpr (std::is_base_of_v<Component, C>)
            return static_cast<C*>(static_cast<Component*>(object));
        else
            return static_cast<C*>(object);
    }
    TypeInfo& m_info;
};

template <class C>
concept DeclaresReflect = requires(TypeBuilder<C>& b) { C::Reflect(b); };

struct TypeRegistrar {
    template <class C, class Base>
    static TypeRegistrar ForComponent(const char* name, void (*reflect)(TypeBuilder<C>&) = nullptr) {
        static_assert(std::is_base_of_v<engine::Component, C>, "use ENGINE_REGISTER_RECORD for plain structs");
        auto info = std::make_unique<TypeInfo>(name, typeid(C));
        if constexpr (!std::is_same_v<Base, NoBase>) {
            static_assert(std::is_base_of_v<Base, C>, "the base must be a base of the class");
            info->m_baseType = typeid(Base);
        }
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            info->m_create = [](GameObject* object) -> engine::Component* { return object->AddComponent<C>(); };
        TypeBuilder<C> builder(*info);
        if (reflect)
            reflect(builder);
        else if constexpr (DeclaresReflect<C>)
            C::Reflect(builder);
        TypeRegistry::Register(std::move(info));
        return {};
    }

    template <class R>
    static TypeRegistrar ForRecord(const char* name, void (*reflect)(TypeBuilder<R>&) = nullptr) {
        auto info = std::make_unique<TypeInfo>(name, typeid(R));
        info->m_record = true;
        TypeBuilder<R> builder(*info);
        if (reflect)
            reflect(builder);
        else if constexpr (DeclaresReflect<R>)
            R::Reflect(builder);
        TypeRegistry::Register(std::move(info));
        return {};
    }
};

#define ENGINE_REGISTRY_CAT2(a, b) a##b
#define ENGINE_REGISTRY_CAT(a, b) ENGINE_REGISTRY_CAT2(a, b)
#define ENGINE_REGISTER_TYPE_AS(Class, Base, Name)                                                      \
    static const ::engine::TypeRegistrar ENGINE_REGISTRY_CAT(engineTypeRegistrar_, __COUNTER__) = \
        ::engine::TypeRegistrar::ForComponent<Class, Base>(Name);
#define ENGINE_REGISTER_TYPE(Class, Base) ENGINE_REGISTER_TYPE_AS(Class, Base, #Class)
#define ENGINE_REGISTER_RECORD_AS(Record, Name)                                                         \
    static const ::engine::TypeRegistrar ENGINE_REGISTRY_CAT(engineTypeRegistrar_, __COUNTER__) = \
        ::engine::TypeRegistrar::ForRecord<Record>(Name);
#define ENGINE_REGISTER_RECORD(Record) ENGINE_REGISTER_RECORD_AS(Record, #Record)

}  // namespace engine

#include "engine/template/FieldCodec.h"
