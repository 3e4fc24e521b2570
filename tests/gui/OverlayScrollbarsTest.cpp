// Scroll bars marked as overlay indicators before the first show: the show starts no style
// transition on them (no restyle, so no layouts of the window while it would run), and they
// end in the state GTK's own set-up leaves them in; scroll bars that are not indicators are
// left alone.
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PicturesTestApp.h"
#include "gui/OverlayScrollbars.h"

namespace {

class OverlayScrollbarsTest : public picturestest::WxSuite {};

extern "C" void CollectScrollbars(GtkWidget* widget, gpointer out) {
    if (GTK_IS_SCROLLBAR(widget)) static_cast<std::vector<GtkWidget*>*>(out)->push_back(widget);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), CollectScrollbars, out);
}

extern "C" void CountRestyle(GtkWidget*, gpointer count) {
    ++*static_cast<int*>(count);
}

struct Shown {
    std::vector<std::string> classes;  // each scroll bar's style classes, in order
    std::vector<int> widths;           // each scroll bar's natural width and height
    int restyles = 0;                  // scroll-bar restyles after the show returned
};

std::string ClassesOf(GtkWidget* widget) {
    std::string text;
    GList* list = gtk_style_context_list_classes(gtk_widget_get_style_context(widget));
    std::vector<std::string> names;
    for (GList* l = list; l != nullptr; l = l->next) names.push_back(static_cast<char*>(l->data));
    g_list_free(list);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) text += n + " ";
    return text;
}

// A frame with a scrolled window and a multi-line text, shown, then left to run for longer than
// the theme's transitions last (300 ms).
Shown ShowFrame(bool mark, bool overlay) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("overlay"), wxPoint(20, 20),
                              wxSize(300, 200));
    auto* scrolled =
        new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(150, 200), wxVSCROLL | wxHSCROLL);
    new wxTextCtrl(frame, wxID_ANY, wxString(), wxPoint(150, 0), wxSize(150, 200), wxTE_MULTILINE);
    if (!overlay)
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolled->GetHandle()),
                                                  FALSE);
    std::vector<GtkWidget*> bars;
    CollectScrollbars(frame->GetHandle(), &bars);
    EXPECT_EQ(bars.size(), 4u);

    if (mark) MarkOverlayScrollbars(frame);
    frame->Show();
    Shown shown;
    for (GtkWidget* bar : bars)
        g_signal_connect(bar, "style-updated", G_CALLBACK(CountRestyle), &shown.restyles);
    wxStopWatch watch;
    while (watch.Time() < 700) {
        wxYield();
        wxMilliSleep(5);
    }
    for (GtkWidget* bar : bars) {
        g_signal_handlers_disconnect_by_func(bar, reinterpret_cast<gpointer>(CountRestyle),
                                             &shown.restyles);
        shown.classes.push_back(ClassesOf(bar));
        int width = 0;
        int height = 0;
        gtk_widget_get_preferred_width(bar, nullptr, &width);
        gtk_widget_get_preferred_height(bar, nullptr, &height);
        shown.widths.push_back(width);
        shown.widths.push_back(height);
    }
    frame->Destroy();
    wxYield();
    return shown;
}

}  // namespace

TEST_F(OverlayScrollbarsTest, MarkedIndicatorsAreNotRestyledByTheShowAndEndAsGtkLeavesThem) {
    gboolean desktop = TRUE;
    g_object_get(gtk_settings_get_default(), "gtk-overlay-scrolling", &desktop, nullptr);
    const char* env = std::getenv("GTK_OVERLAY_SCROLLING");
    if (!desktop || (env != nullptr && std::strcmp(env, "0") == 0))
        GTEST_SKIP() << "this desktop or environment turns overlay indicators off";
    const Shown own = ShowFrame(false, true);
    const Shown marked = ShowFrame(true, true);
    // Left to GTK, the indicators are marked at the show and restyled every frame of the
    // transition that starts; marked before, nothing changes once the window is shown.
    EXPECT_GT(own.restyles, 4);
    EXPECT_EQ(marked.restyles, 0);
    EXPECT_EQ(marked.classes, own.classes);
    EXPECT_EQ(marked.widths, own.widths);
    for (const std::string& classes : marked.classes)
        EXPECT_NE(classes.find("overlay-indicator"), std::string::npos) << classes;
}

TEST_F(OverlayScrollbarsTest, ScrollbarsThatAreNotIndicatorsAreLeftAlone) {
    const Shown own = ShowFrame(false, false);
    const Shown marked = ShowFrame(true, false);
    EXPECT_EQ(marked.classes, own.classes);
    EXPECT_EQ(marked.widths, own.widths);
    // The scrolled window without overlay scrolling: its two scroll bars are ordinary ones.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(marked.classes[i].find("overlay-indicator"), std::string::npos)
            << marked.classes[i];
}

// A desktop set for traditional scroll bars: GTK makes no indicators, so none is marked either
// (GTK takes such a mark off at the show and the theme eases the scroll bars back, restyling
// them and laying the window out again at each frame).
TEST_F(OverlayScrollbarsTest, NothingIsMarkedWhereTheDesktopTurnsIndicatorsOff) {
    GtkSettings* settings = gtk_settings_get_default();
    gboolean before = TRUE;
    g_object_get(settings, "gtk-overlay-scrolling", &before, nullptr);
    g_object_set(settings, "gtk-overlay-scrolling", FALSE, nullptr);
    const Shown own = ShowFrame(false, true);
    const Shown marked = ShowFrame(true, true);
    g_object_set(settings, "gtk-overlay-scrolling", before, nullptr);
    EXPECT_EQ(marked.restyles, own.restyles);
    EXPECT_EQ(marked.classes, own.classes);
    EXPECT_EQ(marked.widths, own.widths);
    for (const std::string& classes : marked.classes)
        EXPECT_EQ(classes.find("overlay-indicator"), std::string::npos) << classes;
}
