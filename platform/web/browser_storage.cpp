#include "platform/web/browser_storage.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/em_asm.h>
#endif

namespace sy::browser_storage {

void persist_soon() {
#ifdef __EMSCRIPTEN__
    // Module.syPersist (web/pre.js) runs FS.syncfs and queues one more run for requests made meanwhile.
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.syPersist) Module.syPersist();
    });
#endif
}

}  // namespace sy::browser_storage
