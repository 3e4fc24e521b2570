/*
 * Puts off filling a popup menu until it is shown, one of its keys is pressed or a caller asks for
 * it. Defer hooks the empty popup's "show" signal and binds its keys in an accelerator group on
 * the frame's window; both callbacks lead to Make, which removes the hooks and then runs the fill
 * once. Records stay in waiting_ after that, marked made, until the destructor releases what GTK
 * still holds.
 */
#include "gui/DeferredMenus.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

namespace {

// The key and modifiers wx binds for an item's key label (its "<control>P" parsed by GTK); 0
// for a key this class does not stand in for.
guint GtkKeyOf(int keyCode) {
    // Letters map to the lower-case GDK keys, Shift being a modifier: 'P' is 15 past 'A', so it
    // gives GDK_KEY_a + 15, which is GDK_KEY_p.
    if (keyCode >= 'A' && keyCode <= 'Z') return GDK_KEY_a + static_cast<guint>(keyCode - 'A');
    if (keyCode >= '0' && keyCode <= '9') return GDK_KEY_0 + static_cast<guint>(keyCode - '0');
    if (keyCode >= WXK_F1 && keyCode <= WXK_F12)
        return GDK_KEY_F1 + static_cast<guint>(keyCode - WXK_F1);
    switch (keyCode) {
        case WXK_RETURN:
            return GDK_KEY_Return;
        case WXK_ESCAPE:
            return GDK_KEY_Escape;
        default:
            return 0;
    }
}

GdkModifierType GtkModifiersOf(int flags) {
    int mods = 0;
    if (flags & wxACCEL_SHIFT) mods |= GDK_SHIFT_MASK;
    if (flags & wxACCEL_CTRL) mods |= GDK_CONTROL_MASK;
    if (flags & wxACCEL_ALT) mods |= GDK_MOD1_MASK;
    return static_cast<GdkModifierType>(mods);
}

}  // namespace

// GTK holds this record's address as callback data and the address of its widget field as a weak
// pointer, so it must not move: waiting_ owns it through a pointer and may grow freely.
struct CDeferredMenus::Waiting {
    CDeferredMenus* owner = nullptr;
    wxMenu* popup = nullptr;
    GtkWidget* widget = nullptr;  // the popup's GtkMenu (a weak pointer)
    // Connected only while widget is set and made is false.
    gulong showHandler = 0;
    std::vector<GClosure*> closures;
    Fill fill;
    bool made = false;
};

namespace {

// A key of a popup not made yet: make it, then let GTK's groups answer the key again, where the
// new item now stands (this closure no longer does).
gboolean OnWaitingKey(GtkAccelGroup*, GObject* acceleratable, guint key, GdkModifierType mods,
                      gpointer data) {
    auto* waiting = static_cast<CDeferredMenus::Waiting*>(data);
    // Make disconnects the closure now running; GLib holds its own reference during the call, and
    // the record outlives Make, so both remain valid here.
    waiting->owner->Make(waiting->popup);
    g_object_ref(acceleratable);
    const gboolean handled = gtk_accel_groups_activate(acceleratable, key, mods);
    g_object_unref(acceleratable);
    return handled;
}

void OnWaitingShow(GtkWidget*, gpointer data) {
    auto* waiting = static_cast<CDeferredMenus::Waiting*>(data);
    waiting->owner->Make(waiting->popup);
}

}  // namespace

CDeferredMenus::CDeferredMenus(wxFrame& frame) : frame_(frame) {
    group_ = gtk_accel_group_new();
    window_ = frame_.GetHandle();
    if (window_ != nullptr) {
        // GTK clears window_ if the window is destroyed first, which the destructor tests before
        // touching it.
        g_object_add_weak_pointer(G_OBJECT(window_), &window_);
        gtk_window_add_accel_group(GTK_WINDOW(window_), static_cast<GtkAccelGroup*>(group_));
    }
}

