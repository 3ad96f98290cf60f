#pragma once
// A scene-building tool: numbers the children of its object after a pattern ("Level-%d" gives "Level-1",
// "Level-01" or "Level-001" by the rule).
#include <string>

#include "platform/scene/behaviour.hpp"

namespace sy {

enum class RenameRule { NoZero = 0, OneZero = 1, DoubleZero = 2 };
template <>
struct EnumTraits<RenameRule> {
    static constexpr std::array names{"NoZero", "OneZero", "DoubleZero"};
};

class ChildRenaming : public Behaviour {
public:
    static void describe(Describe<ChildRenaming>& d) {
        d.field("Name", &ChildRenaming::Name).field("_rule", &ChildRenaming::_rule).op("Rename", &ChildRenaming::Rename);
    }
    std::string Name = "Level-%d";
    RenameRule _rule = RenameRule::NoZero;
    void Rename();
    // The name of child k (from 1).
    std::string NameFor(int k) const;
};

}  // namespace sy
