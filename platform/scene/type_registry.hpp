/*
 * Keeps one TypeInfo per behaviour class, reachable by registered name or by C++ type. add lets
 * T::describe fill in the entry's fields and operations, and both find overloads return null for
 * an unknown key.
 */
#pragma once
// The behaviour classes the scene loader can create, by type name. Each folder has one registration
// function that lists its behaviours explicitly.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/describe.hpp"

namespace sy {

class TypeRegistry {
public:
    template <class T>
    void add(const std::string& name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        // A type without a default constructor is still registered, but its create is not set
        // here.
        if constexpr (std::is_default_constructible_v<T>) info->create = [] { return std::make_shared<T>(); };
        Describe<T> d(info->fields, info->ops);
        T::describe(d);
        // by_name_ owns the entry and by_type_ only points at it; the pointer must be taken before
        // the move below empties info.
        by_type_[info->type] = info.get();
        by_name_[name] = std::move(info);
    }

    const TypeInfo* find(const std::string& name) const {
        auto it = by_name_.find(name);
        return it == by_name_.end() ? nullptr : it->second.get();
    }
    const TypeInfo* find(std::type_index t) const {
        auto it = by_type_.find(t);
        return it == by_type_.end() ? nullptr : it->second;
    }
    size_t size() const { return by_name_.size(); }

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> by_name_;
    std::unordered_map<std::type_index, const TypeInfo*> by_type_;
};

}  // namespace sy
