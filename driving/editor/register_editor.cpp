/*
 * Registers the track editor's two types under the names "TrackEditor" and "TrackRun".
 */
#include "driving/editor/track_editor.hpp"
#include "driving/editor/track_run.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_track_editor_types(TypeRegistry& types) {
    types.add<TrackEditor>("TrackEditor");
    types.add<TrackRun>("TrackRun");
}

}  // namespace sy
