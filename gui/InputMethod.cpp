/*
 * ChooseInputMethod gathers the display, the locale, the environment and the toolkit's setting
 * into one struct. InputMethodToChoose decides from that struct alone, so the decision reads no
 * global state. Only a non-empty answer is written back to the toolkit.
 */
#include "gui/InputMethod.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <clocale>
#include <cstdlib>
#include <string_view>

namespace {

constexpr char kGtkOwnContext[] = "gtk-im-context-simple";

// The languages for which GTK picks XIM when nothing is chosen (its module's default locales).
bool XimIsLocaleDefault(std::string_view locale) {
    // The third character must end the language code: "ja" and "ja_JP.UTF-8" match, while "kok_IN"
    // does not pass for "ko". An empty locale matches nothing.
    for (std::string_view lang : {"ja", "ko", "th", "zh"})
        if (locale.substr(0, 2) == lang &&
            (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@'))
            return true;
    return false;
}

// XIM's own test for "no server": the modifier's im name empty, "none" or "local".
bool NamesNoXimServer(std::string_view modifiers) {
    const size_t at = modifiers.find("@im=");
    if (at == std::string_view::npos) return true;
    // The name runs from behind the four characters of "@im=" to the next '@' or the end, so
    // "@im=none@x=1" gives "none".
    std::string_view name = modifiers.substr(at + 4);
    name = name.substr(0, name.find('@'));
    return name.empty() || name == "none" || name == "local";
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string InputMethodToChoose(const InputMethodSetting& setting) {
    if (!setting.x11 || !setting.gtkImModule.empty() || !setting.imSetting.empty()) return {};
    if (!XimIsLocaleDefault(setting.locale) || !NamesNoXimServer(setting.xModifiers)) return {};
    return kGtkOwnContext;
}

std::string ChooseInputMethod() {
    GtkSettings* gtk = gtk_settings_get_default();
    if (gtk == nullptr) return {};
    InputMethodSetting setting;
#ifdef GDK_WINDOWING_X11
    setting.x11 = GDK_IS_X11_DISPLAY(gdk_display_get_default());
#endif
    // With a null locale, setlocale only reports the one in force and changes nothing.
    if (const char* locale = std::setlocale(LC_CTYPE, nullptr)) setting.locale = locale;
    setting.gtkImModule = Env("GTK_IM_MODULE");
    setting.xModifiers = Env("XMODIFIERS");
    gchar* module = nullptr;
    g_object_get(gtk, "gtk-im-module", &module, nullptr);
    if (module) setting.imSetting = module;
    // g_object_get hands out a copy of the string, which is ours to free.
    g_free(module);
    const std::string chosen = InputMethodToChoose(setting);
    if (!chosen.empty()) g_object_set(gtk, "gtk-im-module", chosen.c_str(), nullptr);
    return chosen;
}
