/*
 * Renames an object's children in their order, counting from 1.
 */
#include "driving/dressing/child_renaming.hpp"

#include "platform/scene/game_object.hpp"

namespace sy {

std::string ChildRenaming::NameFor(int k) const {
    std::string number = std::to_string(k);
    // The rule's value plus one is the least digit count: DoubleZero (2) turns 7 into 007, while
    // 1234 stays whole.
    const size_t width = static_cast<size_t>(_rule) + 1;
    if (number.size() < width) number.insert(0, width - number.size(), '0');
    const size_t mark = Name.find("%d");
    if (mark == std::string::npos) return Name + number;
    return Name.substr(0, mark) + number + Name.substr(mark + 2);
}

void ChildRenaming::Rename() {
    GameObject& me = game_object();
    for (int i = 0; i < me.child_count(); ++i) me.child(i)->name = NameFor(i + 1);
}

}  // namespace sy
