/*
 * Copies the in-memory file system to the browser's database after a write; requests arriving
 * during a run set one shared flag, so three writes in that time cause a single further run, not
 * three.
 */
#include "engine/web/WebFileService.h"

#include <emscripten.h>

EM_JS(void, treeline_files_flush, (), {
    const f = Module.treelineFiles || (Module.treelineFiles = {busy: false, again: false, flushed: 0});
    if (f.busy) { f.again = true; return; }
    f.busy = true;
    const run = function() {
        FS.syncfs(false, function(err) {
            if (err) console.warn("saves: cannot write to the browser's database: " + err);
            else f.flushed++;
            if (f.again) { f.again = false; run(); return; }
            f.busy = false;
        });
    };
    run();
});

namespace engine::web {

void WebFileService::fileWritten(const std::string&) {
    treeline_files_flush();
}

}  // namespace engine::web
