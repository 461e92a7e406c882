/* Asks the compositor for an xdg_activation_v1 token, as a launcher does for the program it
 * starts, and prints it: the token a later start of the program hands to the running window.
 * Exits 1 when the compositor offers no activation or gives no token. */
#include "xdg-activation-v1-client-protocol.h"

#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

static struct xdg_activation_v1* activation;
static char token[1024];

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data;
    (void)version;
    if (!activation && strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation = wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static void done(void* data, struct xdg_activation_token_v1* provider, const char* value) {
    (void)data;
    (void)provider;
    snprintf(token, sizeof token, "%s", value);
}

int main(int argc, char** argv) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    static const struct wl_registry_listener registry_listener = {global, global_remove};
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!activation) {
        fprintf(stderr, "the compositor offers no xdg_activation_v1\n");
        return 1;
    }
    struct xdg_activation_token_v1* provider = xdg_activation_v1_get_activation_token(activation);
    static const struct xdg_activation_token_v1_listener token_listener = {done};
    xdg_activation_token_v1_add_listener(provider, &token_listener, NULL);
    if (argc > 1)
        xdg_activation_token_v1_set_app_id(provider, argv[1]);
    xdg_activation_token_v1_commit(provider);
    while (!token[0] && wl_display_dispatch(display) != -1) {
    }
    if (!token[0])
        return 1;
    puts(token);
    wl_display_disconnect(display);
    return 0;
}
