// Resource ids shared by morvi.exe's resource script and its code: plain
// defines, as the resource compiler reads them too.
#pragma once
#define MORVI_ICON_ID 1
