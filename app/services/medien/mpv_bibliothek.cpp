// Forwarders for the libmpv functions the program uses: each resolves its target from
// the library opened by `mpvBibliothekLaden`. The declarations come from libmpv's own
// headers, so a signature that differs from them does not compile.

#include "services/medien/mpv_bibliothek.h"

#include <QThreadPool>

#include <mpv/client.h>
#include <mpv/render.h>

#include <dlfcn.h>

#include <mutex>

namespace kulisso {
namespace {

// Table of entry points into the opened library, one pointer per forwarder. `decltype` takes just
// the type from libmpv's header, so filling the table calls nothing and needs no link to libmpv.
// `geladen` is set only after every pointer has resolved: true means that no pointer here is null,
// false that the table is still all null.
struct MpvFunktionen {
    bool geladen = false;
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&::mpv_set_option_string) setOptionString = nullptr;
    decltype(&::mpv_observe_property) observeProperty = nullptr;
    decltype(&::mpv_command) command = nullptr;
    decltype(&::mpv_command_async) commandAsync = nullptr;
    decltype(&::mpv_wait_event) waitEvent = nullptr;
    decltype(&::mpv_set_property) setProperty = nullptr;
    decltype(&::mpv_set_property_async) setPropertyAsync = nullptr;
    decltype(&::mpv_error_string) errorString = nullptr;
    decltype(&::mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&::mpv_render_context_create) renderCreate = nullptr;
    decltype(&::mpv_render_context_set_update_callback) renderSetUpdateCallback = nullptr;
    decltype(&::mpv_render_context_render) renderRender = nullptr;
    decltype(&::mpv_render_context_free) renderFree = nullptr;
};

// Written once, inside the `call_once` of `mpvBibliothekLaden`, and only read afterwards. Readers
// go through that function first, which makes the finished table visible to their thread without a
// lock.
MpvFunktionen mpvFn;
std::once_flag mpvEinmal;

// `F` is deduced from the field passed in, so the cast follows that field's declared type. A
// missing symbol leaves `ziel` null and returns false.
template <typename F>
bool mpvSymbol(void* bibliothek, const char* name, F& ziel) {
    ziel = reinterpret_cast<F>(dlsym(bibliothek, name));
    return ziel != nullptr;
}

void mpvOeffnen() {
    // The library's own name first; the development link only where that is missing.
    void* bibliothek = nullptr;
    for (const char* name : {"libmpv.so.2", "libmpv.so.1", "libmpv.so"}) {
        // `RTLD_NOW` makes an unresolvable dependency fail here, where the next name can still be
        // tried, instead of at some later call. `RTLD_LOCAL` keeps the library's names out of the
        // global scope; `dlsym` on this handle still finds its `mpv_create`, not the forwarder of
        // the same name below.
        bibliothek = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (bibliothek) break;
    }
    if (!bibliothek) return;
    decltype(&::mpv_client_api_version) version = nullptr;
    // The upper 16 bits hold the major version: 0x20001 and 0x20003 both give 2 and match, 0x10005
    // gives 1 and is refused. `version` is called only if its symbol was found.
    if (!mpvSymbol(bibliothek, "mpv_client_api_version", version) ||
        (version() >> 16) != (MPV_CLIENT_API_VERSION >> 16)) {
        dlclose(bibliothek);
        return;
    }
    // Filled locally, so that a library lacking one symbol never leaves a half-filled table in
    // `mpvFn`; the chain stops at the first name missing.
    MpvFunktionen f;
    const bool alle =
        mpvSymbol(bibliothek, "mpv_create", f.create) && mpvSymbol(bibliothek, "mpv_initialize", f.initialize) &&
        mpvSymbol(bibliothek, "mpv_terminate_destroy", f.terminateDestroy) &&
        mpvSymbol(bibliothek, "mpv_set_option_string", f.setOptionString) &&
        mpvSymbol(bibliothek, "mpv_observe_property", f.observeProperty) &&
        mpvSymbol(bibliothek, "mpv_command", f.command) && mpvSymbol(bibliothek, "mpv_command_async", f.commandAsync) &&
        mpvSymbol(bibliothek, "mpv_wait_event", f.waitEvent) && mpvSymbol(bibliothek, "mpv_set_property", f.setProperty) &&
        mpvSymbol(bibliothek, "mpv_set_property_async", f.setPropertyAsync) &&
        mpvSymbol(bibliothek, "mpv_error_string", f.errorString) &&
        mpvSymbol(bibliothek, "mpv_set_wakeup_callback", f.setWakeupCallback) &&
        mpvSymbol(bibliothek, "mpv_render_context_create", f.renderCreate) &&
        mpvSymbol(bibliothek, "mpv_render_context_set_update_callback", f.renderSetUpdateCallback) &&
        mpvSymbol(bibliothek, "mpv_render_context_render", f.renderRender) &&
        mpvSymbol(bibliothek, "mpv_render_context_free", f.renderFree);
    if (!alle) {
        dlclose(bibliothek);
        return;
    }
    // Stays open for the rest of the process: its threads may outlive any one player.
    f.geladen = true;
    mpvFn = f;
}

// The forwarders below are only reached with a handle or context the library made, so
// it is open by then; only `mpv_create` and `mpv_error_string` can come first.
const MpvFunktionen& mpvGeladen() {
    mpvBibliothekLaden();
    return mpvFn;
}

}  // namespace

