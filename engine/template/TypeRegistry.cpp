/*
 * Keeps one process-wide table of reflected classes and turns names and JSON from content into new
 * components, field writes and method calls. Registration only stores an entry or records a fault;
 * a lookup first adds the built-in types and links entries to their bases, and does so again after
 * later registrations. Event bindings take two steps: Compile swaps names for node and component
 * indexes in the JSON, then Apply turns those indexes into targets, which BoundEvent::Invoke calls
 * back through the registry.
 */
#include "engine/template/TypeRegistry.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/Debug.h"

namespace engine {

void RegisterBuiltinTypes();  // BuiltinTypes.cpp

namespace {
// types owns the entries; both maps hold raw pointers into it. Each entry sits behind a
// unique_ptr, so its address stays valid when the vector grows.
struct State {
    std::mutex mutex;
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::vector<std::string> problems;
    size_t linked = 0;  // types whose bases are resolved
};
// A function-local static is built on first use, so a registration running during static
// initialisation of another file finds it ready.
State& S() {
    static State s;
    return s;
}

std::once_flag g_builtins;
}  // namespace

// Bases are found by C++ type once the registrations of the program have run (static
// initialisation order across files is unknown).
void TypeRegistry::EnsureReady() {
    // Must come before the lock: Register takes the same non-recursive mutex and would deadlock
    // under it. The built-in registration must not look types up either, as that would re-enter
    // this call_once.
    std::call_once(g_builtins, RegisterBuiltinTypes);
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.linked == s.types.size()) return;
    for (auto& t : s.types) {
        // An entry whose base is still unknown keeps a null m_base. It is tried again once another
        // registration makes the counts differ.
        if (t->m_base || t->m_baseType == std::type_index(typeid(NoBase))) continue;
        auto it = s.byType.find(t->m_baseType);
        if (it != s.byType.end()) t->m_base = it->second;
    }
    s.linked = s.types.size();
}

namespace {
State& Ready() {
    TypeRegistry::EnsureReady();
    return S();
}
}  // namespace

// A type counts as its own kind; a null other gives false.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->m_base)
        if (t == other) return true;
    return false;
}

// A field declared on a derived type hides one of the same name on its base.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->m_base)
        for (auto& f : t->m_fields)
            if (f.name == name) return &f;
    return nullptr;
}

// The argument kind must match exactly, so a derived overload taking an int does not hide a base
// one taking a float. Widening is left to Invoke.
const MethodInfo* TypeInfo::FindMethod(std::string_view name, MethodArgKind arg) const {
    for (const TypeInfo* t = this; t; t = t->m_base)
        for (auto& m : t->m_methods)
            if (m.name == name && m.arg == arg) return &m;
    return nullptr;
}

bool TypeInfo::HasMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->m_base)
        for (auto& m : t->m_methods)
            if (m.name == name) return true;
    return false;
}

// The first registration wins. A duplicate name or class is noted for Problems() and the new entry
// is destroyed on return.
void TypeRegistry::Register(std::unique_ptr<TypeInfo> type) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.byName.count(type->name())) {
        s.problems.push_back("type name '" + type->name() + "' registered twice");
        return;
    }
    if (s.byType.count(type->cppType())) {
        s.problems.push_back("class of '" + type->name() + "' registered twice");
        return;
    }
    TypeInfo* raw = type.get();
    s.types.push_back(std::move(type));
    s.byName.emplace(raw->name(), raw);
    s.byType.emplace(raw->cppType(), raw);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    State& s = Ready();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(std::type_index type) {
    State& s = Ready();
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : it->second;
}

// Uses the dynamic class, so an unregistered subclass of a registered type gives null, not its
// base's entry.
const TypeInfo* TypeRegistry::TypeOf(const Component* component) {
    return component ? Of(std::type_index(typeid(*component))) : nullptr;
}

Component* TypeRegistry::Create(std::string_view typeName, GameObject* object, std::string& error) {
    const TypeInfo* type = Find(typeName);
    // Records share the name table but are not components, so they are reported as unknown here.
    if (!type || type->isRecord()) {
        error = "unknown component type '" + std::string(typeName) + "'";
        return nullptr;
    }
    if (!type->canCreate()) {
        error = "type '" + type->name() + "' cannot be created";
        return nullptr;
    }
    return type->Create(object);
}

