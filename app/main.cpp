// mirel: the program's entry.
#include <wx/wx.h>

#include "app/MirelApp.h"

wxIMPLEMENT_APP(CVelmarApp);
