#pragma once
// Named fields and operations, declared once per class:
//
//   static void describe(sy::Describe<ConsentScript>& d) {
//       d.field("PrivacyPolicyLink", &ConsentScript::PrivacyPolicyLink)
//        .op("Yes", &ConsentScript::Yes);
//   }
//
// Scene files set fields through this table; buttons, event lists, send-message and delayed calls reach
// operations through it. Plain records (a struct with the same static describe, not a behaviour) can be
// fields too, and read from a JSON object.
#include <array>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/scene/handle.hpp"
#include "platform/scene/value.hpp"

namespace sy {

using json = nlohmann::json;

class App;
class Behaviour;
class GameObject;

// Thrown while reading one field; the loader adds the file, object path and field name.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Resolves an object path once every object of the file exists, then calls `apply` with it.
    virtual void resolve_later(std::string path, std::function<void(GameObject&)> apply) = 0;
    virtual App& app() = 0;
};

class CopyContext {
public:
    virtual ~CopyContext() = default;
    // The copy of `src` when it lies inside the copied tree, otherwise `src` itself.
    virtual GameObject* map(GameObject* src) = 0;
    virtual Behaviour* map(Behaviour* src) = 0;
};

// Names of an enumeration's values, for scene files that name them. Specialise with
//   static constexpr std::array names{"FREE", "MegaRamp", ...}; static constexpr int first = 0;
template <class E>
struct EnumTraits {
    static constexpr bool defined = false;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTraits<E>::names; };

template <NamedEnum E>
std::string enum_name(E e) {
    constexpr int first = [] {
        if constexpr (requires { EnumTraits<E>::first; }) return EnumTraits<E>::first;
        else return 0;
    }();
    const int i = static_cast<int>(e) - first;
    if (i < 0 || i >= static_cast<int>(EnumTraits<E>::names.size())) return std::to_string(static_cast<int>(e));
    return EnumTraits<E>::names[static_cast<size_t>(i)];
}

template <class Self>
struct FieldT {
    std::string name;
    std::function<void(Self&, const json&, LoadContext&)> read;
    std::function<void(Self&, const Self&, CopyContext&)> copy;
};

enum class ArgKind { None, Bool, Int, Float, String };

template <class Self>
struct OpT {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Self&, const Arg&)> call;
};

template <class T, class Self>
class Describer;

template <class T>
concept Record = !std::is_base_of_v<Behaviour, T> && std::is_class_v<T> &&
                 requires(Describer<T, T>& d) { T::describe(d); };

// The field table of a plain record, built once per record type (immutable type information).
template <Record S>
struct RecordInfo {
    std::vector<FieldT<S>> fields;
    std::vector<OpT<S>> ops;
    static const RecordInfo& get();
};

// How a field type reads from JSON and copies into an instantiated clone.
template <class F, class = void>
struct Codec;

namespace detail {
[[noreturn]] void type_error(const char* expected, const json& got);
float read_number(const json& j);
}  // namespace detail

template <>
struct Codec<bool> {
    static void read(bool& f, const json& j, LoadContext&) {
        if (!j.is_boolean()) detail::type_error("a boolean", j);
        f = j.get<bool>();
    }
};
template <>
struct Codec<int> {
    static void read(int& f, const json& j, LoadContext&) {
        if (!j.is_number_integer()) detail::type_error("an integer", j);
        f = j.get<int>();
    }
};
template <>
struct Codec<float> {
    static void read(float& f, const json& j, LoadContext&) { f = detail::read_number(j); }
};
template <>
struct Codec<double> {
    static void read(double& f, const json& j, LoadContext&) {
        if (!j.is_number()) detail::type_error("a number", j);
        f = j.get<double>();
    }
};
template <>
struct Codec<std::string> {
    static void read(std::string& f, const json& j, LoadContext&) {
        if (!j.is_string()) detail::type_error("a text", j);
        f = j.get<std::string>();
    }
};
template <int N>
struct VecCodec {
    template <class V>
    static void read(V& f, const json& j, LoadContext&) {
        if (!j.is_array() || j.size() != N) detail::type_error(N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]", j);
        for (int i = 0; i < N; ++i) f[i] = detail::read_number(j[static_cast<size_t>(i)]);
    }
};
template <> struct Codec<glm::vec2> : VecCodec<2> {};
template <> struct Codec<glm::vec3> : VecCodec<3> {};
template <> struct Codec<glm::vec4> : VecCodec<4> {};
template <>
struct Codec<glm::quat> {
    // Written as euler angles in degrees.
    static void read(glm::quat& f, const json& j, LoadContext& ctx);
};
template <>
struct Codec<Color> {
    // [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
    static void read(Color& f, const json& j, LoadContext& ctx);
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& f, const json& j, LoadContext&) {
        if (j.is_number_integer()) {
            f = static_cast<E>(j.get<int>());
            return;
        }
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                int first = 0;
                if constexpr (requires { EnumTraits<E>::first; }) first = EnumTraits<E>::first;
                const auto s = j.get<std::string>();
                for (size_t i = 0; i < EnumTraits<E>::names.size(); ++i)
                    if (s == EnumTraits<E>::names[i]) {
                        f = static_cast<E>(static_cast<int>(i) + first);
                        return;
                    }
                throw FieldError("unknown value \"" + s + "\"");
            }
            detail::type_error("a value name or number", j);
        } else {
            detail::type_error("a number", j);
        }
    }
};

