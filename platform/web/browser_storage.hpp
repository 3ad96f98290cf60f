#pragma once
// The data folder of the browser build lives in the page's memory, mounted over the browser's IndexedDB
// (emscripten's IDBFS, mounted by web/pre.js before the game starts). A whole-file write finishes in
// memory (temporary file, then rename) and then asks for the folder to be copied to IndexedDB. Each copy
// is one IndexedDB transaction, which the browser applies whole or not at all: a page closed or reloaded
// during it keeps the previous copy, so a save read back is always a whole old or a whole new file.
//
// Elsewhere the data folder is on disk already, and this does nothing.
namespace sy::browser_storage {

// Copies the data folder to IndexedDB soon (on the page's main thread). A request made while a copy is
// running starts one more copy after it, so the last write always reaches the browser's storage.
void persist_soon();

}  // namespace sy::browser_storage