bool mpvBibliothekLaden() {
    // A thread arriving during the load waits here until it ends. `mpvOeffnen` returns normally on
    // failure too, so a failed load counts as done and is not tried again in this process.
    std::call_once(mpvEinmal, mpvOeffnen);
    return mpvFn.geladen;
}

void mpvBibliothekVorladen() {
    // A player created while this job is still loading waits for the remainder in `call_once`; the
    // library is not opened twice.
    QThreadPool::globalInstance()->start([] { mpvBibliothekLaden(); });
}

}  // namespace kulisso

extern "C" {

mpv_handle* mpv_create(void) {
    // May itself do the whole load on the calling thread, if no preload ran before.
    const auto& f = kulisso::mpvGeladen();
    return f.geladen ? f.create() : nullptr;
}

// No check of `geladen` here or in the other forwarders that take a handle or context: without the
// library their pointers are null, so a caller must stop once `mpv_create` has returned null.
int mpv_initialize(mpv_handle* ctx) { return kulisso::mpvGeladen().initialize(ctx); }

void mpv_terminate_destroy(mpv_handle* ctx) { kulisso::mpvGeladen().terminateDestroy(ctx); }

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data) {
    return kulisso::mpvGeladen().setOptionString(ctx, name, data);
}

int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name, mpv_format format) {
    return kulisso::mpvGeladen().observeProperty(mpv, reply_userdata, name, format);
}

int mpv_command(mpv_handle* ctx, const char** args) { return kulisso::mpvGeladen().command(ctx, args); }

int mpv_command_async(mpv_handle* ctx, uint64_t reply_userdata, const char** args) {
    return kulisso::mpvGeladen().commandAsync(ctx, reply_userdata, args);
}

// Hands on the library's own event pointer; nothing is copied here.
mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout) { return kulisso::mpvGeladen().waitEvent(ctx, timeout); }

int mpv_set_property(mpv_handle* ctx, const char* name, mpv_format format, void* data) {
    return kulisso::mpvGeladen().setProperty(ctx, name, format, data);
}

int mpv_set_property_async(mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format,
                           void* data) {
    return kulisso::mpvGeladen().setPropertyAsync(ctx, reply_userdata, name, format, data);
}

// Needs no handle, so it can explain a failed `mpv_create`: without the library every code gives
// the same fixed text.
const char* mpv_error_string(int error) {
    const auto& f = kulisso::mpvGeladen();
    return f.geladen ? f.errorString(error) : "libmpv could not be loaded";
}

void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d) {
    kulisso::mpvGeladen().setWakeupCallback(ctx, cb, d);
}

int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params) {
    return kulisso::mpvGeladen().renderCreate(res, mpv, params);
}

void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx) {
    kulisso::mpvGeladen().renderSetUpdateCallback(ctx, callback, callback_ctx);
}

int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params) {
    return kulisso::mpvGeladen().renderRender(ctx, params);
}

// Has to run before `mpv_terminate_destroy` on the handle the context was created with; libmpv
// requires that order.
void mpv_render_context_free(mpv_render_context* ctx) { kulisso::mpvGeladen().renderFree(ctx); }

}  // extern "C"
