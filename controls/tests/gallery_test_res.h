// Resource ids of the gallery's script.
#pragma once

#define IDD_GALLERY_NOTICE 3201
#define IDC_GALLERY_NOTICE_TEXT 3202