bool TypeRegistry::SetField(Component* component, std::string_view field, const nlohmann::json& value,
                            std::string& error) {
    const TypeInfo* type = TypeOf(component);
    if (!type) {
        error = "the component's type is not registered";
        return false;
    }
    const FieldInfo* info = type->FindField(field);
    if (!info) {
        error = "type '" + type->name() + "' has no field '" + std::string(field) + "'";
        return false;
    }
    // The resolvers stay empty because there is no template to search.
    FieldCompileContext compile;
    compile.where = type->name() + "." + std::string(field);
    // Compile may rewrite the value in place, so it works on a copy and apply receives the
    // compiled form.
    nlohmann::json v = value;
    if (!info->compile(v, compile)) {
        error = compile.errors.empty() ? "bad value" : compile.errors.front();
        return false;
    }
    FieldApplyContext apply;
    apply.asset = [](const std::string& ref, const std::string&) -> AssetPtr {
        Debug::LogError("asset '" + ref + "' cannot be set outside a template");
        return nullptr;
    };
    // Must be passed as a Component*: the stored setter casts the void* back to Component* before
    // going down to the class. A derived pointer could have another address under multiple
    // inheritance.
    info->apply(static_cast<void*>(component), v, apply);
    return true;
}

bool TypeRegistry::Invoke(Component* target, std::string_view method, const MethodArg& arg) {
    if (!target || target->IsDestroyed()) return false;
    const TypeInfo* type = TypeOf(target);
    if (!type) return false;
    const MethodInfo* m = type->FindMethod(method, KindOf(arg));
    // An exact int method is preferred; otherwise an int is widened. Passing 3 to a method
    // declared only with a float calls it with 3.0f. The second call carries a Float, so it cannot
    // recurse again.
    if (!m && KindOf(arg) == MethodArgKind::Int && type->FindMethod(method, MethodArgKind::Float))
        return Invoke(target, method, MethodArg(static_cast<float>(std::get<int>(arg))));
    if (!m) return false;
    m->invoke(target, arg);
    return true;
}

bool TypeRegistry::HasMethod(const Component* target, std::string_view method) {
    const TypeInfo* type = TypeOf(target);
    return type && type->HasMethod(method);
}

int TypeRegistry::SendMessage(GameObject* object, std::string_view method, const MethodArg& arg) {
    if (!object) return 0;
    // The targets are collected first because a called method may add or remove components. Ones
    // added during the send are not called, and refs that have become null are skipped.
    std::vector<Ref<Component>> targets;
    for (auto& c : object->components()) targets.emplace_back(c.get());
    int called = 0;
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c) continue;
        // Checked at each component's turn, so an earlier call can disable a later one. Components
        // that are not Behaviours have no such switch and are called regardless.
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
        called += Invoke(c, method, arg) ? 1 : 0;
    }
    return called;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    State& s = Ready();
    std::vector<const TypeInfo*> out;
    for (auto& [name, t] : s.byName) out.push_back(t);
    return out;
}

// Lists only each type's own fields and methods; a reader follows "base", null when unlinked, for
// inherited ones.
nlohmann::ordered_json TypeRegistry::Dump() {
    nlohmann::ordered_json types = nlohmann::ordered_json::object();
    for (const TypeInfo* t : All()) {
        nlohmann::ordered_json entry;
        entry["kind"] = t->isRecord() ? "record" : "component";
        entry["base"] = t->base() ? nlohmann::ordered_json(t->base()->name()) : nlohmann::ordered_json();
        entry["creatable"] = t->canCreate();
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        for (auto& f : t->ownFields()) fields[f.name] = f.label();
        entry["fields"] = fields;
        nlohmann::ordered_json methods = nlohmann::ordered_json::array();
        for (auto& m : t->ownMethods()) methods.push_back({{"name", m.name}, {"arg", KindName(m.arg)}});
        entry["methods"] = methods;
        types[t->name()] = entry;
    }
    return types;
}

std::vector<std::string> TypeRegistry::Problems() {
    State& s = Ready();
    std::vector<std::string> out = s.problems;
    // Missing bases are worked out afresh for each call and added to the copy, so repeated calls
    // do not pile up entries.
    for (auto& t : s.types)
        if (!t->base() && t->m_baseType != std::type_index(typeid(NoBase)))
            out.push_back("type '" + t->name() + "' has a base that is not registered");
    return out;
}

