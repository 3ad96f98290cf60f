/*
 * Gives access to the save record held in the current App's state.
 */
#include "core/save_data.hpp"

#include "platform/scene/app.hpp"

namespace sy {

SaveData& SaveData::Instance() { return App::current().state<SaveData>(); }

}  // namespace sy