CDeferredMenus::~CDeferredMenus() {
    auto* group = static_cast<GtkAccelGroup*>(group_);
    for (const auto& waiting : waiting_) {
        if (waiting->widget != nullptr) {
            // Make has already disconnected the handler of a made popup, and its id must not be
            // disconnected twice.
            if (!waiting->made) g_signal_handler_disconnect(waiting->widget, waiting->showHandler);
            g_object_remove_weak_pointer(G_OBJECT(waiting->widget),
                                         reinterpret_cast<gpointer*>(&waiting->widget));
        }
        // Made popups gave their closures back in Make.
        for (GClosure* closure : waiting->closures) {
            gtk_accel_group_disconnect(group, closure);
            g_closure_unref(closure);
        }
    }
    if (window_ != nullptr) {
        gtk_window_remove_accel_group(GTK_WINDOW(window_), group);
        g_object_remove_weak_pointer(G_OBJECT(window_), &window_);
    }
    g_object_unref(group);
}

bool CDeferredMenus::CanDefer(const Key& key) {
    return GtkKeyOf(key.keyCode) != 0;
}

void CDeferredMenus::Defer(wxMenu* popup, const std::vector<Key>& keys, Fill fill) {
    wxASSERT(popup != nullptr && popup->GetMenuItemCount() == 0);
    auto waiting = std::make_unique<Waiting>();
    waiting->owner = this;
    waiting->popup = popup;
    waiting->fill = std::move(fill);
    waiting->widget = popup->m_menu;
    if (waiting->widget != nullptr) {
        g_object_add_weak_pointer(G_OBJECT(waiting->widget),
                                  reinterpret_cast<gpointer*>(&waiting->widget));
        waiting->showHandler =
            g_signal_connect(waiting->widget, "show", G_CALLBACK(OnWaitingShow), waiting.get());
    }
    std::vector<std::pair<guint, GdkModifierType>> bound;
    for (const Key& key : keys) {
        const guint gtkKey = GtkKeyOf(key.keyCode);
        wxASSERT(gtkKey != 0);
        const auto entry = std::make_pair(gtkKey, GtkModifiersOf(key.flags));
        // Two items with the same key and modifiers share one closure, since either press fills
        // the whole popup. Where asserts are compiled out, an unsupported key is skipped here.
        if (gtkKey == 0 || std::find(bound.begin(), bound.end(), entry) != bound.end()) continue;
        bound.push_back(entry);
        GClosure* closure = g_cclosure_new(G_CALLBACK(OnWaitingKey), waiting.get(), nullptr);
        g_closure_ref(closure);  // kept until disconnected
        gtk_accel_group_connect(static_cast<GtkAccelGroup*>(group_), entry.first, entry.second,
                                GTK_ACCEL_VISIBLE, closure);
        waiting->closures.push_back(closure);
    }
    waiting_.push_back(std::move(waiting));
}

bool CDeferredMenus::Make(wxMenu* popup) {
    for (const auto& waiting : waiting_) {
        if (waiting->popup != popup || waiting->made) continue;
        // Set before the fill runs, so a nested Make for this popup finds nothing to do and
        // returns false.
        waiting->made = true;
        // The keys are released before the fill, so that the items it adds do not compete with
        // these closures for the same keys.
        for (GClosure* closure : waiting->closures) {
            gtk_accel_group_disconnect(static_cast<GtkAccelGroup*>(group_), closure);
            g_closure_unref(closure);
        }
        waiting->closures.clear();
        if (waiting->widget != nullptr)
            g_signal_handler_disconnect(waiting->widget, waiting->showHandler);
        waiting->fill(popup);
        return true;
    }
    return false;
}

void CDeferredMenus::MakeAll() {
    // Goes by index and rereads the size, so a fill that defers further popups neither breaks the
    // loop nor leaves them out.
    for (size_t i = 0; i < waiting_.size(); ++i) Make(waiting_[i]->popup);
}

bool CDeferredMenus::IsWaiting(const wxMenu* popup) const {
    return std::any_of(waiting_.begin(), waiting_.end(), [popup](const auto& waiting) {
        return waiting->popup == popup && !waiting->made;
    });
}