void BoundEvent::Invoke() {
    // Iterates over a copy, since a bound method may change persistentCalls while it runs.
    auto calls = persistentCalls;
    for (auto& call : calls) {
        Component* target = call.target.get();
        if (!target) continue;
        if (!TypeRegistry::Invoke(target, call.method, call.arg))
            Debug::LogError("bound method '" + call.method + "' not found on '" + target->name() + "'");
    }
    UIEvent<>::Invoke();
}

// Reports every bad binding instead of stopping at the first. Good ones are rewritten in place to
// "@n", "@c", "method", "@k" and, with an argument, "arg".
bool FieldCodec<BoundEvent>::Compile(nlohmann::json& v, FieldCompileContext& ctx) {
    if (!v.is_array()) {
        ctx.Error("expected an array of bindings");
        return false;
    }
    bool ok = true;
    std::string where = ctx.where;
    for (size_t i = 0; i < v.size(); ++i) {
        ctx.where = where + "[" + std::to_string(i) + "]";
        nlohmann::json& b = v[i];
        if (!b.is_object() || !b.contains("target") || !b.contains("method") || !b["method"].is_string()) {
            ctx.Error("a binding needs \"target\" and \"method\"");
            ok = false;
            continue;
        }
        bool keysOk = true;
        for (auto& [key, value] : b.items())
            if (key != "target" && key != "method" && key != "arg") {
                ctx.Error("unknown key '" + key + "' in a binding");
                keysOk = false;
            }
        if (!keysOk) {
            ok = false;
            continue;
        }
        MethodArgKind kind = MethodArgKind::None;
        // A missing argument and an explicit null both mean a method without arguments.
        const nlohmann::json arg = b.contains("arg") ? b["arg"] : nlohmann::json();
        if (arg.is_number_integer())
            kind = MethodArgKind::Int;
        else if (arg.is_number_float())
            kind = MethodArgKind::Float;
        else if (arg.is_string())
            kind = MethodArgKind::String;
        else if (!arg.is_null()) {
            ctx.Error("a binding's argument is an int, a float or a string");
            ok = false;
            continue;
        }
        if (kind == MethodArgKind::Int && !FieldCodec<int>::Compile(b["arg"], ctx)) {
            ok = false;
            continue;
        }
        // Resolved on a copy, because "comp" is still read from the original target below.
        nlohmann::json target = b["target"];
        if (!codec_detail::CompileRef(target, ctx, nullptr, false)) {
            ok = false;
            continue;
        }
        const nlohmann::json& raw = b["target"];
        std::string typeName = raw.contains("comp") && raw["comp"].is_string() ? raw["comp"].get<std::string>() : "";
        std::string method = b["method"].get<std::string>();
        std::string error;
        int node = target["@n"].get<int>();
        // kind is passed by reference and may be widened from Int to Float, so "@k" has to be
        // written after this call.
        int comp = ctx.resolveMethod(node, typeName, method, kind, error);
        if (comp < 0) {
            ctx.Error(error);
            ok = false;
            continue;
        }
        nlohmann::json resolved = {{"@n", node}, {"@c", comp}, {"method", method}, {"@k", static_cast<int>(kind)}};
        if (kind != MethodArgKind::None) resolved["arg"] = arg;
        // Replaces the object that raw refers to, so nothing may read raw after this.
        b = std::move(resolved);
    }
    ctx.where = where;
    return ok;
}

// Expects the array as Compile left it and reads the keys unchecked. Earlier bindings are
// replaced, not added to.
void FieldCodec<BoundEvent>::Apply(BoundEvent& out, const nlohmann::json& v, FieldApplyContext& ctx) {
    out.persistentCalls.clear();
    for (auto& b : v) {
        PersistentCall call;
        call.target = ctx.component(b["@n"].get<int>(), b["@c"].get<int>());
        call.method = b["method"].get<std::string>();
        switch (static_cast<MethodArgKind>(b["@k"].get<int>())) {
            case MethodArgKind::Int: call.arg = b["arg"].get<int>(); break;
            // The argument may still be an integer literal when the kind was widened: 2 is read as
            // 2.0f.
            case MethodArgKind::Float: call.arg = b["arg"].get<float>(); break;
            case MethodArgKind::String: call.arg = b["arg"].get<std::string>(); break;
            case MethodArgKind::None: break;
        }
        out.persistentCalls.push_back(std::move(call));
    }
}

}  // namespace engine