template <class F>
struct Codec<std::vector<F>> {
    static void read(std::vector<F>& f, const json& j, LoadContext& ctx) {
        if (!j.is_array()) detail::type_error("a list", j);
        f.clear();
        f.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<F>::read(f[i], j[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static void copy(std::vector<F>& dst, const std::vector<F>& src, CopyContext& ctx) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) copy_field(dst[i], src[i], ctx);
    }
};

// Copies with the codec's own copy when it has one (handles remap into the clone), else by assignment.
template <class F>
void copy_field(F& dst, const F& src, CopyContext& ctx) {
    if constexpr (requires { Codec<F>::copy(dst, src, ctx); }) Codec<F>::copy(dst, src, ctx);
    else dst = src;
}

template <Record S>
struct Codec<S> {
    static void read(S& f, const json& j, LoadContext& ctx) {
        if (!j.is_object()) detail::type_error("an object", j);
        const auto& info = RecordInfo<S>::get();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldT<S>* field = nullptr;
            for (const auto& fi : info.fields)
                if (fi.name == it.key()) field = &fi;
            if (!field) throw FieldError("unknown field \"" + it.key() + "\"");
            try {
                field->read(f, it.value(), ctx);
            } catch (const FieldError& e) {
                throw FieldError(it.key() + ": " + e.what());
            }
        }
    }
    static void copy(S& dst, const S& src, CopyContext& ctx) {
        dst = src;
        for (const auto& fi : RecordInfo<S>::get().fields) fi.copy(dst, src, ctx);
    }
};

struct TypeInfo;

// Collects the fields and operations of class T into the table of Self (Behaviour, or the record itself).
template <class T, class Self>
class Describer {
public:
    Describer(std::vector<FieldT<Self>>& fields, std::vector<OpT<Self>>& ops) : fields_(fields), ops_(ops) {}

    template <class F>
    Describer& field(const char* name, F T::*member) {
        FieldT<Self> f;
        f.name = name;
        f.read = [member](Self& self, const json& j, LoadContext& ctx) {
            Codec<F>::read(static_cast<T&>(self).*member, j, ctx);
        };
        f.copy = [member](Self& dst, const Self& src, CopyContext& ctx) {
            copy_field(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, ctx);
        };
        replace_or_add(fields_, std::move(f));
        return *this;
    }

    Describer& op(const char* name, void (T::*fn)()) {
        add_op(name, ArgKind::None, [fn](Self& s, const Arg&) { (static_cast<T&>(s).*fn)(); });
        return *this;
    }
    Describer& op(const char* name, void (T::*fn)(bool)) {
        add_op(name, ArgKind::Bool, [fn](Self& s, const Arg& a) { (static_cast<T&>(s).*fn)(as_bool(a)); });
        return *this;
    }
    Describer& op(const char* name, void (T::*fn)(int)) {
        add_op(name, ArgKind::Int, [fn](Self& s, const Arg& a) { (static_cast<T&>(s).*fn)(as_int(a)); });
        return *this;
    }
    Describer& op(const char* name, void (T::*fn)(float)) {
        add_op(name, ArgKind::Float, [fn](Self& s, const Arg& a) { (static_cast<T&>(s).*fn)(as_float(a)); });
        return *this;
    }
    Describer& op(const char* name, void (T::*fn)(std::string)) {
        add_op(name, ArgKind::String, [fn](Self& s, const Arg& a) { (static_cast<T&>(s).*fn)(as_string(a)); });
        return *this;
    }
    Describer& op(const char* name, void (T::*fn)(const std::string&)) {
        add_op(name, ArgKind::String, [fn](Self& s, const Arg& a) { (static_cast<T&>(s).*fn)(as_string(a)); });
        return *this;
    }

    // Takes over the fields and operations of a described base class.
    template <class Base>
    Describer& inherit() {
        Describer<Base, Self> base(fields_, ops_);
        Base::describe(base);
        return *this;
    }

    static bool as_bool(const Arg& a);
    static int as_int(const Arg& a);
    static float as_float(const Arg& a);
    static std::string as_string(const Arg& a);

private:
    template <class X>
    static void replace_or_add(std::vector<X>& list, X item) {
        for (auto& existing : list)
            if (existing.name == item.name) {
                existing = std::move(item);
                return;
            }
        list.push_back(std::move(item));
    }
    void add_op(const char* name, ArgKind kind, std::function<void(Self&, const Arg&)> fn) {
        OpT<Self> o;
        o.name = name;
        o.arg = kind;
        o.call = std::move(fn);
        replace_or_add(ops_, std::move(o));
    }
    std::vector<FieldT<Self>>& fields_;
    std::vector<OpT<Self>>& ops_;
};

namespace detail {
bool arg_bool(const Arg& a);
int arg_int(const Arg& a);
float arg_float(const Arg& a);
std::string arg_string(const Arg& a);
}  // namespace detail

template <class T, class Self> bool Describer<T, Self>::as_bool(const Arg& a) { return detail::arg_bool(a); }
template <class T, class Self> int Describer<T, Self>::as_int(const Arg& a) { return detail::arg_int(a); }
template <class T, class Self> float Describer<T, Self>::as_float(const Arg& a) { return detail::arg_float(a); }
template <class T, class Self> std::string Describer<T, Self>::as_string(const Arg& a) { return detail::arg_string(a); }

template <Record S>
const RecordInfo<S>& RecordInfo<S>::get() {
    static const RecordInfo info = [] {
        RecordInfo r;
        Describer<S, S> d(r.fields, r.ops);
        S::describe(d);
        return r;
    }();
    return info;
}

// The table of one behaviour class.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Behaviour>()> create;
    std::vector<FieldT<Behaviour>> fields;
    std::vector<OpT<Behaviour>> ops;

    const FieldT<Behaviour>* find_field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OpT<Behaviour>* find_op(std::string_view n) const {
        for (const auto& o : ops)
            if (o.name == n) return &o;
        return nullptr;
    }
};

template <class T>
using Describe = Describer<T, Behaviour>;

}  // namespace sy
