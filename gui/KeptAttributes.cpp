#include "gui/KeptAttributes.h"

#include <gtk/gtk.h>
#include <wx/thread.h>

namespace {

unsigned changes = 0;

extern "C" void OnSettingChanged(GObject*, GParamSpec*, gpointer) {
    ++changes;
}

}  // namespace

unsigned DesktopSettingsGeneration() {
    wxASSERT(wxIsMainThread());  // the count and the toolkit's signal
    static const bool listening = [] {
        GtkSettings* settings = gtk_settings_get_default();
        if (settings) g_signal_connect(settings, "notify", G_CALLBACK(OnSettingChanged), nullptr);
        return settings != nullptr;
    }();
    // Without the toolkit's settings there is nothing to follow: every call is a change.
    return listening ? changes : ++changes;
}
