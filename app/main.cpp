// mirel: the program's entry.
#include <wx/wx.h>

#include "app/VelmarApp.h"

wxIMPLEMENT_APP(CVelmarApp);
